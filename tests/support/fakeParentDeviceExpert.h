#pragma once
// The expert layer's parent device double, answering the module's caps
// interface with a device record, for the accessory tests.
#include <cstdint>

#ifdef HOLVARU_FAKE_PARENT_WITH_CAPS
#include "experts/framework/capsProvider.h"
#endif
#include "halmuControl/experts.h"

// The expert layer's parent device double, under the name these tests use.
using tFakeParentDeviceExpertBase = halmuControl::tFakeParentDeviceExpert;

#ifdef HOLVARU_FAKE_PARENT_WITH_CAPS
// The same, answering the module's caps interface with a record (unless
// told not to); for tests that link the module's objects.
class tFakeParentDeviceExpert final : public tFakeParentDeviceExpertBase, public virtual nHoldex100::iCapsProvider {
 public:
  TRELL_CLASS_ID() {
    static const nTrell100::tClassID id{"tFakeParentDeviceExpert"};
    return id;
  }
  TRELL_CAST_CHAIN(tFakeParentDeviceExpert, tFakeParentDeviceExpertBase, nHoldex100::iCapsProvider);

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override {
    if (status.isFatal() || !answersCaps || &wanted != &nHoldex100::iCapsProvider::classID()) return nullptr;
    return static_cast<nHoldex100::iCapsProvider*>(this);
  }
  const nHolvar100::tDeviceDescription* getCaps() override { return device; }

  const nHolvar100::tDeviceDescription* device = nullptr;
  bool answersCaps = true;
};
#endif
