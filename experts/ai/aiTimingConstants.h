/*
 * Gives the conversion-level timing code one set of typed numbers for constructing attributes,
 * comparing coerced values and filling status reports. The types follow the use: signed 32-bit for
 * enumerated values, status codes and tags, unsigned for device words and sentinels, tAttributeID
 * for keys of the attribute map. Being inline constexpr, the constants can be included by several
 * source files without duplicate definitions.
 */
#pragma once
// Constants the analog-input timing experts share: enumerated values, status codes and report tags, the
// comparison tolerance and the attribute IDs of the conversion clock and the sample clock.

#include <cstdint>

#include "nArbo200/tAttributeID.h"

namespace nHoldex100::nAITimingConstants {

inline constexpr std::int32_t kDigitalEdge = 10230;
inline constexpr std::int32_t kExportSampleStart = 10265;
inline constexpr std::int32_t kExportScanInProgress = 10210;
inline constexpr std::int32_t kFinite = 10178;
inline constexpr std::int32_t kHardwareTimedSinglePoint = 12522;
inline constexpr std::int32_t kSampleClock = 10388;
inline constexpr std::int32_t kSinglePointNotSupported = -200821;
// Carries the largest allowed total of samples per channel. With pretrigger samples that is the
// post-trigger limit plus the pretrigger count, while kTagMaximumPost carries the bare limit.
inline constexpr std::int32_t kTagMaximumCount = 153;
inline constexpr std::int32_t kTagMaximumPost = 205;
inline constexpr std::int32_t kTagMinimumCount = 85;
inline constexpr std::int32_t kTooFewSamples = -200213;
inline constexpr std::int32_t kTooManyPostTrigger = -200306;
inline constexpr std::int32_t kTooManyWithPretrigger = -200575;
// Compared with the device's modeWord; verifyTiming() fills in its rates for this kind alone.
inline constexpr std::uint32_t kADCKindSampleAndHold = 7;
inline constexpr std::uint32_t kFamilyNetworkCarrier = 9;
// All bits set marks an absent signal parameter; the signal kind attribute is then not read and 0
// is used in its place.
inline constexpr std::uint32_t kNoSignalParameter = 0xFFFFFFFFu;
// Slack for tApproximateDouble, so that a rate differing from its limit by mere rounding is not
// reported as too high.
inline constexpr double kTolerance = 1e-7;
inline constexpr nArbo200::tAttributeID kAttr10592 = 10592;
inline constexpr nArbo200::tAttributeID kAttr8941 = 8941;
inline constexpr nArbo200::tAttributeID kAttr8942 = 8942;
inline constexpr nArbo200::tAttributeID kAttr8980 = 8980;
inline constexpr nArbo200::tAttributeID kAttrConvertClockEdge = 6227;
inline constexpr nArbo200::tAttributeID kAttrConvertClockOutputs = 5767;
inline constexpr nArbo200::tAttributeID kAttrConvertClockSource = 5378;
inline constexpr nArbo200::tAttributeID kAttrConvertDelay = 4887;
inline constexpr nArbo200::tAttributeID kAttrConvertDelayUnits = 4868;
inline constexpr nArbo200::tAttributeID kAttrConvertDivisor = 4917;
inline constexpr nArbo200::tAttributeID kAttrConvertRate = 6216;
inline constexpr nArbo200::tAttributeID kAttrConvertTimebaseSource = 4921;
inline constexpr nArbo200::tAttributeID kAttrExportAction = 6251;
inline constexpr nArbo200::tAttributeID kAttrHoldCompleteOutputs = 6381;
inline constexpr nArbo200::tAttributeID kAttrHoldCompletePolarity = 6382;
inline constexpr nArbo200::tAttributeID kAttrMaxConvertRate = 8905;
inline constexpr nArbo200::tAttributeID kAttrMaxSampleRate = 8904;
inline constexpr nArbo200::tAttributeID kAttrPretriggerSamples = 5189;
inline constexpr nArbo200::tAttributeID kAttrSampleMode = 4864;
inline constexpr nArbo200::tAttributeID kAttrSampleTimingType = 4935;
inline constexpr nArbo200::tAttributeID kAttrSamplesPerChannel = 4880;
inline constexpr nArbo200::tAttributeID kAttrSignalKind = 8783;
inline constexpr nArbo200::tAttributeID kAttrSignalParameter = 8784;
inline constexpr nArbo200::tAttributeID kAttrTimeout = 9556;
inline constexpr nArbo200::tAttributeID kAttrWaitMode = 8943;

}  // namespace nHoldex100::nAITimingConstants
