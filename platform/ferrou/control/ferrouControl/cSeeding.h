/* Seeding the hardware configuration from C: a device configured under a name. */
#ifndef FERROU_CONTROL_C_SEEDING_H
#define FERROU_CONTROL_C_SEEDING_H
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Adds or replaces (by GUID) a device with its name and product number. */
void ferrouSeedDevice(const char* name, const uint8_t guid[16], uint32_t productNumber);
/* Every query on the device fails with code (0: none). */
void ferrouFailDevice(const uint8_t guid[16], int32_t code);
/* Forgets every seeded device. */
void ferrouClearDevices(void);
/* Successful initialisations and change-detection switches so far. */
uint32_t ferrouInitializationCount(void);
uint32_t ferrouChangeDetectionSwitches(void);

#ifdef __cplusplus
}
#endif
#endif
