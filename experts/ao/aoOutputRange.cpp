// The output range and DAC reference verification of an output channel.
#include <vector>

#include "experts/ao/aoChannelExpert.h"
#include "runtime/core/approximateDouble.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription;
using nHolvar100::nQVGarrow_1_0::tContinuousRangeErrorDescription;
using nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAORefactorChannelExpert";
// Requested values count as equal to table entries within this margin, so a desired reference of
// 10.00000001 still matches a listed 10.0.
constexpr double kTolerance = 1e-7;

struct tSpan {
  double low;
  double high;
};

bool approximatelyEqual(double a, double b) {
  return tApproximateDouble{a, kTolerance} == tApproximateDouble{b, kTolerance};
}

// outer holds inner: no end of inner beyond outer's (by tolerance or more).
bool holds(tSpan outer, tSpan inner, double tolerance = kTolerance) {
  // Ends that coincide count as held: {-5, 5} holds {0, 5}. With a tolerance of 0.0 the ends are
  // meant to be compared exactly.
  return !tApproximateDouble{inner.low, tolerance}.isLessThan(outer.low) &&
         !tApproximateDouble{inner.high, tolerance}.isGreaterThan(outer.high);
}

void setCoerced(nArbo200::tAttribute<double>& attribute, double value, tStatus2& status) {
  // After a fatal error nothing more is written, so the coerced values stay as they were when the
  // error was raised. The exact comparison skips a write that would change nothing.
  if (status.isNotFatal() && attribute.coerced() != value) attribute.setCoercedValue(value, status);
}

std::vector<double> listOf(std::uint32_t count, const double* values) {
  // A null table gives an empty list whatever the count says. Steps that call front() or back() on
  // the result therefore need a device description that lists at least one value.
  return values != nullptr ? std::vector<double>(values, values + count) : std::vector<double>{};
}

void raiseDiscrete(tStatus2& status, double value, nArbo200::tAttributeID id, const std::vector<double>& allowed,
                   std::uint32_t line) {
  // The first fatal error wins; a later one does not replace it.
  if (status.isFatal()) return;
  // Errors from building the description go into their own status and stay out of the caller's.
  tStatus2 own;
  tDiscreteRangeErrorDescription<double> description(value, id, allowed, own);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, line, &description);
}

struct tConflict {
  nArbo200::tAttributeID id;
  double value;
};

void raiseConflict(tStatus2& status, std::int32_t code, std::initializer_list<tConflict> items, std::uint32_t line) {
  if (status.isFatal()) return;
  tConflictingAttributesStatusDescription description;
  // Attributes are added in the order the caller lists them.
  for (const tConflict& item : items) description.addAttributeF64(item.id, item.value);
  raiseStatus(status, code, kSource, line, &description);
}

}  // namespace

std::uint32_t tAORefactorChannelExpert::referenceValueCode(double value, tStatus2& status) {
  // 7 is only a filler here, so callers have to look at status before they use the returned code.
  if (status.isFatal()) return 7;
  constexpr struct {
    double value;
    std::uint32_t code;
  } kCodes[] = {{10.0, 0}, {5.0, 1}, {2.0, 5}, {1.0, 6}};
  // The codes do not follow the size of the reference: 10 gives 0, 5 gives 1, 2 gives 5 and 1
  // gives 6. A value not in the table is an error, even if a device description lists it.
  for (const auto& entry : kCodes) {
    if (approximatelyEqual(value, entry.value)) return entry.code;
  }
  raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  return 7;
}

std::uint32_t tAORefactorChannelExpert::offsetValueCode(double value, tStatus2& status) {
  if (status.isFatal()) return 7;
  if (approximatelyEqual(value, 5.0)) return 1;
  // 7 is the proper code for a zero offset and also what the error paths return, so only status
  // tells the two apart.
  if (approximatelyEqual(value, 0.0)) return 7;
  raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  return 7;
}

