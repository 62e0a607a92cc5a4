// The attribute reflector's counter answers: only USB devices with a counter
// description answer them. Further IDs the host knows for counters, like any
// ID no group takes, give kDeviceAttributeNotSupported.
#include "runtime/client/attributeReflectorQuery.h"

namespace nHolvar100::nAttributeReflector {

void answerCounter(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const bool udaqCounter = q.busIs(kBusTagUDAQ) && r.counter != nullptr;
  switch (q.id) {
    case kAttrCounterWidth:
    case kAttrCounterSecondWidth:
      if (!udaqCounter) return;
      q.answerU32(0);
      if (r.counter->counters != nullptr && r.counter->counters[0] != nullptr) {
        q.answerU32(r.counter->counters[0]->width);
      }
      return;
    case kAttrCounterFlag1:
    case kAttrCounterFlag2:
    case kAttrCounterFlag3:
      if (udaqCounter) q.answerU32(0);
      return;
    default:
      return;
  }
}

}  // namespace nHolvar100::nAttributeReflector
