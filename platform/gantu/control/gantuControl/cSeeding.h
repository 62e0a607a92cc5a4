#pragma once
// Seeding simulated drivers and device EEPROMs from C, and reading back what the
// module did with them. A C header.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A simulated driver for the device, kept until gantuReset. */
void gantuSeedDriver(const uint8_t guid[16], uint32_t productNumber, int32_t simulated);
/* The device's EEPROM image. */
void gantuSeedEEPROM(const uint8_t guid[16], const uint8_t* image, size_t size);
/* Copies up to capacity bytes of the device's EEPROM; returns its size. */
size_t gantuReadEEPROM(const uint8_t guid[16], uint8_t* out, size_t capacity);
/* The codes of every runtime control so far; returns their number. */
size_t gantuRuntimeControlCodes(uint32_t* out, size_t capacity);
/* Runtime controls of code fail with status until gantuReset. */
void gantuFailRuntimeControl(uint32_t code, int32_t status);
/* Drivers, EEPROMs, logs and failures back to none. */
void gantuReset(void);

#ifdef __cplusplus
}
#endif
