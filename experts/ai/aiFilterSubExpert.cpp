#include "experts/ai/aiFilterSubExpert.h"

#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;

constexpr char kSource[] = "tAIFilterSubExpert";
constexpr std::uint32_t kLineEnableMismatch = 147;

}  // namespace

tAIFilterSubExpert::tAIFilterSubExpert() noexcept : _enable(kAttrAILowpassEnable), _cutoff(kAttrAILowpassCutoff) {}
tAIFilterSubExpert::~tAIFilterSubExpert() = default;

void tAIFilterSubExpert::initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device,
                                    tStatus2& status) {
  if (status.isFatal()) return;
  _frontEnd = device != nullptr && device->ai != nullptr && device->ai->converter != nullptr
                  ? device->ai->converter->frontEnd
                  : nullptr;
  _cutoffCount = _frontEnd != nullptr ? _frontEnd->lowPassCutoffCount() : 0;
  map.addAttribute(_enable, status);
  map.addAttribute(_cutoff, status);
}

void tAIFilterSubExpert::verifyAcrossChannels(std::uint32_t firstChannel, std::uint32_t& enableSet,
                                              std::uint32_t& sharedEnable, tStatus2& status) {
  if (status.isFatal()) return;
  if (_enable.hasLeftDefault()) enableSet = 1;
  if (_frontEnd == nullptr || _frontEnd->sharedConverterFlag == 0) return;
  const std::uint32_t enable = _enable.getCoercedValue(status);
  if (status.isFatal()) return;
  if (firstChannel != 0) {
    sharedEnable = enable;
    return;
  }
  if (enable == sharedEnable) return;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, kAttrAILowpassEnable);
  nHolvar100::nQVGarrow_1_0::addEnumValueReportItem(kAttrAILowpassEnable, static_cast<std::int32_t>(enable),
                                                    description, description.ownStatus());
  nHolvar100::raiseStatus(status, nHolvar100::kAttributeMustMatchAcrossChannels, kSource, kLineEnableMismatch,
                          &description);
}

void tAIFilterSubExpert::getFilterSettings(std::uint32_t& filterIndex, std::uint32_t& enable, tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint32_t enabled = _enable.getCoercedValue(status);
  if (status.isFatal()) return;
  enable = enabled;
  if (enabled == 0) {
    filterIndex = 0;
    return;
  }
  const double cutoff = _cutoff.getCoercedValue(status);
  if (status.isFatal() || _cutoffCount == 0) return;
  const double* cutoffs = _frontEnd->lowPassCutoffs();
  for (std::uint32_t i = 0; i < _cutoffCount; ++i) {
    if (cutoffs[i] >= cutoff) {
      filterIndex = i + 1;
      return;
    }
  }
}

}  // namespace nHoldex100
