#include "experts/ai/aiTerminalSubExpert.h"

namespace nHoldex100 {

tAITerminalSubExpert::tAITerminalSubExpert() noexcept
    : _inputSource(kAttrAIInputSource),
      _terminalConfiguration(kAttrAITerminalConfiguration),
      _runTimeInputChannel(kAttrAIRunTimeInputChannel),
      _measurementType(kAttrAIMeasurementType) {}

tAITerminalSubExpert::~tAITerminalSubExpert() = default;

void tAITerminalSubExpert::initialize(tPlexAttributeMap&, nArbo200::iTaskFacade*, const nHolvar100::tDeviceDescription*,
                                      const nArbo200::tPhysicalChannelConfiguration&, iCommittedAttributeChangeHandler*,
                                      const tString*, const std::uint32_t&, nWenda100::tStatus2&) {}
void tAITerminalSubExpert::verifyTerminalConfiguration(nWenda100::tStatus2&) {}
void tAITerminalSubExpert::syncTerminalString(std::uint32_t, tString&, nWenda100::tStatus2&) {}
std::uint32_t tAITerminalSubExpert::commit(nArbo200::iAttribute&, nWenda100::tStatus2& status) {
  return status.isFatal() ? 1 : 0;
}
bool tAITerminalSubExpert::hasSameTerminalAs(tAITerminalSubExpert&, nWenda100::tStatus2&) { return false; }
const nHolvar100::tPhysicalChannelEntry* tAITerminalSubExpert::getPhysicalChannelEntry(const tString&,
                                                                                       nWenda100::tStatus2&) {
  return nullptr;
}
std::uint32_t tAITerminalSubExpert::getMeasurementTypeIndex(nWenda100::tStatus2&) { return kNoChannelMeasurement; }
std::uint32_t tAITerminalSubExpert::getChannelCategory(nWenda100::tStatus2&) { return kChannelCategoryOther; }
void tAITerminalSubExpert::getInputMuxSettings(const tString&, std::uint32_t&, std::uint32_t&, std::uint32_t&,
                                               nWenda100::tStatus2&) {}
void tAITerminalSubExpert::applyCommittedInput(const tString&, nWenda100::tStatus2&) {}

}  // namespace nHoldex100