void tAORefactorChannelExpert::checkReferenceValue(double& value, tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_device->ao;
  const double desired = referenceValue.getDesiredValue();
  // An internal reference has to match an entry of the device table. The coerced value becomes the
  // table's own number, which removes any small deviation in the request. If nothing matches,
  // value is left untouched.
  if (_referenceExternal == 0) {
    for (std::uint32_t i = 0; i < ao.referenceValueCount; ++i) {
      if (approximatelyEqual(desired, ao.referenceValues[i])) {
        value = ao.referenceValues[i];
        setCoerced(referenceValue, value, status);
        return;
      }
    }
    raiseDiscrete(status, desired, kAttrAOReferenceValue, listOf(ao.referenceValueCount, ao.referenceValues), __LINE__);
    return;
  }
  // An external reference can be any number in the device's range, so it is passed on as requested
  // and no coerced value is written here. The bounds themselves are allowed, and no tolerance is
  // applied.
  value = desired;
  if (desired < ao.externalReferenceLow || desired > ao.externalReferenceHigh) {
    tStatus2 own;
    tContinuousRangeErrorDescription<double> description(desired, kAttrAOReferenceValue, ao.externalReferenceLow,
                                                         ao.externalReferenceHigh, own);
    raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
  }
}

void tAORefactorChannelExpert::checkOffsetValue(double& value, tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_device->ao;
  const double desired = offsetValue.getDesiredValue();
  // Same scheme as checkReferenceValue: an internal offset snaps to a table entry, an external one
  // is only checked against its range.
  if (_offsetExternal == 0) {
    for (std::uint32_t i = 0; i < ao.offsetValueCount; ++i) {
      if (approximatelyEqual(desired, ao.offsetValues[i])) {
        value = ao.offsetValues[i];
        setCoerced(offsetValue, value, status);
        return;
      }
    }
    raiseDiscrete(status, desired, kAttrAOOffsetValue, listOf(ao.offsetValueCount, ao.offsetValues), __LINE__);
    return;
  }
  value = desired;
  if (desired < ao.externalOffsetLow || desired > ao.externalOffsetHigh) {
    tStatus2 own;
    tContinuousRangeErrorDescription<double> description(desired, kAttrAOOffsetValue, ao.externalOffsetLow,
                                                         ao.externalOffsetHigh, own);
    raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
  }
}

// One run of the verification: what it reads once, and its steps.
struct tOutputRangeRun {
  tAORefactorChannelExpert& c;
  const nHolvar100::tAODescription& ao;
  tStatus2& status;
  // Searches go through this list in table order and take front() or back() as fallbacks, so the
  // order of the device table decides which reference wins.
  std::vector<double> references;
  std::vector<double> offsets;
  // Null unless the device describes a current range and marks it present; the steps use this
  // pointer as the test for a current output.
  const nHolvar100::tAORangeBlock* current;
  const nHolvar100::tAORangeBlock* fixedRange = nullptr;  // current, else audio
  // The three flags record what the user set before the run starts, so values coerced during the
  // run are not mistaken for user input.
  bool referenceSet;
  bool highSet;
  bool lowSet;
  bool offsetSet = false;
  // Filled by prepare() only when the user set an offset, otherwise it stays 0.
  double offset = 0.0;
  tSpan limits{0.0, 0.0};
  // The desired output minimum and maximum, not the coerced ones, which are written only in
  // settleOutputLimits().
  tSpan requested{0.0, 0.0};
  // The ends the chosen reference and offset can reach. The case that runs fills them in, and
  // settleOutputLimits() then compares them with the request.
  double lowOut = 0.0;
  double highOut = 0.0;

  tOutputRangeRun(tAORefactorChannelExpert& expert, tStatus2& s)
      : c(expert),
        ao(*expert._device->ao),
        status(s),
        references(listOf(ao.referenceValueCount, ao.referenceValues)),
        offsets(listOf(ao.offsetValueCount, ao.offsetValues)),
        current(ao.currentRange != nullptr && ao.currentRange->present != 0 ? ao.currentRange : nullptr),
        referenceSet(expert.referenceValue.isUserSet()),
        highSet(expert.dacRangeHigh.isUserSet()),
        lowSet(expert.dacRangeLow.isUserSet()) {}

  // A fixed range overrides the value computed from the reference. prepare() sets fixedRange, so
  // before that call these helpers return their argument.
  double fixedLow(double otherwise) const { return fixedRange != nullptr ? fixedRange->low : otherwise; }
  double fixedHigh(double otherwise) const { return fixedRange != nullptr ? fixedRange->high : otherwise; }
  void set(nArbo200::tAttribute<double>& attribute, double value) { setCoerced(attribute, value, status); }

