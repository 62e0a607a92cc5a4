// Placeholder bodies of the digitizer calls the device expert makes, until
// the digitizer's own file lands: a digitizer that holds no channel.
#include "experts/ai/aiDigitizerSubExpert.h"

namespace nHoldex100 {

// The GUID is written through the caller's reference: tAIDeviceExpert passes its own _deviceGUID,
// so construction fills that member again. A fatal status or a null configuration leaves it as it
// was. The description, facade and identifier are kept as plain pointers and have to outlive the
// digitizer; the attribute map is not used here.
tAIDigitizerSubExpert::tAIDigitizerSubExpert(nArbo200::iTaskFacade& taskFacade, nTrell100::tGUID& deviceGUID,
                                             nFerro100::ItessaObject* configuration,
                                             const nHolvar100::tDeviceDescription* device, tPlexAttributeMap&,
                                             const tString* deviceIdentifier, nWenda100::tStatus2& status)
    : _device(device), _taskFacade(&taskFacade), _deviceIdentifier(deviceIdentifier) {
  if (status.isNotFatal() && configuration != nullptr) configuration->GetGUID(&deviceGUID);
}
tAIDigitizerSubExpert::~tAIDigitizerSubExpert() = default;
// A call with a good status ends in kOperationNotSupported, which makes
// tAIDeviceExpert::createChannel drop the parent's channel again. A status that is already fatal
// keeps its first error.
tAIChannelExpert* tAIDigitizerSubExpert::createChannel(const tString&, const nArbo200::tPhysicalChannelConfiguration&,
                                                       iCalibrationDataRetriever*, nArbo200::iChannelExpert*,
                                                       nWenda100::tStatus2& status) {
  if (status.isNotFatal()) nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, "seam", 0);
  return nullptr;
}
void tAIDigitizerSubExpert::disableChannel(const tString&, nWenda100::tStatus2&) {}
void tAIDigitizerSubExpert::analyzeChannels(nWenda100::tStatus2&) {}
// The result and the references stay as the caller set them and the status is untouched, so the
// caller reads back its own starting values.
void tAIDigitizerSubExpert::buildScanList(tAIScanListResult&, tAIScanReferences&, f64k, std::uint32_t,
                                          nWenda100::tStatus2&) {}
void tAIDigitizerSubExpert::assignTrackHoldTimes(f64k, f64k, nWenda100::tStatus2&) {}
void tAIDigitizerSubExpert::onCommittedRangeChange(const nZundes100::tCaseInsensitiveBasicString&,
                                                   const nHolvar100::tPhysicalInterval*, nWenda100::tStatus2&) {}
void tAIDigitizerSubExpert::onCommittedInputChange(const nZundes100::tCaseInsensitiveBasicString&, std::uint32_t,
                                                   std::uint32_t, nWenda100::tStatus2&) {}
nArbo200::iAttribute* tAIDigitizerSubExpert::forwardToChannelHandler(nArbo200::tAttributeID, const tString&,
                                                                     nWenda100::tStatus2&) {
  // Null with an untouched status means that no attribute was found, not that the search failed.
  return nullptr;
}
void tAIDigitizerSubExpert::retrieve(nArbo200::iAttribute&, nWenda100::tStatus2&) {}

}  // namespace nHoldex100
