/*
 * Checks a user's minimum or maximum against a channel's allowed range and picks the error that
 * fits. verifyLimit first compares the limit with the unscaled range; when that fails it passes
 * both ends through the child scaler and asks the task's own channel expert for the attribute to
 * report. reportLimitError then handles a value that lies inside the scaled range. When it raises
 * nothing, verifyLimit raises the general range error itself, so the status is what tells the two
 * apart.
 */
#include "experts/framework/scalingChannelExpert.h"

#include <utility>

#include "runtime/core/approximateDouble.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nArbo200::iChannelExpertScaler;
using nArbo200::tAttributeID;
using nHolvar100::kAttrAICustomScaleName;
using nHolvar100::kAttrAOCustomScaleName;
using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::tContinuousRangeErrorDescription;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tScalingChannelExpert";
// These constants go to raiseStatus together with kSource. Each raise has a value of its own, so a
// reported error leads back to one check.
constexpr std::uint32_t kLineNoChannelExpert = 87;
constexpr std::uint32_t kLineCustomScale = 115;
constexpr std::uint32_t kLineBeyondAfterCoercion = 127;
constexpr std::uint32_t kLineBeyond = 131;
constexpr std::uint32_t kLineCollapsed = 183;
constexpr std::uint32_t kLineWrongFacade = 205;
constexpr std::uint32_t kLineNoTaskExpert = 221;
constexpr std::uint32_t kLineWrongLimitClass = 233;
constexpr std::uint32_t kLineBeyondScaled = 250;
constexpr std::uint32_t kLineWrongScaleNameClass = 101;

// Used for the collapsed-range test and for the coerced value. The first range check uses the
// tolerance its caller passes instead.
constexpr double kCompareTolerance = 1e-7;

// Ends read after the first check: unset ends are 0 and raise nothing.
double endOrZero(const f64k& end) { return end.isSet() ? end.value : 0.0; }

// Beyond an end: on its far side by at least the tolerance (so never equal).
bool isBelow(double value, double end, double tolerance) {
  return tApproximateDouble{value, tolerance}.isLessThan(end);
}
bool isAbove(double value, double end, double tolerance) {
  return tApproximateDouble{value, tolerance}.isGreaterThan(end);
}

// A call whose failure is copied into the caller's status.
bool copyFailure(const tStatus2& local, tStatus2& status) {
  // True means the caller must return at once. A local status that is not fatal is dropped, not
  // merged.
  if (local.isNotFatal()) return false;
  nHolvar100::mergeStatus(status, local);
  return true;
}

}  // namespace

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tScalingChannelExpert, "nHoldex100::tScalingChannelExpert");

tScalingChannelExpert::tScalingChannelExpert(const nZundes100::tCaseInsensitiveBasicString& channelName,
                                             nArbo200::iTaskFacade* taskFacade, nArbo200::iChannelExpert* parent,
                                             tStatus2& status)
    : tChannelExpert(channelName, taskFacade, parent, status), tChannelExpertScaler(parent, status) {}

tScalingChannelExpert::~tScalingChannelExpert() = default;

// Does in two steps what the constructor with arguments does through its bases: first the expert
// link, then the scaler link to the same parent.
void tScalingChannelExpert::initialize(const nZundes100::tCaseInsensitiveBasicString& channelName,
                                       nArbo200::iTaskFacade* taskFacade, nArbo200::iChannelExpert* parent,
                                       tStatus2& status) {
  tChannelExpert::initialize(channelName, taskFacade, parent, status);
  attachParentScaler(parent, status);
}

// Class IDs are matched by address, so only the object classID() returns will do. Any other
// request gives null without raising an error.
nTrell100::tObject* tScalingChannelExpert::queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                                       tStatus2& status) {
  if (status.isFatal() || &wanted != &iChannelExpertScaler::classID()) return nullptr;
  // The cast picks the scaler base first, because this object has two bases and the caller will
  // cast the result to the scaler interface.
  return static_cast<iChannelExpertScaler*>(this)->___VlkGetTObject();
}

// Without a child expert the stored scaler is left as it is, and verifyLimit then reports the
// range unscaled if none was set.
void tScalingChannelExpert::attachChildScaler(tStatus2& status) {
  nArbo200::iChannelExpert* child = getChildChannelExpert();
  if (child == nullptr) return;
  setChildScaler(nTrell100::cast<iChannelExpertScaler>(
      child->queryChannelExpertInterfaceChainToChild(iChannelExpertScaler::classID(), status)));
}