  // The first reference r whose {-r, r} holds the requested DAC range.
  bool firstSymmetric(tSpan span, double& found) const {
    // With references listed as 5 then 10, a span of 0 to 7 fails for 5 and gives 10. When none
    // fits, found is not changed.
    for (double r : references) {
      if (holds({-r, r}, span)) {
        found = r;
        return true;
      }
    }
    return false;
  }
  void noReference(std::uint32_t line) {
    // The error names the reference attribute even when only DAC range ends were set, because the
    // list of references is what cannot meet the request.
    raiseDiscrete(status, c.referenceValue.getDesiredValue(), kAttrAOReferenceValue, references, line);
  }

  void deriveWithReference();
  void deriveFromHighAndLow();
  void deriveFromHigh();
  void deriveFromLow();
  // Picks one of the four steps above from the attributes the user set, and leaves the polarity
  // and _rangeFromDACAttributes for the later steps.
  void derive();

  // The steps build on each other: prepare() fills limits and requested, exactly one of the cases
  // A to D fills lowOut and highOut, and the last three read the result.
  void prepare();
  void offsetAndRange();   // case A
  void narrowestSpan();    // case B
  void offsetForRange();   // case C
  void rangeWithOffset();  // case D
  void settleOutputLimits();
  void checkConsistency();
  void publish();
  void verify();
};

void tOutputRangeRun::deriveWithReference() {
  double r = 0.0;
  c.checkReferenceValue(r, status);
  if (status.isFatal()) return;
  // Bipolar is the default; only a requested low equal to the unipolar low clears it further down.
  c._bipolar = 1;
  const double desiredHigh = c.dacRangeHigh.getDesiredValue();
  const double desiredLow = c.dacRangeLow.getDesiredValue();
  if (!highSet) {
    set(c.dacRangeHigh, current != nullptr ? current->high : r);
  } else if (current != nullptr) {
    // A current output has a single upper end. A lower request is raised to it, a higher one is
    // refused.
    if (desiredHigh > current->high) {
      raiseDiscrete(status, desiredHigh, kAttrAODACRangeHigh, {current->high}, __LINE__);
      return;
    }
    set(c.dacRangeHigh, current->high);
  } else if (tApproximateDouble{r, kTolerance}.isLessThan(desiredHigh)) {
    // The DAC cannot go above its reference: a high of 10 with a reference of 5 is a conflict,
    // while a high of 5 with a reference of 10 is coerced up to 10.
    raiseConflict(status, nHolvar100::kInvalidAttributeValue,
                  {{kAttrAODACRangeHigh, desiredHigh}, {kAttrAOReferenceValue, c.referenceValue.getDesiredValue()}},
                  __LINE__);
    return;
  } else if (tApproximateDouble{r, kTolerance}.isGreaterThan(desiredHigh)) {
    set(c.dacRangeHigh, r);
  }
  // Without a requested low, offsetForRange() or rangeWithOffset() chooses the low end later, when
  // the output limits are known.
  if (!lowSet) return;
  bool acceptable =
      current != nullptr ? !(desiredLow < current->low) : (tApproximateDouble{-r, kTolerance} <= desiredLow);
  // The unipolar low is accepted whatever the comparison above said, and it switches the channel
  // to unipolar.
  if (ao.unipolarAllowed != 0 && approximatelyEqual(desiredLow, ao.unipolarLow)) {
    acceptable = true;
    c._bipolar = 0;
  }
  if (!acceptable) {
    raiseConflict(status, nHolvar100::kInvalidAttributeValue,
                  {{kAttrAODACRangeLow, desiredLow}, {kAttrAOReferenceValue, c.referenceValue.getDesiredValue()}},
                  __LINE__);
    return;
  }
  if (tApproximateDouble{-r, kTolerance}.isLessThan(desiredLow))
    set(c.dacRangeLow, current != nullptr ? current->low : -r);
}

