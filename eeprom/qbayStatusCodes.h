#pragma once
// Status codes of the module EEPROM image, its content map and the calibration storage.
// Shared by the readers, the storage and the exported functions.
#include <cstdint>

namespace nHolvar100 {

// Codes of the module EEPROM image, its content map and the calibration storage.
inline constexpr std::int32_t kEEPROMImageInvalid = -200152;  // also: a position the image does not have
inline constexpr std::int32_t kInvalidContentSelector = -200157;
inline constexpr std::int32_t kReadBeyondImage = -50010;
inline constexpr std::int32_t kHeaderChecksumWarning = 200045;
inline constexpr std::int32_t kExternalAreaChecksumWarning = 200046;
inline constexpr std::int32_t kSelfAreaChecksumWarning = 200047;

}  // namespace nHolvar100
