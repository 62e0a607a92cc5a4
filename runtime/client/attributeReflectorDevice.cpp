// The attribute reflector's device-wide answers: family, timebase and the
// device value the record gives every subsystem.
#include <cstddef>
#include <string_view>

#include "runtime/client/attributeReflectorQuery.h"

namespace nHolvar100::nAttributeReflector {

bool isDeviceAttribute(std::uint32_t id) {
  return id == kAttrFamilyValue || id == kAttrAIRangesPresent || id == kAttrTriggersSupported ||
         (id >= kAttrTimebaseCount && id <= kAttrTimebaseReservedFlag);
}

namespace {

// The rate of the timebase named "MasterTimebase", if the lists name one.
void answerMasterTimebaseRate(tQuery& q) {
  const tTimebaseDescription* timebase = q.record.timebase;
  if (timebase == nullptr || timebase->timebaseCount == 0) return;
  for (std::size_t i = 0; timebase->terminalNames != nullptr && timebase->divisors != nullptr &&
                          timebase->terminalNames[i] != nullptr && timebase->divisors[i] != 0;
       ++i) {
    if (std::u16string_view{timebase->terminalNames[i]} == u"MasterTimebase") {
      return q.answerF64(timebase->masterFrequency / static_cast<double>(timebase->divisors[i]));
    }
  }
}

}  // namespace

void answerDevice(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tTimebaseDescription* timebase = r.timebase;
  switch (q.id) {
    case kAttrFamilyValue:
      if (r.family != nullptr) q.answer(nDova100::tValue(r.family->attribute9020Value, q.status));
      return;
    case kAttrAIRangesPresent:
      return q.answerU32(r.ai != nullptr && r.ai->rangePresence != nullptr ? 1 : 0);
    case kAttrTriggersSupported:
      if ((q.busIs(kBusTagLCT) || q.busIs(kBusTagNDAQ)) && q.hasRouteRegistrar()) return q.answerU32(1);
      if (!q.busIs(kBusTagUDAQ)) return q.answerU32(0);
      return q.answerU32(r.ai != nullptr && r.ai->aiFlags[0] != 0 ? 1 : 0);
    case kAttrTimebaseCount:
      if (timebase != nullptr) q.answerU32(timebase->timebaseCount);
      return;
    case kAttrDeviceMasterTimebaseRate:
      return answerMasterTimebaseRate(q);
    case kAttrSecondTimebaseRatePresent:
      if (timebase != nullptr) q.answerU32(timebase->secondRateFlag);
      return;
    case kAttrSecondTimebaseRate:
      if (timebase != nullptr && timebase->secondRateFlag != 0) q.answerF64(timebase->secondFrequency);
      return;
    case kAttrTimebaseReservedFlag:
      if (timebase != nullptr) q.answerU32(0);
      return;
    default:
      return;
  }
}

void answerDeviceValue(tQuery& q) {
  const tDeviceValuesDescription* values = q.record.deviceValues;
  if (q.id == kAttrThirdDeviceValue && values != nullptr && values->third != nullptr) q.answerF64(*values->third);
}

}  // namespace nHolvar100::nAttributeReflector