void tOutputRangeRun::deriveFromHighAndLow() {
  const double desiredHigh = c.dacRangeHigh.getDesiredValue();
  const double desiredLow = c.dacRangeLow.getDesiredValue();
  const tSpan span{desiredLow, desiredHigh};
  double r = 0.0;
  if (ao.unipolarAllowed != 0 && approximatelyEqual(desiredLow, ao.unipolarLow)) {
    if (current != nullptr) {
      // Tolerance 0.0 is used here, unlike in the searches through the reference list.
      if (!holds({current->low, current->high}, span, 0.0)) {
        raiseDiscrete(status, desiredHigh, kAttrAODACRangeHigh, {current->high}, __LINE__);
        return;
      }
      set(c.referenceValue, references.front());
      set(c.dacRangeHigh, current->high);
    } else {
      // The search uses symmetric spans although the output is unipolar, so for a low of 0 the
      // requested high alone decides: 0 to 7 needs a reference of at least 7.
      if (!firstSymmetric(span, r)) return noReference(__LINE__);
      set(c.referenceValue, r);
      set(c.dacRangeHigh, r);
    }
    c._bipolar = 0;
    return;
  }
  // A current output that gets here did not ask for the unipolar low, and no other low is offered
  // to it.
  if (current != nullptr) {
    raiseDiscrete(status, desiredLow, kAttrAODACRangeLow, {ao.unipolarLow}, __LINE__);
    return;
  }
  // The range is widened to the full span of the reference found. With references 5 and 10, a
  // request of -3 to 7 becomes -10 to 10 with reference 10.
  if (!firstSymmetric(span, r)) return noReference(__LINE__);
  set(c.referenceValue, r);
  set(c.dacRangeHigh, r);
  set(c.dacRangeLow, -r);
  c._bipolar = 1;
}

void tOutputRangeRun::deriveFromHigh() {
  const double desiredHigh = c.dacRangeHigh.getDesiredValue();
  // With no low given, the span is taken to start at the unipolar low.
  const tSpan span{ao.unipolarLow, desiredHigh};
  if (current != nullptr) {
    if (!holds({ao.unipolarLow, ao.unipolarHigh}, span, 0.0)) {
      raiseDiscrete(status, desiredHigh, kAttrAODACRangeHigh, {current->high}, __LINE__);
      return;
    }
    set(c.referenceValue, references.front());
    set(c.dacRangeHigh, current->high);
    c._bipolar = 0;
    return;
  }
  double r = 0.0;
  // Only the reference and the high end are fixed here. The low end stays open, and the later case
  // picks it because lowSet is false.
  if (!firstSymmetric(span, r)) return noReference(__LINE__);
  set(c.referenceValue, r);
  set(c.dacRangeHigh, r);
}

void tOutputRangeRun::deriveFromLow() {
  const double desiredLow = c.dacRangeLow.getDesiredValue();
  if (ao.unipolarAllowed != 0 && approximatelyEqual(desiredLow, ao.unipolarLow)) {
    c._bipolar = 0;
    // A unipolar low fixes the polarity but says nothing about the size of the range. Clearing the
    // flag sends verify() to the cases that pick a reference from the output limits.
    c._rangeFromDACAttributes = 0;
    return;
  }
  double r = 0.0;
  // The low end is mirrored to get a symmetric span: a low of -3 asks for -3 to 3, which a
  // reference of 5 covers, and the range becomes -5 to 5.
  if (!firstSymmetric({desiredLow, -desiredLow}, r)) return noReference(__LINE__);
  set(c.referenceValue, r);
  set(c.dacRangeHigh, r);
  set(c.dacRangeLow, -r);
  c._bipolar = 1;
}

void tOutputRangeRun::derive() {
  // Set before the dispatch because deriveFromLow() may clear it again.
  c._rangeFromDACAttributes = 1;
  // A user-set reference takes precedence; the DAC range ends are then checked against it instead
  // of being used to find one.
  if (referenceSet) return deriveWithReference();
  if (highSet && lowSet) return deriveFromHighAndLow();
  if (highSet) return deriveFromHigh();
  if (lowSet) return deriveFromLow();
  // Nothing was set, so the reference has to come from the output minimum and maximum.
  c._rangeFromDACAttributes = 0;
}

void tAORefactorChannelExpert::deriveDACRangeFromAttributes(tStatus2& status) {
  if (status.isFatal()) return;
  // Runs only the derivation. Coerced DAC values, polarity and the flag are updated, but no output
  // limits are settled or published.
  tOutputRangeRun run(*this, status);
  run.derive();
}

