// The attribute reflector's AI range lists: what the front end's interval
// rules allow over the channels, and the range records.
#include <cstddef>

#include "runtime/client/attributeReflectorQuery.h"
#include "runtime/client/intervalOrdering.h"
#include "runtime/core/intervalConstraints.h"

namespace nHolvar100::nAttributeReflector {

namespace {

constexpr std::uint32_t kLineRangeDescriptionMissing = 1484;
constexpr std::uint32_t kLineNullInterval = 1627;

// Selector and mode the front end's rules are run with.
constexpr std::uint32_t kAllChannelsSelector = 5;
constexpr std::uint32_t kRangeMode = 4;

// Runs the front end's rules for one channel and appends what they allow;
// with unique, an interval already in out is not added again.
void appendAllowedIntervals(const tIntervalConstraintDescription& constraints, const tPhysicalChannelEntry& entry,
                            std::uint32_t selector, std::uint32_t usage, bool unique,
                            tSafeVector<const tPhysicalInterval*>& out, tStatus2& status) {
  nHoltrim100::tAIFrontEndIntervalConstraintAlgorithm algorithm(
      &constraints, kRangeMode, entry.intervalConstraintKeys[0], entry.intervalConstraintKeys[1], selector, usage,
      kExternalChannelToken);
  algorithm.run(status);
  if (status.isFatal()) return;
  for (const tPhysicalInterval* interval : algorithm.candidates()) {
    bool seen = false;
    for (std::size_t i = 0; unique && !seen && i < out.size(); ++i) seen = out[i] == interval;
    if (!seen) out.push_back(interval);
  }
  if (out.allocationFailed()) storeStatus(status, kOutOfMemory);
}

const tIntervalConstraintDescription* constraintsOf(const tDeviceDescription& record) {
  const tAIConverterDescription* converter = record.ai != nullptr ? record.ai->converter : nullptr;
  const tAIFrontEndDescription* frontEnd = converter != nullptr ? converter->frontEnd : nullptr;
  return frontEnd != nullptr ? frontEnd->intervalConstraints : nullptr;
}

const tAIFrontEndDescription& frontEndOf(const tDeviceDescription& record) { return *record.ai->converter->frontEnd; }

void clamp(double& value, double minimum, double maximum) {
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
}

// The current range that a volt interval over the shunt stands for, if any.
const tPhysicalInterval* currentRangeOf(const tPhysicalInterval& volts, double shunt) {
  static constexpr tPhysicalInterval kRanges[] = {
      {{-1, 0, nPhysicalUnits::kAmps}, {1, 0, nPhysicalUnits::kAmps}},
      {{-25, -3, nPhysicalUnits::kAmps}, {25, -3, nPhysicalUnits::kAmps}},
      {{-20, -3, nPhysicalUnits::kAmps}, {20, -3, nPhysicalUnits::kAmps}},
  };
  static constexpr double kEnds[][2] = {{-1.0, 1.0}, {-0.025, 0.025}, {-0.020, 0.020}};
  const double low = tPhysicalValue::toDouble(volts.low) / shunt;
  const double high = tPhysicalValue::toDouble(volts.high) / shunt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (low == kEnds[i][0] && high == kEnds[i][1]) return &kRanges[i];
  }
  return nullptr;
}

// The intervals of the unit; on " lct" devices volt intervals over the shunt
// become current ranges.
void keepIntervalsOfUnit(const tQuery& q, const tSafeVector<const tPhysicalInterval*>& allowed, std::int16_t unit,
                         tSafeVector<const tPhysicalInterval*>& kept) {
  const tAIFrontEndDescription& frontEnd = frontEndOf(q.record);
  const double shunt = frontEnd.current != nullptr ? frontEnd.current->shuntResistance : 0.0;
  const bool convertVolts = q.busIs(kBusTagLCT) && unit == nPhysicalUnits::kAmps && shunt != 0.0;
  for (const tPhysicalInterval* interval : allowed) {
    if (interval == nullptr || interval->low.unit == unit) {
      kept.push_back(interval);
    } else if (convertVolts && interval->low.unit == nPhysicalUnits::kVolts) {
      if (const tPhysicalInterval* current = currentRangeOf(*interval, shunt)) kept.push_back(current);
    }
  }
}

// Both ends of the interval, clamped to what the front end takes in the unit.
void appendClampedEnds(const tAIFrontEndDescription& frontEnd, const tPhysicalInterval& interval, std::int16_t unit,
                       tSafeVector<double>& ends) {
  double low = tPhysicalValue::toDouble(interval.low);
  double high = tPhysicalValue::toDouble(interval.high);
  if (unit == nPhysicalUnits::kVolts) {
    clamp(low, frontEnd.voltageMinimum, frontEnd.voltageMaximum);
    clamp(high, frontEnd.voltageMinimum, frontEnd.voltageMaximum);
  } else if (unit == nPhysicalUnits::kAmps && frontEnd.current != nullptr) {
    clamp(low, frontEnd.current->minimum, frontEnd.current->maximum);
    clamp(high, frontEnd.current->minimum, frontEnd.current->maximum);
  } else if (unit == nPhysicalUnits::kOhms && frontEnd.resistance != nullptr) {
    clamp(low, frontEnd.resistance->minimum, frontEnd.resistance->maximum);
    clamp(high, frontEnd.resistance->minimum, frontEnd.resistance->maximum);
  }
  ends.push_back(low);
  ends.push_back(high);
}

void answerRangeList(tQuery& q, std::int16_t unit, std::uint32_t usage) {
  q.claim();
  const tIntervalConstraintDescription* constraints = constraintsOf(q.record);
  if (constraints == nullptr || constraints->candidates == nullptr || constraints->candidates[0] == nullptr) {
    return q.raise(kDeviceRecordMissing, kLineRangeDescriptionMissing);
  }
  tSafeVector<const tPhysicalInterval*> allowed;
  for (tEntryList e = q.record.channels->aiChannels; e != nullptr && *e != nullptr && q.status.isNotFatal(); ++e) {
    appendAllowedIntervals(*constraints, **e, kAllChannelsSelector, usage, true, allowed, q.status);
  }
  if (q.status.isFatal()) return;

  tSafeVector<const tPhysicalInterval*> kept;
  keepIntervalsOfUnit(q, allowed, unit, kept);
  if (kept.allocationFailed()) return (void)storeStatus(q.status, kOutOfMemory);

  std::int32_t order = 0;
  nIntervalOrdering::sortByRange(kept.data(), kept.size(), {0.0, 1e-15, unit}, order);
  if (order < 0) return (void)storeStatus(q.status, order);

  const tAIFrontEndDescription& frontEnd = frontEndOf(q.record);
  tSafeVector<double> ends;
  for (std::size_t i = kept.size(); i-- > 0;) {
    if (kept[i] == nullptr) return q.raise(kInvalidArgument, kLineNullInterval);
    appendClampedEnds(frontEnd, *kept[i], unit, ends);
  }
  q.answerList(ends);
}

// Upper or lower ends of the named channel's ranges.
void answerChannelRangeEnds(tQuery& q, bool upper) {
  const tPhysicalChannelEntry* entry = findAIChannel(q);
  if (entry == nullptr) return;
  const tIntervalConstraintDescription* constraints = constraintsOf(q.record);
  if (constraints == nullptr) return;
  const std::uint32_t selector =
      q.record.timing == nullptr ? kAllChannelsSelector : (entry->intervalConstraintKeys[0] != 0 ? 2 : 0);
  tSafeVector<const tPhysicalInterval*> allowed;
  appendAllowedIntervals(*constraints, *entry, selector, kUsageCodeEnd, false, allowed, q.status);
  if (q.status.isFatal()) return q.claim();
  tSafeVector<double> ends;
  for (const tPhysicalInterval* interval : allowed) {
    ends.push_back(tPhysicalValue::toDouble(upper ? interval->high : interval->low));
  }
  q.answerList(ends);
}

bool recordIsZeroVolts(const tAIRangeRecord& record) {
  if (record.kind != 0 || record.value.unit != nPhysicalUnits::kVolts) return false;
  tPhysicalValue value = record.value;
  tPhysicalValue zero{0, 0, nPhysicalUnits::kVolts};
  std::int32_t alignment = 0;
  tPhysicalValue::alignPrefixes(value, zero, alignment);
  return alignment >= 0 && value.mantissa == zero.mantissa;
}

// Volt (reference: the second record) or ampere (the first) range records.
void answerRangeRecords(tQuery& q, std::int16_t unit) {
  const tAIConverterDescription* converter = q.record.ai->converter;
  const tAIRangeRecordBlock* block =
      converter != nullptr && converter->frontEnd != nullptr ? converter->frontEnd->rangeRecords : nullptr;
  if (block == nullptr) return;
  const tAIRangeRecord* reference = unit == nPhysicalUnits::kVolts ? block->second : block->first;
  if (reference != nullptr && recordIsZeroVolts(*reference)) return;
  tSafeVector<double> values;
  for (const tAIRangeRecord* const* r = block->records; r != nullptr && *r != nullptr; ++r) {
    if ((*r)->kind == 1 && (*r)->value.unit == unit) values.push_back(tPhysicalValue::toDouble((*r)->value));
    if ((*r)->kind == 3) values.push_back(0.0);
  }
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double moving = values[i];
    std::size_t j = i;
    for (; j > 0 && moving < values[j - 1]; --j) values[j] = values[j - 1];
    values[j] = moving;
  }
  q.answerList(values);
}

