/*
 * Registers the retriever interfaces by name as abstract broker classes, and makes a concrete
 * retriever from a class name given at run time.
 */
#include "experts/framework/calibrationDataRetriever.h"

#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iCalibrationDataRetriever, "nHoldex100::iCalibrationDataRetriever");
HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iHardwareCalibrationDataRetriever,
                                     "nHoldex100::iHardwareCalibrationDataRetriever");
HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iK405CalibrationDataRetriever, "nHoldex100::iK405CalibrationDataRetriever");
HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iAICalibrationDataRetriever, "nHoldex100::iAICalibrationDataRetriever");
// The one interface here that is not an iCalibrationDataRetriever: it derives from tObject
// directly.
HOLVARU_DEFINE_REFUSING_ABSTRACT_BROKER_CLASS(iAOCalibrationDataRetriever, "nHoldex100::iAOCalibrationDataRetriever");
HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iAnalogTriggerCalibrationDataRetriever,
                                     "nHoldex100::iAnalogTriggerCalibrationDataRetriever");

iCalibrationDataRetriever* newCalibrationDataRetriever(const char* className, nWenda100::tStatus2& status) noexcept {
  // An earlier error stays as it is, and the name is not even looked at.
  if (status.isFatal()) return nullptr;
  // An unknown class would leave a null retriever under a good status.
  if (className == nullptr || nTrell100::tClass::forName(className) == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, "calibrationDataRetriever.cpp", __LINE__);
    return nullptr;
  }
  // The name is known to be registered here, but not that its class is a retriever; createByName
  // reports that through the status word.
  return nHolvar100::createByName<iCalibrationDataRetriever>(className, status.statusWord());
}

}  // namespace nHoldex100