// Steps 2 and 3: the offset in force and the limits the request keeps to.
void tOutputRangeRun::prepare() {
  // The length is tested before the prefix is cut out, so shorter names simply do not count as
  // audio outputs.
  const bool audio = ao.audioRange != nullptr && ao.audioRange->present != 0 && c._physicalChannelName.size() >= 8 &&
                     c._physicalChannelName.substr(0, 8).compare(u"audioOut") == 0;
  // A current range goes before the audio range when both are present.
  fixedRange = current != nullptr ? current : audio ? ao.audioRange : nullptr;
  offsetSet = c.offsetValue.isUserSet();
  if (offsetSet) {
    c.checkOffsetValue(offset, status);
    // Codes exist only for internal offsets; an external one may have a value that
    // offsetValueCode() would reject.
    if (c._offsetExternal == 0) c._offsetCode = tAORefactorChannelExpert::offsetValueCode(offset, status);
  }
  if (status.isFatal()) return;
  limits = fixedRange != nullptr ? tSpan{fixedRange->low, fixedRange->high}
                                 : tSpan{ao.defaultOutputLow, ao.defaultOutputHigh};
  // Comes last so that an external reference or offset replaces even the limits of a fixed range.
  // Both cases use the bounds of the external reference.
  if (c._referenceExternal == 1 || c._offsetExternal == 1) limits = {ao.externalReferenceLow, ao.externalReferenceHigh};
  tRange allowed;
  allowed.low.setValue(limits.low);
  allowed.high.setValue(limits.high);
  c.verifyLimit(c.outputMaximum, allowed, kTolerance, status, kAttrAOOutputMinimum, 0);
  c.verifyLimit(c.outputMinimum, allowed, kTolerance, status, kAttrAOOutputMaximum, 0);
  requested = {c.outputMinimum.getDesiredValue(), c.outputMaximum.getDesiredValue()};
}

void tOutputRangeRun::offsetAndRange() {
  const double desiredOffset = c.offsetValue.getDesiredValue();
  const double lowBound = c._bipolar == 0 ? offset + ao.unipolarLow : ao.relativeLow;
  const double highBound = current != nullptr ? current->high : ao.relativeHigh;
  // The request is shifted by the offset before it is compared: 0 to 10 with an offset of 5 is
  // tested as -5 to 5.
  if (!holds({lowBound, highBound}, {requested.low - desiredOffset, requested.high - desiredOffset})) {
    raiseConflict(status, ao.rangeErrorVariant != 0 ? kRangeOutsideDeviceBoundsVariant : kRangeOutsideDeviceBounds,
                  {{kAttrAOOutputMinimum, requested.low},
                   {kAttrAOOutputMaximum, requested.high},
                   {kAttrAOOffsetValue, desiredOffset}},
                  __LINE__);
    return;
  }
  bool chosen = false;
  // Applies a reference with its range, polarity and code together, and sets chosen so that the
  // later searches are skipped.
  auto choose = [&](double r, double low, std::uint32_t bipolar) {
    set(c.referenceValue, r);
    set(c.dacRangeHigh, r);
    set(c.dacRangeLow, low);
    c._bipolar = bipolar;
    c._referenceCode = tAORefactorChannelExpert::referenceValueCode(r, status);
    chosen = true;
  };
  if (ao.unipolarAllowed != 0 || c._bipolar == 0) {
    // Unipolar spans are tried first. With an offset of 5, a unipolar low of 0 and a reference of
    // 10, the span is 5 to 15.
    for (double r : references) {
      if (holds({offset + ao.unipolarLow, offset + r}, requested)) {
        choose(r, ao.unipolarLow, 0);
        break;
      }
    }
    if (!chosen && c._bipolar == 0) {
      // No unipolar span holds it: the widest one, checked below.
      set(c.referenceValue, references.back());
      set(c.dacRangeHigh, references.back());
      set(c.dacRangeLow, ao.unipolarLow);
      // Keeps the bipolar search below from running, since the user's unipolar low must not be
      // turned into a negative one.
      chosen = true;
    }
  }
  // Bipolar spans are centred on the offset: offset 5 with reference 5 covers 0 to 10.
  for (std::size_t i = 0; !chosen && i < references.size(); ++i) {
    if (holds({offset - references[i], offset + references[i]}, requested)) choose(references[i], -references[i], 1);
  }
  // No reference holds the request, so the last one is used and settleOutputLimits() trims the
  // outputs to what it reaches.
  if (!chosen) {
    const double last = references.back();
    set(c.referenceValue, last);
    set(c.dacRangeLow, fixedLow(-last));
    set(c.dacRangeHigh, fixedHigh(last));
  }
  lowOut = c.dacRangeLow.coerced() + c.offsetValue.coerced();
  highOut = c.dacRangeHigh.coerced() + c.offsetValue.coerced();
}

