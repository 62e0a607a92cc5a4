/*
 * Turns a channel's coupling attribute into the AC flag of its front end, 1 for AC and 0 for DC.
 * initialize keeps the device description and registers the attribute in the caller's map; verify
 * then reads the coerced value and, for DC, checks the converter kind against the task's shared
 * excitation option. A combination the converter excludes goes to a report that lists the settings
 * in conflict. On a failure acFlag keeps the value the caller gave it, so the status has to be
 * looked at before the flag.
 */
#include "experts/ai/aiCouplingSubExpert.h"

#include "runtime/core/attributeValues.h"
#include "runtime/core/physicalValue.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAICouplingSubExpert";
constexpr std::uint32_t kLineDCWithCurrentExcitation = 104;
constexpr std::uint32_t kLineUnknownCoupling = 116;

constexpr std::int32_t kDCCouplingWithCurrentExcitation = -201172;
// The converter kind on which DC coupling and a current excitation exclude
// each other.
constexpr std::uint32_t kADCKindNoDCWithCurrent = 3;
constexpr std::int32_t kTagHeader = 86;
constexpr std::int32_t kTagPropertyID = 166;
constexpr std::int32_t kInternalExcitation = 10200;
constexpr std::int16_t kUnitAmperes = 2;

}  // namespace

tAICouplingSubExpert::tAICouplingSubExpert() noexcept : _coupling(kAttrAICoupling) {}
tAICouplingSubExpert::~tAICouplingSubExpert() = default;

void tAICouplingSubExpert::initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device,
                                      tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  map.addAttribute(_coupling, status);
}

void tAICouplingSubExpert::verify(std::uint32_t& acFlag, const nHolvar100::tAIExcitationOption* sharedOption,
                                  tStatus2& status) {
  if (status.isFatal()) return;
  const std::int32_t coupling = _coupling.getCoercedValue(status);
  // Reading the coerced value can itself fail, and a value from a failed read must not choose the
  // flag.
  if (status.isFatal()) return;
  if (coupling == nHolvar100::kCouplingAC) {
    acFlag = 1;
    return;
  }
  if (coupling != nHolvar100::kCouplingDC) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineUnknownCoupling);
    return;
  }
  // Without a description, an analog-input block or a converter kind the exclusion is skipped and
  // DC is accepted. The refusal needs all of kind 3, a shared option of the supplied kind and unit
  // 2, amperes; an excitation in another unit on the same converter still gives flag 0.
  const std::uint32_t* adcKind = _device != nullptr && _device->ai != nullptr ? _device->ai->adcKind() : nullptr;
  if (adcKind != nullptr && *adcKind == kADCKindNoDCWithCurrent && sharedOption != nullptr &&
      sharedOption->kind == nHolvar100::kExcitationKindSupplied && sharedOption->value.unit == kUnitAmperes) {
    raiseDCWithCurrent(*sharedOption, status);
    return;
  }
  acFlag = 0;
}

void tAICouplingSubExpert::raiseDCWithCurrent(const nHolvar100::tAIExcitationOption& option, tStatus2& status) {
  namespace nReport = nHolvar100::nQVGarrow_1_0;
  tGenericStatusDescription description;
  // Errors of building the report go to the description's own status, apart from the caller's.
  description.addHeaderItem(kTagHeader, description.ownStatus());
  description.addLineBreak(description.ownStatus());
  description.addPropertyIDItem(kTagPropertyID, kAttrAIExcitationSource);
  description.addEnumItem(nReport::kTagAttributeValue, kAttrAIExcitationSource, kInternalExcitation);
  description.addLineBreak(description.ownStatus());
  description.addPropertyIDItem(kTagPropertyID, kAttrAIExcitationValue);
  nReport::addDoubleReportItem(nReport::kTagAttributeValue, nHolvar100::tPhysicalValue::toDouble(option.value),
                               description, description.ownStatus());
  description.addLineBreak(description.ownStatus());
  description.addPropertyIDItem(kTagPropertyID, kAttrAICoupling);
  // The report shows the desired coupling, while verify decided on the coerced one.
  description.addEnumItem(nReport::kTagAttributeValue, kAttrAICoupling, _coupling.getDesiredValue());
  nHolvar100::raiseStatus(status, kDCCouplingWithCurrentExcitation, kSource, kLineDCWithCurrentExcitation,
                          &description);
}

}  // namespace nHoldex100