void tScalingChannelExpert::verifyLimit(nArbo200::tAttribute<double>& limit, const tRange& allowed, double tolerance,
                                        tStatus2& status, tAttributeID oppositeLimitID, std::uint32_t inputFlag) {
  if (status.isFatal()) return;
  tAttributeID reportedID = limit.getID();
  const double value = limit.getDesiredValue();
  const double lowEnd = allowed.low.getValue(status);
  // The high end is read only when the low end is passed. For a limit below the range an unset
  // high end therefore raises nothing and counts as 0 further down.
  if (!isBelow(value, lowEnd, tolerance)) {
    const double highEnd = allowed.high.getValue(status);
    if (!isAbove(value, highEnd, tolerance)) return;
  }
  // An unset end is an error of its own: no scaler is asked about it.
  if (status.isFatal()) return;

  double scaledLower = endOrZero(allowed.low);
  double scaledUpper = endOrZero(allowed.high);
  attachChildScalerOnce(status);
  // Declared outside the block because reportLimitError chooses its error by it; it stays 0 when
  // there is no child scaler.
  std::uint32_t lowerFlag = 0;
  if (iChannelExpertScaler* child = getChildScaler(); child != nullptr) {
    std::uint32_t upperFlag = 0;
    // Scaling runs on statuses of its own, so a failure there does not replace the limit error the
    // caller is to receive.
    tStatus2 lowerStatus;
    tStatus2 upperStatus;
    scaledLower = child->scale(scaledLower, 0, nArbo200::kScaleDown, 1, &lowerFlag, lowerStatus);
    scaledUpper = child->scale(scaledUpper, 2, nArbo200::kScaleDown, 1, &upperFlag, upperStatus);
    // Ends such as 2.0 and 2.00000001 count as one value here. A range without width could not
    // tell the user anything, so its own error ends the check; this applies to inputFlag 1 only.
    if (inputFlag == 1 &&
        tApproximateDouble{scaledLower, kCompareTolerance} == tApproximateDouble{scaledUpper, kCompareTolerance}) {
      raiseStatus(status, kScaledRangeCollapsed, kSource, kLineCollapsed);
      return;
    }
    // A scaler with a negative slope turns the ends round: 0 and 5 may become 0 and -10. They are
    // put back in order as -10 and 0, and the limit to report becomes the opposite one, since the
    // user's minimum then sets the channel's maximum.
    if (scaledLower > scaledUpper) {
      std::swap(scaledLower, scaledUpper);
      reportedID = oppositeLimitID;
    }
  }

  auto* channelFacade = nTrell100::cast<nArbo200::iChannelTaskFacade>(getTaskFacade());
  if (channelFacade == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, kLineWrongFacade);
    return;
  }
  tStatus2 local;
  // The attribute to report is taken from the task's expert for this channel name, not from the
  // limit passed in.
  nArbo200::iChannelExpert* taskExpert = channelFacade->getChannelExpert(getChannelName(), local);
  if (copyFailure(local, status)) return;
  if (taskExpert == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, kLineNoTaskExpert);
    return;
  }
  auto* reported =
      nTrell100::cast<nArbo200::tAttribute<double>>(taskExpert->queryChannelAttributePtr(reportedID, local));
  if (copyFailure(local, status)) return;
  if (reported == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, kLineWrongLimitClass);
    return;
  }
  // Read from the reported attribute, so that value and ID still belong together after the ends
  // were swapped.
  const double reportedValue = reported->getDesiredValue();
  // Both ranges are handed over: the scaled one is compared with the reported value, the unscaled
  // one with the coerced value.
  reportLimitError(*reported, reportedValue, scaledLower, scaledUpper, taskExpert, endOrZero(allowed.low),
                   endOrZero(allowed.high), lowerFlag, status, inputFlag);
  // A fatal status means the more specific error was raised; going on would raise a second one
  // over it.
  if (status.isFatal()) return;
  tStatus2 descriptionStatus;  // what building the description reports is not the caller's
  tContinuousRangeErrorDescription<double> description(reportedValue, reportedID, scaledLower, scaledUpper,
                                                       descriptionStatus);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, kLineBeyondScaled, &description);
}

void tScalingChannelExpert::reportLimitError(nArbo200::tAttribute<double>& limit, double value, double scaledLower,
                                             double scaledUpper, nArbo200::iChannelExpert* channelExpert, double lower,
                                             double upper, std::uint32_t lowerFlag, tStatus2& status,
                                             std::uint32_t inputFlag) {
  if (status.isFatal()) return;
  if (channelExpert == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, kLineNoChannelExpert);
    return;
  }
  // Compared without tolerance, and a value equal to an end counts as inside. Returning with the
  // status untouched leaves the error to verifyLimit.
  if (value < scaledLower || value > scaledUpper) return;

  tStatus2 local;
  // Only inputFlag 1 selects the AI scale name; every other value selects the AO one.
  const tAttributeID scaleNameID = inputFlag == 1 ? kAttrAICustomScaleName : kAttrAOCustomScaleName;
  auto* scaleName = nTrell100::cast<tScaleNameAttribute>(channelExpert->queryChannelAttributePtr(scaleNameID, local));
  if (copyFailure(local, status)) return;
  if (scaleName == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, kLineWrongScaleNameClass);
    return;
  }
  const nArbo200::tString& name = scaleName->getCoercedValue(status);
  if (status.isFatal()) return;
  if (name.compare(u"") != 0) {
    tStatus2 descriptionStatus;
    tContinuousRangeErrorDescription<double> description(value, limit.getID(), scaledLower, scaledUpper,
                                                         descriptionStatus);
    description.addStringItem(nHolvar100::nQVGarrow_1_0::kTagCustomScaleName, name.toU16String());
    raiseStatus(status, kLimitBeyondCustomScaledRange, kSource, kLineCustomScale, &description);
    return;
  }
  tGenericStatusDescription description;
  description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, limit.getID());
  // A failure to add the value lands in the description's own status, so the limit error is still
  // raised.
  nHolvar100::nQVGarrow_1_0::addDoubleReportItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, value, description,
                                                 description.ownStatus());
  const double coerced = limit.getCoercedValue(status);
  if (status.isFatal()) return;
  const tApproximateDouble current{coerced, kCompareTolerance};
  // lowerFlag selects the end to test. With an upper end of 10 and lowerFlag 0, a coerced value of
  // 10.5 gives kLimitBeyondRangeAfterCoercion, while 10 gives kLimitBeyondRange.
  if ((current.isGreaterThan(upper) && lowerFlag == 0) || (current.isLessThan(lower) && lowerFlag != 0)) {
    raiseStatus(status, kLimitBeyondRangeAfterCoercion, kSource, kLineBeyondAfterCoercion, &description);
  } else {
    raiseStatus(status, kLimitBeyondRange, kSource, kLineBeyond, &description);
  }
}

}  // namespace nHoldex100