// A range list when some AI channel supports the usage.
void answerIfSupported(tQuery& q, std::int16_t unit, std::uint32_t usage) {
  const tEntryList aiChannels = q.record.channels != nullptr ? q.record.channels->aiChannels : nullptr;
  if (someEntrySupports(aiChannels, usage)) answerRangeList(q, unit, usage);
}

}  // namespace

void answerAIRanges(tQuery& q) {
  const tAIConverterDescription* converter = q.record.ai->converter;
  const tAIFrontEndDescription* frontEnd = converter != nullptr ? converter->frontEnd : nullptr;
  switch (q.id) {
    case kAttrAIChannelRangeHighs:
      return answerChannelRangeEnds(q, true);
    case kAttrAIChannelRangeLows:
      return answerChannelRangeEnds(q, false);
    case kAttrAIVoltageRanges:
      return answerIfSupported(q, nPhysicalUnits::kVolts, kUsageAIVoltage);
    case kAttrAICurrentRanges:
      return answerIfSupported(q, nPhysicalUnits::kAmps, kUsageAICurrent);
    case kAttrAIResistanceRanges:
      if (frontEnd != nullptr && frontEnd->resistance != nullptr) {
        answerIfSupported(q, nPhysicalUnits::kOhms, kUsageAIResistance);
      }
      return;
    case kAttrAIVoltageRatioRanges:
      return answerIfSupported(q, nPhysicalUnits::kVoltsPerVolt, kUsageAIVoltageRatio);
    case kAttrAIBridgeRanges:
      return answerIfSupported(q, nPhysicalUnits::kVoltsPerVolt, kUsageAIBridge);
    case kAttrAIVoltageRangeRecords:
      return answerRangeRecords(q, nPhysicalUnits::kVolts);
    case kAttrAICurrentRangeRecords:
      return answerRangeRecords(q, nPhysicalUnits::kAmps);
    default:
      return;
  }
}

}  // namespace nHolvar100::nAttributeReflector