void tOutputRangeRun::narrowestSpan() {
  double best = 4294967295.0;
  bool chosen = false;
  bool unipolar = false;
  double reference = 0.0;
  // The user gave no offset, so the first one in the device table is used throughout.
  const double o = offsets.front();
  if (ao.unipolarAllowed != 0) {
    for (double r : references) {
      // Widths are compared as r minus the unipolar low here and as 2r below. For 0 to 7 with
      // references 5 and 10 and a unipolar low of 0, unipolar 10 has width 10 and beats bipolar 10
      // with width 20.
      if (holds({o + ao.unipolarLow, o + r}, requested) && r - ao.unipolarLow < best) {
        best = r - ao.unipolarLow;
        chosen = unipolar = true;
        reference = r;
        break;
      }
    }
    // lowSet in this case means the user asked for the unipolar low, so the last reference is
    // taken rather than a bipolar span.
    if (!chosen && lowSet) {
      chosen = unipolar = true;
      reference = references.back();
    }
  }
  // Skipped when the low end is pinned. There is no early exit: every reference is compared, and
  // on equal widths the strict test keeps the earlier choice.
  for (std::size_t i = 0; !lowSet && i < references.size(); ++i) {
    const double r = references[i];
    if (holds({o - r, o + r}, requested) && 2.0 * r < best) {
      best = 2.0 * r;
      chosen = true;
      unipolar = false;
      reference = r;
    }
  }
  if (!chosen) {
    // Only reached when the limits admit what no reference can hold.
    raiseDiscrete(status, c.referenceValue.getDesiredValue(), kAttrAOReferenceValue, references, __LINE__);
    return;
  }
  c._bipolar = unipolar ? 0 : 1;
  set(c.dacRangeLow, fixedLow(unipolar ? ao.unipolarLow : -reference));
  set(c.referenceValue, reference);
  set(c.dacRangeHigh, fixedHigh(reference));
  set(c.offsetValue, o);
  lowOut = c.offsetValue.coerced() + c.dacRangeLow.coerced();
  highOut = c.offsetValue.coerced() + c.dacRangeHigh.coerced();
}

void tOutputRangeRun::offsetForRange() {
  // Without unipolar support the open low end can only be the negative reference, or the fixed
  // range's low.
  if (!lowSet && ao.unipolarAllowed == 0) {
    set(c.dacRangeLow, fixedLow(-c.referenceValue.coerced()));
    c._bipolar = 1;
  }
  bool found = false;
  bool tryBipolar = true;
  double chosenOffset = 0.0;
  if ((!lowSet && ao.unipolarAllowed != 0) || c._bipolar == 0) {
    // A pinned unipolar low must not fall back to a bipolar span, so the second search is turned
    // off here and back on below only if the polarity is still bipolar.
    tryBipolar = false;
    for (double o : offsets) {
      if (!holds({o + ao.unipolarLow, o + c.dacRangeHigh.coerced()}, requested)) continue;
      set(c.offsetValue, o);
      c._bipolar = 0;
      set(c.dacRangeLow, fixedLow(ao.unipolarLow));
      found = true;
      chosenOffset = o;
      break;
    }
    if (!found && c._bipolar == 1) {
      set(c.dacRangeLow, fixedLow(-c.dacRangeHigh.coerced()));
      tryBipolar = true;
    }
  }
  // The first offset whose shifted range holds the request wins, so the order of the offset table
  // matters.
  for (std::size_t i = 0; !found && tryBipolar && i < offsets.size(); ++i) {
    const double o = offsets[i];
    if (!holds({o + c.dacRangeLow.coerced(), o + c.dacRangeHigh.coerced()}, requested)) continue;
    set(c.offsetValue, o);
    found = true;
    chosenOffset = o;
  }
  // No offset helps, so the first one is used and the outputs are trimmed later.
  if (!found) {
    set(c.offsetValue, offsets.front());
    c._offsetCode = tAORefactorChannelExpert::offsetValueCode(offsets.front(), status);
  } else if (!approximatelyEqual(chosenOffset, 0.0)) {
    // An offset other than zero is reported instead of being applied silently. With offsets 0 and
    // 5 and a range of -10 to 10, a request of 0 to 15 fits only with 5 and ends here. The report
    // lists the attributes the user set.
    if (!referenceSet) {
      tConflictingAttributesStatusDescription description;
      description.addAttributeF64(kAttrAOOutputMinimum, requested.low);
      description.addAttributeF64(kAttrAOOutputMaximum, requested.high);
      if (highSet) description.addAttributeF64(kAttrAODACRangeHigh, c.dacRangeHigh.getDesiredValue());
      if (lowSet) description.addAttributeF64(kAttrAODACRangeLow, c.dacRangeLow.getDesiredValue());
      raiseStatus(status, kDACRangeNeedsOffset, kSource, __LINE__, &description);
    } else {
      raiseConflict(status, kRangeNeedsOffsetWithReference,
                    {{kAttrAOOutputMinimum, requested.low},
                     {kAttrAOOutputMaximum, requested.high},
                     {kAttrAOReferenceValue, c.referenceValue.getDesiredValue()}},
                    __LINE__);
    }
    return;
  }
  lowOut = c.offsetValue.coerced() + c.dacRangeLow.coerced();
  highOut = c.offsetValue.coerced() + c.dacRangeHigh.coerced();
}

