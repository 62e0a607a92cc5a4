/* A plain C caller of the exported EEPROM functions: seeds a configured
   device, loads the module with dlopen and checks the five functions. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "eeprom/manufacturingEEPROMAccess.h"
#include "ferrouControl/cSeeding.h"
#include "gantuControl/cSeeding.h"

static int gFailures = 0;

static void check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "failed: %s\n", what);
    ++gFailures;
  }
}

int main(int argc, char** argv) {
  static const uint8_t guid[16] = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t image[1024];
  uint8_t back[4] = {0, 0, 0, 0};
  uint8_t one = 0;
  const uint8_t data[4] = {0xDE, 0xAD, 0xBE, 0xEF};
  const uint8_t value = 0x42;
  size_t i;
  void* module;
  tWriteEEPROMFunction writeOne;
  tWriteEEPROMMultiByteFunction writeMany;
  tReadEEPROMMultiByteFunction readMany;
  tReadEEPROMFunction readOne;
  tSetEEPROMFunction setOne;

  if (argc < 2) return 2;
  for (i = 0; i < sizeof image; ++i) image[i] = (uint8_t)i;
  ferrouSeedDevice("Dev3", guid, 0x7368);
  gantuSeedDriver(guid, 0x7368, 0);
  gantuSeedEEPROM(guid, image, sizeof image);

  module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 2;
  }
  *(void**)&writeOne = dlsym(module, "writeEEPROM");
  *(void**)&writeMany = dlsym(module, "writeEEPROM_MultiByte");
  *(void**)&readMany = dlsym(module, "readEEPROM_MultiByte");
  *(void**)&readOne = dlsym(module, "readEEPROM");
  *(void**)&setOne = dlsym(module, "setEEPROM");
  if (!writeOne || !writeMany || !readMany || !readOne || !setOne) {
    fprintf(stderr, "dlsym: a function is missing\n");
    return 2;
  }

  check(writeMany("Dev3", 0x100, data, 4) == 0, "writeEEPROM_MultiByte");
  check(readMany("Dev3", 0x100, back, 4) == 0 && memcmp(back, data, 4) == 0, "readEEPROM_MultiByte");
  check(readOne("Dev3", 0x102, &one) == 0 && one == 0xBE, "readEEPROM");
  check(setOne("Dev3", 5, &value) == 0, "setEEPROM");
  check(writeOne("Dev3", 6, 0x43) == 0, "writeEEPROM");
  gantuReadEEPROM(guid, image, sizeof image);
  check(image[5] == 0x42 && image[6] == 0x43 && image[0x103] == 0xEF, "bytes on the device");
  check(readOne("Dev4", 0, &one) < 0, "unknown device name");
  check(readOne(NULL, 0, &one) == -50004, "null name");
  check(ferrouInitializationCount() == 1 && ferrouChangeDetectionSwitches() == 1, "one shared configuration");

  dlclose(module);
  gantuReset();
  ferrouClearDevices();
  printf("c program: %d failures\n", gFailures);
  return gFailures == 0 ? 0 : 1;
}
