#pragma once
// tAIFilterSubExpert: an AI channel's low-pass filter enable (6146) and cutoff (6147), matched across
// the channels of a shared front end and turned into the filter fields of its front-end settings.

#include <cstdint>

#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

inline constexpr std::uint32_t kAttrAILowpassEnable = 6146;
inline constexpr std::uint32_t kAttrAILowpassCutoff = 6147;

class tAIFilterSubExpert {
 public:
  tAIFilterSubExpert() noexcept;
  tAIFilterSubExpert(const tAIFilterSubExpert&) = delete;
  tAIFilterSubExpert& operator=(const tAIFilterSubExpert&) = delete;
  virtual ~tAIFilterSubExpert();

  void initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status);
  // Called for each channel in scan order; the caller owns enableSet and
  // sharedEnable for one verification of the task.
  void verifyAcrossChannels(std::uint32_t firstChannel, std::uint32_t& enableSet, std::uint32_t& sharedEnable,
                            nWenda100::tStatus2& status);
  // filterIndex is 1-based in the front end's cutoff table; left as it is
  // when no cutoff reaches the requested one.
  void getFilterSettings(std::uint32_t& filterIndex, std::uint32_t& enable, nWenda100::tStatus2& status);

  std::uint32_t cutoffCount() const noexcept { return _cutoffCount; }
  nArbo200::tAttribute<std::uint32_t>& enableAttribute() noexcept { return _enable; }
  nArbo200::tAttribute<double>& cutoffAttribute() noexcept { return _cutoff; }

 private:
  const nHolvar100::tAIFrontEndDescription* _frontEnd = nullptr;
  nArbo200::tAttribute<std::uint32_t> _enable;
  nArbo200::tAttribute<double> _cutoff;
  std::uint32_t _cutoffCount = 0;
};

}  // namespace nHoldex100