void tOutputRangeRun::rangeWithOffset() {
  const double reference = c.referenceValue.coerced();
  highOut = offset + reference;
  if (!lowSet) {
    // Unipolar is preferred when it holds the request. With offset 5, reference 10 and a unipolar
    // low of 0 it covers 5 to 15, so 6 to 12 is unipolar, while 0 to 10 needs the bipolar -5 to
    // 15.
    if (ao.unipolarAllowed != 0 && holds({offset + ao.unipolarLow, offset + reference}, requested)) {
      set(c.dacRangeLow, ao.unipolarLow);
      c._bipolar = 0;
    } else {
      set(c.dacRangeLow, -reference);
      c._bipolar = 1;
    }
  }
  // A low end set by the user has already fixed the polarity in derive(), so the flag is enough to
  // choose the formula.
  lowOut = c._bipolar == 0 ? offset + ao.unipolarLow : offset - reference;
}

// Step 6: what the DAC really covers, within the channel's limits.
void tOutputRangeRun::settleOutputLimits() {
  double minimum = requested.low;
  // A request inside both the reachable range and the limits is kept: -3 with lowOut -5 and a
  // limit of -10 stays -3. If lowOut were -2, the minimum would become -2.
  if (lowOut > requested.low || lowOut < limits.low) minimum = lowOut >= limits.low ? lowOut : limits.low;
  double maximum = requested.high;
  if (highOut < requested.high || highOut > limits.high) maximum = highOut <= limits.high ? highOut : limits.high;
  set(c.outputMinimum, minimum);
  set(c.outputMaximum, maximum);
}

