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
  return !tApproximateDouble{inner.low, tolerance}.isLessThan(outer.low) &&
         !tApproximateDouble{inner.high, tolerance}.isGreaterThan(outer.high);
}

void setCoerced(nArbo200::tAttribute<double>& attribute, double value, tStatus2& status) {
  if (status.isNotFatal() && attribute.coerced() != value) attribute.setCoercedValue(value, status);
}

std::vector<double> listOf(std::uint32_t count, const double* values) {
  return values != nullptr ? std::vector<double>(values, values + count) : std::vector<double>{};
}

void raiseDiscrete(tStatus2& status, double value, nArbo200::tAttributeID id, const std::vector<double>& allowed,
                   std::uint32_t line) {
  if (status.isFatal()) return;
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
  for (const tConflict& item : items) description.addAttributeF64(item.id, item.value);
  raiseStatus(status, code, kSource, line, &description);
}

}  // namespace

std::uint32_t tAORefactorChannelExpert::referenceValueCode(double value, tStatus2& status) {
  if (status.isFatal()) return 7;
  constexpr struct {
    double value;
    std::uint32_t code;
  } kCodes[] = {{10.0, 0}, {5.0, 1}, {2.0, 5}, {1.0, 6}};
  for (const auto& entry : kCodes) {
    if (approximatelyEqual(value, entry.value)) return entry.code;
  }
  raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  return 7;
}

std::uint32_t tAORefactorChannelExpert::offsetValueCode(double value, tStatus2& status) {
  if (status.isFatal()) return 7;
  if (approximatelyEqual(value, 5.0)) return 1;
  if (approximatelyEqual(value, 0.0)) return 7;
  raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  return 7;
}

