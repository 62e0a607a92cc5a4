#include "experts/ao/groundDACReferenceCommittalStrategy.h"

#include "experts/ao/aoAttributeIDs.h"
#include "nArbo200/tAttribute.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

constexpr char kSource[] = "tGroundDACReferenceCommittalStrategy";
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;

}  // namespace

void tGroundDACReferenceCommittalStrategy::fill(std::uint32_t dac, nArbo200::iTaskFacade* facade) noexcept {
  dacPrimitiveID = dac;
  groundedCode = kDACControlReferenceGrounded;
  ungroundedCode = kDACControlReferenceUngrounded;
  taskFacade = facade;
  lastValue = 0;
  forceSend = 1;
}

std::uint32_t tGroundDACReferenceCommittalStrategy::commit(nArbo200::iAttribute& attribute,
                                                           nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  if (taskFacade == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return 1;
  }
  if (taskFacade->isRunTimeControlAvailable(status) == 0) {
    if (status.isNotFatal()) nHolvar100::raiseStatus(status, kRunTimeControlUnavailable, kSource, __LINE__);
    return 0;
  }
  if (status.isFatal()) return 0;
  auto* grounded = nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(&attribute);
  if (attribute.getID() != kAttrAOReferenceGrounded || grounded == nullptr) return 0;
  currentValue = grounded->getCoercedValue(status);
  if (status.isFatal()) return 1;
  if (groundReferenceEnabled == 0) {
    if (currentValue == 0) return 0;
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addPropertyIDItem(kTagAttributeID, kAttrAOReferenceGrounded);
    description.addEnumItem(kTagAttributeValue, kAttrAOReferenceGrounded, 1);
    description.addPropertyIDItem(kTagAttributeID, kAttrAOGroundingAllowed);
    description.addEnumItem(kTagAttributeValue, kAttrAOGroundingAllowed, 0);
    nHolvar100::raiseStatus(status, kGroundingNotAllowed, kSource, __LINE__, &description);
    return 0;
  }
  if (currentValue != lastValue || forceSend != 0) {
    control.runtimePrimitiveID = dacPrimitiveID;
    control.operationCode = currentValue != 0 ? groundedCode : ungroundedCode;
    taskFacade->executeControlOperation(control, nullptr, nullptr, status);
    // Only a value that reached the DAC counts as sent: a failed send is tried again.
    if (status.isNotFatal()) {
      forceSend = 0;
      lastValue = currentValue;
    }
  }
  return status.isFatal() ? 1 : 0;
}

}  // namespace nHoldex100
