#include "runtime/settings/aiAcquisitionSettings.h"

namespace nHolvar100 {

HOLVARU_DEFINE_SETTINGS_RECORD(tAISubsystemSettings)
HOLVARU_DEFINE_SETTINGS_RECORD(tAIDeviceFIFOSettings)
HOLVARU_DEFINE_SETTINGS_RECORD(tAI_ADCSettings)
HOLVARU_DEFINE_SETTINGS_RECORD(tAIScanningFrontEndSettings)
HOLVARU_DEFINE_SETTINGS_RECORD(tAITimingControllerSettings)

bool tAIScanningFrontEndSettings::contentsAllocationFailed() const noexcept {
  if (channels.allocationFailed()) return true;
  for (const tAIFrontEndChannelRecord& channel : channels) {
    if (channel.words.allocationFailed()) return true;
  }
  return false;
}

}  // namespace nHolvar100
