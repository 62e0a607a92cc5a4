#pragma once
// Seeding the hardware configuration from C: a device configured under a name,
// failures of its queries and the configuration's counters. A C header.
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