void tAORefactorChannelExpert::checkReferenceValue(double& value, tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_device->ao;
  const double desired = referenceValue.getDesiredValue();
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

void tAORefactorChannelExpert::deriveDACRangeFromAttributes(tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_device->ao;
  const nHolvar100::tAORangeBlock* current =
      ao.currentRange != nullptr && ao.currentRange->present != 0 ? ao.currentRange : nullptr;
  const std::vector<double> references = listOf(ao.referenceValueCount, ao.referenceValues);
  const bool referenceSet = referenceValue.isUserSet();
  const bool highSet = dacRangeHigh.isUserSet();
  const bool lowSet = dacRangeLow.isUserSet();
  const double desiredHigh = dacRangeHigh.getDesiredValue();
  const double desiredLow = dacRangeLow.getDesiredValue();
  const bool unipolarLow = ao.unipolarAllowed != 0 && approximatelyEqual(desiredLow, ao.unipolarLow);
  _rangeFromDACAttributes = 1;

  // The first reference r whose {-r, r} holds the requested DAC range.
  auto firstSymmetric = [&](tSpan requested, double& found) {
    for (double r : references) {
      if (holds({-r, r}, requested)) {
        found = r;
        return true;
      }
    }
    return false;
  };
  auto noReference = [&] {
    raiseDiscrete(status, referenceValue.getDesiredValue(), kAttrAOReferenceValue, references, __LINE__);
  };

  if (referenceSet) {
    double r = 0.0;
    checkReferenceValue(r, status);
    if (status.isFatal()) return;
    _bipolar = 1;
    if (!highSet) {
      setCoerced(dacRangeHigh, current != nullptr ? current->high : r, status);
    } else if (current != nullptr) {
      if (desiredHigh > current->high) {
        raiseDiscrete(status, desiredHigh, kAttrAODACRangeHigh, {current->high}, __LINE__);
        return;
      }
      setCoerced(dacRangeHigh, current->high, status);
    } else if (tApproximateDouble{r, kTolerance}.isLessThan(desiredHigh)) {
      raiseConflict(status, nHolvar100::kInvalidAttributeValue,
                    {{kAttrAODACRangeHigh, desiredHigh}, {kAttrAOReferenceValue, referenceValue.getDesiredValue()}},
                    __LINE__);
      return;
    } else if (tApproximateDouble{r, kTolerance}.isGreaterThan(desiredHigh)) {
      setCoerced(dacRangeHigh, r, status);
    }
    if (!lowSet) return;
    bool acceptable =
        current != nullptr ? !(desiredLow < current->low) : (tApproximateDouble{-r, kTolerance} <= desiredLow);
    if (unipolarLow) {
      acceptable = true;
      _bipolar = 0;
    }
    if (!acceptable) {
      raiseConflict(status, nHolvar100::kInvalidAttributeValue,
                    {{kAttrAODACRangeLow, desiredLow}, {kAttrAOReferenceValue, referenceValue.getDesiredValue()}},
                    __LINE__);
      return;
    }
    if (tApproximateDouble{-r, kTolerance}.isLessThan(desiredLow)) {
      setCoerced(dacRangeLow, current != nullptr ? current->low : -r, status);
    }
    return;
  }

  double r = 0.0;
  if (highSet && lowSet) {
    const tSpan requested{desiredLow, desiredHigh};
    if (unipolarLow) {
      if (current != nullptr) {
        if (!holds({current->low, current->high}, requested, 0.0)) {
          raiseDiscrete(status, desiredHigh, kAttrAODACRangeHigh, {current->high}, __LINE__);
          return;
        }
        setCoerced(referenceValue, references.front(), status);
        setCoerced(dacRangeHigh, current->high, status);
      } else {
        if (!firstSymmetric(requested, r)) return noReference();
        setCoerced(referenceValue, r, status);
        setCoerced(dacRangeHigh, r, status);
      }
      _bipolar = 0;
      return;
    }
    if (current != nullptr) {
      raiseDiscrete(status, desiredLow, kAttrAODACRangeLow, {ao.unipolarLow}, __LINE__);
      return;
    }
    if (!firstSymmetric(requested, r)) return noReference();
    setCoerced(referenceValue, r, status);
    setCoerced(dacRangeHigh, r, status);
    setCoerced(dacRangeLow, -r, status);
    _bipolar = 1;
    return;
  }
  if (highSet) {
    const tSpan requested{ao.unipolarLow, desiredHigh};
    if (current != nullptr) {
      if (!holds({ao.unipolarLow, ao.unipolarHigh}, requested, 0.0)) {
        raiseDiscrete(status, desiredHigh, kAttrAODACRangeHigh, {current->high}, __LINE__);
        return;
      }
      setCoerced(referenceValue, references.front(), status);
      setCoerced(dacRangeHigh, current->high, status);
      _bipolar = 0;
      return;
    }
    if (!firstSymmetric(requested, r)) return noReference();
    setCoerced(referenceValue, r, status);
    setCoerced(dacRangeHigh, r, status);
    return;
  }
  if (lowSet) {
    if (unipolarLow) {
      _bipolar = 0;
      _rangeFromDACAttributes = 0;
      return;
    }
    if (!firstSymmetric({desiredLow, -desiredLow}, r)) return noReference();
    setCoerced(referenceValue, r, status);
    setCoerced(dacRangeHigh, r, status);
    setCoerced(dacRangeLow, -r, status);
    _bipolar = 1;
    return;
  }
  _rangeFromDACAttributes = 0;
}

void tAORefactorChannelExpert::verifyOutputRange(tStatus2& status) {
  if (status.isFatal()) return;
  deriveDACRangeFromAttributes(status);
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_device->ao;
  const std::vector<double> references = listOf(ao.referenceValueCount, ao.referenceValues);
  const std::vector<double> offsets = listOf(ao.offsetValueCount, ao.offsetValues);
  const nHolvar100::tAORangeBlock* current =
      ao.currentRange != nullptr && ao.currentRange->present != 0 ? ao.currentRange : nullptr;
  const bool audio = ao.audioRange != nullptr && ao.audioRange->present != 0 && _physicalChannelName.size() >= 8 &&
                     _physicalChannelName.substr(0, 8).compare(u"audioOut") == 0;
  const nHolvar100::tAORangeBlock* fixedRange = current != nullptr ? current : audio ? ao.audioRange : nullptr;

  // 2. The offset in force.
  const bool offsetSet = offsetValue.isUserSet();
  double offset = 0.0;
  if (offsetSet) {
    checkOffsetValue(offset, status);
    if (_offsetExternal == 0) _offsetCode = offsetValueCode(offset, status);
  }
  if (status.isFatal()) return;

  // 3. The output limits the request must keep to.
  tSpan limits = fixedRange != nullptr ? tSpan{fixedRange->low, fixedRange->high}
                                       : tSpan{ao.defaultOutputLow, ao.defaultOutputHigh};
  if (_referenceExternal == 1 || _offsetExternal == 1) limits = {ao.externalReferenceLow, ao.externalReferenceHigh};
  tRange allowed;
  allowed.low.setValue(limits.low);
  allowed.high.setValue(limits.high);
  verifyLimit(outputMaximum, allowed, kTolerance, status, kAttrAOOutputMinimum, 0);
  verifyLimit(outputMinimum, allowed, kTolerance, status, kAttrAOOutputMaximum, 0);
  if (status.isFatal()) return;

  const double desiredMinimum = outputMinimum.getDesiredValue();
  const double desiredMaximum = outputMaximum.getDesiredValue();
  const tSpan requested{desiredMinimum, desiredMaximum};
  const bool referenceSet = referenceValue.isUserSet();
  const bool highSet = dacRangeHigh.isUserSet();
  const bool lowSet = dacRangeLow.isUserSet();
  auto fixedLow = [&](double otherwise) { return fixedRange != nullptr ? fixedRange->low : otherwise; };
  auto fixedHigh = [&](double otherwise) { return fixedRange != nullptr ? fixedRange->high : otherwise; };
  auto setOffset = [&](double o) { setCoerced(offsetValue, o, status); };
  double lowOut = 0.0;
  double highOut = 0.0;

  // 4. Reference, offset and polarity.
  if (_rangeFromDACAttributes == 0 && offsetSet) {
    const double desiredOffset = offsetValue.getDesiredValue();
    const double lowBound = _bipolar == 0 ? offset + ao.unipolarLow : ao.relativeLow;
    const double highBound = current != nullptr ? current->high : ao.relativeHigh;
    if (!holds({lowBound, highBound}, {desiredMinimum - desiredOffset, desiredMaximum - desiredOffset})) {
      raiseConflict(status, ao.rangeErrorVariant != 0 ? kRangeOutsideDeviceBoundsVariant : kRangeOutsideDeviceBounds,
                    {{kAttrAOOutputMinimum, desiredMinimum},
                     {kAttrAOOutputMaximum, desiredMaximum},
                     {kAttrAOOffsetValue, desiredOffset}},
                    __LINE__);
      return;
    }
    bool chosen = false;
    if (ao.unipolarAllowed != 0 || _bipolar == 0) {
      for (double r : references) {
        if (holds({offset + ao.unipolarLow, offset + r}, requested)) {
          setCoerced(referenceValue, r, status);
          setCoerced(dacRangeHigh, r, status);
          setCoerced(dacRangeLow, ao.unipolarLow, status);
          _bipolar = 0;
          _referenceCode = referenceValueCode(r, status);
          chosen = true;
          break;
        }
      }
      if (!chosen && _bipolar == 0) {
        // No unipolar span holds it: the widest one, checked below.
        setCoerced(referenceValue, references.back(), status);
        setCoerced(dacRangeHigh, references.back(), status);
        setCoerced(dacRangeLow, ao.unipolarLow, status);
        chosen = true;
      }
    }
    if (!chosen) {
      for (double r : references) {
        if (holds({offset - r, offset + r}, requested)) {
          setCoerced(referenceValue, r, status);
          setCoerced(dacRangeHigh, r, status);
          setCoerced(dacRangeLow, -r, status);
          _bipolar = 1;
          _referenceCode = referenceValueCode(r, status);
          chosen = true;
          break;
        }
      }
      if (!chosen) {
        const double last = references.back();
        setCoerced(referenceValue, last, status);
        setCoerced(dacRangeLow, fixedLow(-last), status);
        setCoerced(dacRangeHigh, fixedHigh(last), status);
      }
    }
    lowOut = dacRangeLow.coerced() + offsetValue.coerced();
    highOut = dacRangeHigh.coerced() + offsetValue.coerced();
  } else if (_rangeFromDACAttributes == 0) {
    // The narrowest span that holds the request; the offset's first value only.
    double best = 4294967295.0;
    bool chosen = false;
    bool unipolar = false;
    double reference = 0.0;
    const double o = offsets.front();
    if (ao.unipolarAllowed != 0) {
      for (double r : references) {
        const double span = r - ao.unipolarLow;
        if (holds({o + ao.unipolarLow, o + r}, requested) && span < best) {
          best = span;
          chosen = unipolar = true;
          reference = r;
          break;
        }
      }
      if (!chosen && lowSet) {
        chosen = unipolar = true;
        reference = references.back();
      }
    }
    if (!lowSet) {
      for (double r : references) {
        if (holds({o - r, o + r}, requested) && 2.0 * r < best) {
          best = 2.0 * r;
          chosen = true;
          unipolar = false;
          reference = r;
        }
      }
    }
    if (!chosen) {
      // Only reached when the limits admit what no reference can hold.
      raiseDiscrete(status, referenceValue.getDesiredValue(), kAttrAOReferenceValue, references, __LINE__);
      return;
    }
    _bipolar = unipolar ? 0 : 1;
    setCoerced(dacRangeLow, fixedLow(unipolar ? ao.unipolarLow : -reference), status);
    setCoerced(referenceValue, reference, status);
    setCoerced(dacRangeHigh, fixedHigh(reference), status);
    setOffset(o);
    lowOut = offsetValue.coerced() + dacRangeLow.coerced();
    highOut = offsetValue.coerced() + dacRangeHigh.coerced();
  } else if (!offsetSet) {
    if (!lowSet && ao.unipolarAllowed == 0) {
      setCoerced(dacRangeLow, fixedLow(-referenceValue.coerced()), status);
      _bipolar = 1;
    }
    bool found = false;
    bool tryBipolar = true;
    double chosenOffset = 0.0;
    if ((!lowSet && ao.unipolarAllowed != 0) || _bipolar == 0) {
      tryBipolar = false;
      for (double o : offsets) {
        if (holds({o + ao.unipolarLow, o + dacRangeHigh.coerced()}, requested)) {
          setOffset(o);
          _bipolar = 0;
          setCoerced(dacRangeLow, fixedLow(ao.unipolarLow), status);
          found = true;
          chosenOffset = o;
          break;
        }
      }
      if (!found && _bipolar == 1) {
        setCoerced(dacRangeLow, fixedLow(-dacRangeHigh.coerced()), status);
        tryBipolar = true;
      }
    }
    if (!found && tryBipolar) {
      for (double o : offsets) {
        if (holds({o + dacRangeLow.coerced(), o + dacRangeHigh.coerced()}, requested)) {
          setOffset(o);
          found = true;
          chosenOffset = o;
          break;
        }
      }
    }
    if (!found) {
      setOffset(offsets.front());
      _offsetCode = offsetValueCode(offsets.front(), status);
    } else if (!approximatelyEqual(chosenOffset, 0.0)) {
      if (!referenceSet) {
        tConflictingAttributesStatusDescription description;
        description.addAttributeF64(kAttrAOOutputMinimum, desiredMinimum);
        description.addAttributeF64(kAttrAOOutputMaximum, desiredMaximum);
        if (highSet) description.addAttributeF64(kAttrAODACRangeHigh, dacRangeHigh.getDesiredValue());
        if (lowSet) description.addAttributeF64(kAttrAODACRangeLow, dacRangeLow.getDesiredValue());
        raiseStatus(status, kDACRangeNeedsOffset, kSource, __LINE__, &description);
      } else {
        raiseConflict(status, kRangeNeedsOffsetWithReference,
                      {{kAttrAOOutputMinimum, desiredMinimum},
                       {kAttrAOOutputMaximum, desiredMaximum},
                       {kAttrAOReferenceValue, referenceValue.getDesiredValue()}},
                      __LINE__);
      }
      return;
    }
    lowOut = offsetValue.coerced() + dacRangeLow.coerced();
    highOut = offsetValue.coerced() + dacRangeHigh.coerced();
  } else {
    const double reference = referenceValue.coerced();
    highOut = offset + reference;
    if (!lowSet) {
      if (ao.unipolarAllowed != 0 && holds({offset + ao.unipolarLow, offset + reference}, requested)) {
        setCoerced(dacRangeLow, ao.unipolarLow, status);
        _bipolar = 0;
      } else {
        setCoerced(dacRangeLow, -reference, status);
        _bipolar = 1;
      }
    }
    lowOut = _bipolar == 0 ? offset + ao.unipolarLow : offset - reference;
  }
  if (status.isFatal()) return;

  // 5. Select codes.
  if (_offsetExternal == 0) _offsetCode = offsetValueCode(offsetValue.coerced(), status);
  if (_referenceExternal == 0) _referenceCode = referenceValueCode(referenceValue.coerced(), status);
  if (status.isFatal()) return;

  // 6. Output limits: what the DAC really covers, within the channel's limits.
  double minimum = desiredMinimum;
  if (lowOut > desiredMinimum || lowOut < limits.low) minimum = lowOut >= limits.low ? lowOut : limits.low;
  double maximum = desiredMaximum;
  if (highOut < desiredMaximum || highOut > limits.high) maximum = highOut <= limits.high ? highOut : limits.high;
  setCoerced(outputMinimum, minimum, status);
  setCoerced(outputMaximum, maximum, status);
  if (status.isFatal()) return;

  // 7. Consistency.
  const double reference = referenceValue.coerced();
  const double offsetNow = offsetValue.coerced();
  const bool listed = ao.offsetSourceNames != nullptr;
  if (referenceSet && offsetSet && !(desiredMinimum < reference + offsetNow)) {
    raiseConflict(status, kMinimumNotBelowReferencePlusOffset,
                  {{kAttrAOOutputMinimum, desiredMinimum},
                   {kAttrAOOutputMaximum, desiredMaximum},
                   {kAttrAOReferenceValue, reference},
                   {kAttrAOOffsetValue, offsetNow}},
                  __LINE__);
    return;
  }
  if (referenceSet && !offsetSet && !(desiredMinimum < reference && desiredMaximum > -reference)) {
    if (!listed) {
      raiseConflict(status, kRangeOutsideReference,
                    {{kAttrAOOutputMinimum, desiredMinimum},
                     {kAttrAOOutputMaximum, desiredMaximum},
                     {kAttrAOReferenceValue, reference}},
                    __LINE__);
    } else {
      raiseConflict(status, kRangeNeedsOffsetWithReference,
                    {{kAttrAOOutputMinimum, desiredMinimum},
                     {kAttrAOOutputMaximum, desiredMaximum},
                     {kAttrAOReferenceValue, referenceValue.getDesiredValue()}},
                    __LINE__);
    }
    return;
  }
  const bool rangeSet = highSet || lowSet;
  if (rangeSet && offsetSet && !(desiredMinimum < reference + offsetNow && desiredMaximum > -(reference + offsetNow))) {
    raiseConflict(status, kRangeOutsideReferencePlusOffset,
                  {{kAttrAOOutputMinimum, desiredMinimum},
                   {kAttrAOOutputMaximum, desiredMaximum},
                   {kAttrAODACRangeLow, dacRangeLow.coerced()},
                   {kAttrAODACRangeHigh, dacRangeHigh.coerced()},
                   {kAttrAOOffsetValue, offsetNow}},
                  __LINE__);
    return;
  }
  if (rangeSet && !offsetSet && !(desiredMinimum < reference && desiredMaximum > -reference)) {
    tConflictingAttributesStatusDescription description;
    description.addAttributeF64(kAttrAOOutputMinimum, desiredMinimum);
    description.addAttributeF64(kAttrAOOutputMaximum, desiredMaximum);
    if (highSet) description.addAttributeF64(kAttrAODACRangeHigh, dacRangeHigh.getDesiredValue());
    if (lowSet) description.addAttributeF64(kAttrAODACRangeLow, dacRangeLow.getDesiredValue());
    raiseStatus(status, listed ? kDACRangeNeedsOffset : kDACRangeOutsideReference, kSource, __LINE__, &description);
    return;
  }
  if (outputMinimum.coerced() > outputMaximum.coerced()) {
    raiseConflict(status, kOutputMinimumAboveMaximum,
                  {{kAttrAOOutputMaximum, desiredMaximum},
                   {kAttrAOOutputMinimum, desiredMinimum},
                   {kAttrAOOffsetValue, offsetValue.getDesiredValue()}},
                  __LINE__);
    return;
  }

  // 8. What the scaling chain works from.
  if (fixedRange != nullptr) {
    _dacOutputRange.low.setValue(fixedRange->low);
    _dacOutputRange.high.setValue(fixedRange->high);
  } else {
    _dacOutputRange.low.setValue(offsetNow + dacRangeLow.coerced());
    _dacOutputRange.high.setValue(offsetNow + dacRangeHigh.coerced());
  }
  _outputLimits.low.setValue(outputMinimum.coerced());
  _outputLimits.high.setValue(outputMaximum.coerced());
}

}  // namespace nHoldex100
