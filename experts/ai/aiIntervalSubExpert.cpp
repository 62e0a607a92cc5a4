#include "experts/ai/aiIntervalSubExpert.h"

#include "runtime/core/attributeIDs.h"

namespace nHoldex100 {

tAIIntervalSubExpert::tAIIntervalSubExpert() noexcept
    : _minimum(nHolvar100::kAttrAIMinimumValue),
      _maximum(nHolvar100::kAttrAIMaximumValue),
      _units(kAttrAILimitUnits),
      _deviceLow(kAttrAIDeviceLimitLow),
      _deviceHigh(kAttrAIDeviceLimitHigh),
      _rangeLow(kAttrAIRangeLow),
      _rangeHigh(kAttrAIRangeHigh),
      _resolutionUnits(kAttrAIResolutionUnits),
      _resolutionValue(kAttrAIResolutionValue) {}

tAIIntervalSubExpert::~tAIIntervalSubExpert() = default;

void tAIIntervalSubExpert::initialize(tPlexAttributeMap&, nArbo200::iTaskFacade*, const nHolvar100::tDeviceDescription*,
                                      iCommittedAttributeChangeHandler*, const tString*, std::uint32_t,
                                      nWenda100::tStatus2&) {}
bool tAIIntervalSubExpert::isVerified(nWenda100::tStatus2&) { return false; }
void tAIIntervalSubExpert::computeInputRange(const nHolvar100::tPhysicalInterval**, double*, std::uint64_t*,
                                             std::uint32_t, tScalingChannelExpert*, std::uint32_t,
                                             const nHolvar100::tPhysicalChannelEntry&, std::uint32_t, std::uint32_t,
                                             std::uint32_t, tRange*, nWenda100::tStatus2&) {}
bool tAIIntervalSubExpert::hasSameLimitsAs(tAIIntervalSubExpert&, nWenda100::tStatus2&) { return false; }
std::uint32_t tAIIntervalSubExpert::commit(nArbo200::iAttribute&, nWenda100::tStatus2& status) {
  return status.isFatal() ? 1 : 0;
}
void tAIIntervalSubExpert::applyCommittedRange(double, double, nWenda100::tStatus2&) {}
double tAIIntervalSubExpert::toChannelUnits(double x, std::uint32_t, nWenda100::tStatus2&) { return x; }
double tAIIntervalSubExpert::toDeviceUnits(double x, nWenda100::tStatus2&) { return x; }

}  // namespace nHoldex100
