#include "experts/ai/aiDeviceExpert.h"

#include "experts/framework/generated/attributeHashes.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tAIDeviceExpert, "nHoldex100::tAIDeviceExpert");

tAIDeviceExpert::tAIDeviceExpert() noexcept
    : bufferSize(kAttrAIBufferSize),
      onboardBufferSize(kAttrAIOnboardBufferSize),
      overwriteMode(kAttrAIOverwriteMode),
      waitMode(kAttrAIWaitMode),
      sleepTime(kAttrAISleepTime),
      attribute8903(kAttrAI8903),
      attribute8985(kAttrAI8985) {}

tAIDeviceExpert::~tAIDeviceExpert() = default;

nTrell100::tObject* tAIDeviceExpert::queryExpertInterface(const nTrell100::tClassID&, nWenda100::tStatus2&) {
  return nullptr;
}
nArbo200::iAttribute* tAIDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID, nWenda100::tStatus2&) {
  return nullptr;
}
void tAIDeviceExpert::initialize(nArbo200::iTaskFacade&, nFerro100::ItessaObject*, nWenda100::tStatus2&) {}
void tAIDeviceExpert::setParentExpert(nArbo200::iDeviceExpert*, nWenda100::tStatus2&) {}
void tAIDeviceExpert::addChildExpert(nArbo200::iDeviceExpert*, nWenda100::tStatus2&) {}
nArbo200::iChannelExpert* tAIDeviceExpert::createChannel(const nArbo200::tString&,
                                                         const nArbo200::tPhysicalChannelConfigurationItr&,
                                                         nWenda100::tStatus2&) {
  return nullptr;
}
void tAIDeviceExpert::disableChannel(const nArbo200::tString&, nWenda100::tStatus2&) {}
void tAIDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter&, nWenda100::tStatus2&) {}
void tAIDeviceExpert::analyzeChannels(nWenda100::tStatus2&) {}
void tAIDeviceExpert::analyzeTiming(nWenda100::tStatus2&) {}
void tAIDeviceExpert::compile(nWenda100::tStatus2&) {}
void tAIDeviceExpert::addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>&, std::uint32_t&,
                                   nWenda100::tStatus2&) {}
void tAIDeviceExpert::addCommitControlOperations(tAdder&, nWenda100::tStatus2&) {}
void tAIDeviceExpert::addStartControlOperations(tAdder&, nWenda100::tStatus2&) {}
void tAIDeviceExpert::addStopControlOperations(tAdder&, nWenda100::tStatus2&) {}
void tAIDeviceExpert::addUncommitControlOperations(tAdder&, nWenda100::tStatus2&) {}

}  // namespace nHoldex100
