#pragma once
// tAIChannelScanDescription, what verification writes for one channel of the
// scan, and the verification pieces that need no channel: the ADC timing-mode
// choice, the auto-zero scan code and the across-channel mismatch statuses.
#include <cstdint>

#include "experts/framework/f64k.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/physicalValue.h"

namespace nHolvar100 {
struct tAIExcitationOption;
}

namespace nHoldex100 {

inline constexpr std::int32_t kADCTimingModeTooSlowForRate = -201208;
inline constexpr std::int32_t kColdJunctionPairNotThermocouple = -201187;

// The mux value of a channel the terminal sub-expert gives no input.
inline constexpr std::int32_t kNoInputMux = 271;

// One channel's part of the scan; the digitizer zeroes it before each channel
// and turns it into the channel's front-end record.
struct tAIChannelScanDescription {
  std::uint32_t word1 = 0;  // attribute 104
  const nHolvar100::tPhysicalInterval* selectedRange = nullptr;
  std::int32_t negativeMux = 0;
  std::int32_t positiveMux = 0;
  std::int32_t couplingCode = 0;
  std::uint32_t filterEnable = 0;
  std::uint32_t filterIndex = 0;
  std::uint32_t muxIndex = 0;
  std::uint32_t autoZeroCode = 0;
  std::int32_t bridgeIndex = 0;
  std::uint32_t bridgeWords[2] = {};
  // The task's shared option, held by the scan-list build.
  const nHolvar100::tAIExcitationOption* sharedExcitationOption = nullptr;
  std::int32_t measurementTypeIndex = 0;
  std::int32_t resistanceWord = 0;
  nArbo200::tVector<std::uint32_t> calibrationWords;
};

// What the ADC timing mode of a scan has to fit in.
struct tADCTimingModeBudget {
  double timebaseFrequency = 0.0;
  f64k sampleRate;
  std::uint32_t conversionsPerSample = 1;  // the channel count on a shared converter
  std::uint32_t extraTicks = 0;            // taken by cold-junction conversions
  bool sharedConverter = false;
};

// The value of attribute 10745 for a converter with a mode list: the user's
// mode (userSet) checked against the ticks available per conversion, else
// the slowest mode that fits. A user mode that does not fit is accepted only
// when it is the fastest; when nothing fits, a shared converter takes the
// fastest mode, any other raises kADCTimingModeTooSlowForRate naming 10745
// and the sample-clock rate 4932 that would fit. 0 on a negative status.
std::int32_t selectADCTimingMode(const nHolvar100::tADCDescription& adc, const tADCTimingModeBudget& budget,
                                 bool userSet, std::int32_t userMode, nWenda100::tStatus2& status) noexcept;

// The scan's auto-zero code of a channel, from its mode attribute 5984:
// 10164 is 2, 10230 is 0, 10244 is 1. Cold-junction and ground-reference
// channels only take 10230: another user value is refused (kInvalidAttributeValue),
// any other value is coerced to it.
std::uint32_t autoZeroScanCode(const nArbo200::tString& physicalChannelName, nArbo200::tAttribute<std::int32_t>& mode,
                               nWenda100::tStatus2& status) noexcept;

// kAttributeMustMatchAcrossChannels at the caller's unit and line, naming the
// attribute (item 43) and its refreshed coerced value (item 83): as one of
// the attribute's enumerated values, or as an integer.
void setEnumAttributeValueStatus(nWenda100::tStatus2& status, nArbo200::tAttribute<std::int32_t>& attribute,
                                 const char* sourceUnit, std::uint32_t line) noexcept;
void setSignedAttributeValueStatus(nWenda100::tStatus2& status, nArbo200::tAttribute<std::uint32_t>& attribute,
                                   const char* sourceUnit, std::uint32_t line) noexcept;

}  // namespace nHoldex100
