#pragma once
// EEPROM access by configured device name for callers outside the driver framework (a manufacturing tool),
// a C header. Each returns a status: 0 success, negative an error, positive a warning.
/* An in-process, trusted interface: addresses are checked by the device, not here. */
#include <stdint.h>

#if defined(HOLVARU_BUILDING_MODULE)
#define HOLVARU_EEPROM_EXPORT __attribute__((visibility("default")))
#else
#define HOLVARU_EEPROM_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Writes one byte at once. */
HOLVARU_EEPROM_EXPORT int32_t writeEEPROM(const char* deviceName, uint32_t address, uint8_t value);
/* Buffers count bytes at address + i (16-bit addresses) and commits them. */
HOLVARU_EEPROM_EXPORT int32_t writeEEPROM_MultiByte(const char* deviceName, uint32_t address, const uint8_t* data,
                                                    uint32_t count);
HOLVARU_EEPROM_EXPORT int32_t readEEPROM_MultiByte(const char* deviceName, uint32_t address, uint8_t* buffer,
                                                   uint32_t count);
HOLVARU_EEPROM_EXPORT int32_t readEEPROM(const char* deviceName, uint32_t address, uint8_t* value);
/* Buffers one byte and commits it. */
HOLVARU_EEPROM_EXPORT int32_t setEEPROM(const char* deviceName, uint32_t address, const uint8_t* value);

typedef int32_t (*tWriteEEPROMFunction)(const char*, uint32_t, uint8_t);
typedef int32_t (*tWriteEEPROMMultiByteFunction)(const char*, uint32_t, const uint8_t*, uint32_t);
typedef int32_t (*tReadEEPROMMultiByteFunction)(const char*, uint32_t, uint8_t*, uint32_t);
typedef int32_t (*tReadEEPROMFunction)(const char*, uint32_t, uint8_t*);
typedef int32_t (*tSetEEPROMFunction)(const char*, uint32_t, const uint8_t*);

#ifdef __cplusplus
}
#endif
