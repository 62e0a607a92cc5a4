#include "experts/ai/aiTimingExpert.h"

namespace nHoldex100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tAITimingExpert, "nHoldex100::tAITimingExpert");

// The copy of the configuration reference is this call's own, given back on
// return.
void tAITimingExpert::initialize(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                                 nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                                 const nHolvar100::tDeviceDescription* description, const iAttributeHash& hash,
                                 const tRouteString& signalName, nWenda100::tStatus2& status) {
  tTimingExpert::initialize(taskFacade, ItessaObjectEZPtr(configuration), utilities, device, description, hash,
                            signalName, status);
}

void tAITimingExpert::verifyTiming(f64k&, double&, std::uint32_t&, std::uint32_t&, std::uint32_t,
                                   nWenda100::tStatus2&) {}

}  // namespace nHoldex100