void tOutputRangeRun::checkConsistency() {
  const double reference = c.referenceValue.coerced();
  const double offsetNow = c.offsetValue.coerced();
  // Decides which error is raised: with an offset source list the user is told that an offset is
  // needed, without one that the range lies outside the reference.
  const bool listed = ao.offsetSourceNames != nullptr;
  // Tests for overlap, not for containment. With reference 10, a request of 5 to 15 passes and 12
  // to 15 fails.
  const bool withinReference = requested.low < reference && requested.high > -reference;
  const bool rangeSet = highSet || lowSet;
  const tConflict minimum{kAttrAOOutputMinimum, requested.low};
  const tConflict maximum{kAttrAOOutputMaximum, requested.high};
  // The checks return at the first conflict, so their order decides which error is reported. With
  // reference 5 and offset 5, a minimum of 10 or more is refused here.
  if (referenceSet && offsetSet && !(requested.low < reference + offsetNow)) {
    return raiseConflict(status, kMinimumNotBelowReferencePlusOffset,
                         {minimum, maximum, {kAttrAOReferenceValue, reference}, {kAttrAOOffsetValue, offsetNow}},
                         __LINE__);
  }
  if (referenceSet && !offsetSet && !withinReference) {
    if (!listed)
      return raiseConflict(status, kRangeOutsideReference, {minimum, maximum, {kAttrAOReferenceValue, reference}},
                           __LINE__);
    return raiseConflict(status, kRangeNeedsOffsetWithReference,
                         {minimum, maximum, {kAttrAOReferenceValue, c.referenceValue.getDesiredValue()}}, __LINE__);
  }
  if (rangeSet && offsetSet && !(requested.low < reference + offsetNow && requested.high > -(reference + offsetNow))) {
    return raiseConflict(status, kRangeOutsideReferencePlusOffset,
                         {minimum,
                          maximum,
                          {kAttrAODACRangeLow, c.dacRangeLow.coerced()},
                          {kAttrAODACRangeHigh, c.dacRangeHigh.coerced()},
                          {kAttrAOOffsetValue, offsetNow}},
                         __LINE__);
  }
  if (rangeSet && !offsetSet && !withinReference) {
    tConflictingAttributesStatusDescription description;
    description.addAttributeF64(minimum.id, minimum.value);
    description.addAttributeF64(maximum.id, maximum.value);
    if (highSet) description.addAttributeF64(kAttrAODACRangeHigh, c.dacRangeHigh.getDesiredValue());
    if (lowSet) description.addAttributeF64(kAttrAODACRangeLow, c.dacRangeLow.getDesiredValue());
    raiseStatus(status, listed ? kDACRangeNeedsOffset : kDACRangeOutsideReference, kSource, __LINE__, &description);
    return;
  }
  // Trimming can cross the ends: a request of 6 to 8 with highOut 5 keeps the minimum at 6 but
  // lowers the maximum to 5.
  if (c.outputMinimum.coerced() > c.outputMaximum.coerced()) {
    raiseConflict(status, kOutputMinimumAboveMaximum,
                  {maximum, minimum, {kAttrAOOffsetValue, c.offsetValue.getDesiredValue()}}, __LINE__);
  }
}

// Step 8: what the scaling chain works from.
void tOutputRangeRun::publish() {
  const double offsetNow = c.offsetValue.coerced();
  // Offset and DAC range add up to the range at the output: offset 5 with -5 to 5 gives 0 to 10. A
  // fixed range is published as it is, without the offset.
  c._dacOutputRange.low.setValue(fixedLow(offsetNow + c.dacRangeLow.coerced()));
  c._dacOutputRange.high.setValue(fixedHigh(offsetNow + c.dacRangeHigh.coerced()));
  // These can be narrower than the DAC's range, since they follow the settled minimum and maximum.
  c._outputLimits.low.setValue(c.outputMinimum.coerced());
  c._outputLimits.high.setValue(c.outputMaximum.coerced());
}

void tOutputRangeRun::verify() {
  derive();
  if (status.isFatal()) return;
  prepare();
  if (status.isFatal()) return;
  // With the flag at 0 the output limits choose the range; with 1 the range is already derived and
  // only the offset or the polarity is left to choose.
  if (c._rangeFromDACAttributes == 0) {
    offsetSet ? offsetAndRange() : narrowestSpan();
  } else {
    offsetSet ? rangeWithOffset() : offsetForRange();
  }
  if (status.isFatal()) return;
  // Codes are computed after the cases because those may have changed the coerced values. External
  // sources are skipped, as their values need not be in the code tables.
  if (c._offsetExternal == 0)
    c._offsetCode = tAORefactorChannelExpert::offsetValueCode(c.offsetValue.coerced(), status);
  if (c._referenceExternal == 0) {
    c._referenceCode = tAORefactorChannelExpert::referenceValueCode(c.referenceValue.coerced(), status);
  }
  if (status.isFatal()) return;
  settleOutputLimits();
  if (status.isFatal()) return;
  // Has to follow settleOutputLimits(), because its last check reads the coerced minimum and
  // maximum.
  checkConsistency();
  // After a fatal conflict nothing is published, so the ranges from an earlier run stay in place.
  if (status.isNotFatal()) publish();
}

void tAORefactorChannelExpert::verifyOutputRange(tStatus2& status) {
  if (status.isFatal()) return;
  // The run is built only with a non-fatal status, since its constructor already reads the device
  // description. It holds references to this object and status and lives only for this call.
  tOutputRangeRun run(*this, status);
  run.verify();
}

}  // namespace nHoldex100
