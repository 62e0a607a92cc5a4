#pragma once
// Status codes that several parts of the module raise, by name, so raising and comparing code never spells
// the number.

#include <cstdint>

namespace nHolvar100 {

inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kOutOfMemory = -50352;
inline constexpr std::int32_t kWrongObjectClass = -89000;
inline constexpr std::int32_t kAbstractClass = -88306;
inline constexpr std::int32_t kInvalidArgument = -50150;
inline constexpr std::int32_t kNullPointer = -50004;
inline constexpr std::int32_t kInvalidSelector = -50003;
inline constexpr std::int32_t kCountTooLargeFor32Bits = -50175;
inline constexpr std::int32_t kOperationNotSupported = -50256;
inline constexpr std::int32_t kDeviceRecordMissing = -50002;
inline constexpr std::int32_t kConfigurationCallFailed = -50401;
inline constexpr std::int32_t kInvalidAttributeValue = -200077;
inline constexpr std::int32_t kOptionalValueNotSet = -213706;
inline constexpr std::int32_t kUnhandledEnumValue = -223744;
inline constexpr std::int32_t kDeviceNotInDescriptionTable = -223747;
inline constexpr std::int32_t kListEntryNotFound = -223749;
inline constexpr std::int32_t kCalibrationOperationNotSupported = -200445;
inline constexpr std::int32_t kAttributeNotSupported = -200452;
inline constexpr std::int32_t kDeviceAttributeNotSupported = -200197;
inline constexpr std::int32_t kDeviceIdentityMismatch = -200020;
inline constexpr std::int32_t kPhysicalChannelNotFound = -200170;
inline constexpr std::int32_t kPhysicalChannelNotOnDevice = -200072;
// The same code where the physical channel is already taken by another channel.
inline constexpr std::int32_t kPhysicalChannelInUse = kPhysicalChannelNotOnDevice;
inline constexpr std::int32_t kDuplicatePhysicalChannel = -200371;
inline constexpr std::int32_t kRateTooHighForTimebase = -200332;
inline constexpr std::int32_t kRateNotAchievable = -200081;
inline constexpr std::int32_t kTimingOrTriggerTypeNotSupported = -200262;
inline constexpr std::int32_t kRequiredValueNotSpecified = -200149;
inline constexpr std::int32_t kAttributeMustMatchAcrossChannels = -200106;
inline constexpr std::int32_t kTaskNotCreated = -200092;
inline constexpr std::int32_t kSampleCountShort = -200697;
inline constexpr std::int32_t kAttributeNotForThisDeviceFamily = -201262;
inline constexpr std::int32_t kControlOperationOutOfOrder = -201194;
inline constexpr std::int32_t kRateCoercedToMinimum = 200027;

// Codes of the module's small libraries (registry, files, text, locks).
inline constexpr std::int32_t kRegistryAccessFailed = -50202;
inline constexpr std::int32_t kTextToMultiByteFailed = -200810;
inline constexpr std::int32_t kTextToWideFailed = -200811;
inline constexpr std::int32_t kLockCreationFailed = -52000;
inline constexpr std::int32_t kUnsupportedProduct = -209852;
inline constexpr std::int32_t kFileAccessFailed = -50204;  // also: install path not readable
inline constexpr std::int32_t kFileSeekFailed = -50206;
inline constexpr std::int32_t kFileReadShort = -50207;
inline constexpr std::int32_t kFileSizeUnavailable = -50209;  // also: no firmware data to send

}  // namespace nHolvar100
