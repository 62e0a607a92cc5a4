#include "runtime/client/attributeReflector.h"

#include <string>
#include <vector>

#include "nFerro100/deviceConfiguration.h"
#include "nFerro100/hwConfiguration.h"
#include "runtime/client/intervalOrdering.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/codePage.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/safeVector.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tAttributeReflector, "nHolvar100::tAttributeReflector");

namespace {

using nWenda100::tStatus2;
constexpr char kSource[] = "tAttributeReflector";

constexpr std::uint32_t kLineNotSupported = 267;
constexpr std::uint32_t kLineRangeDescriptionMissing = 1484;
constexpr std::uint32_t kLineNullInterval = 1627;
constexpr std::uint32_t kLineChannelNotFound = 1907;
constexpr std::uint32_t kLineAOChannelNotFound = 1932;
constexpr std::uint32_t kLinePortNotFound = 2034;
constexpr std::uint32_t kLinePortDirection = 2051;
constexpr std::uint32_t kLineNoPortForDirection = 2132;
constexpr std::uint32_t kLineLineCount = 2198;

constexpr std::uint32_t kUsageTypeDigitalInput = 1200010420u;
constexpr std::uint32_t kUsageTypeDigitalOutput = 1300010421u;

// One query: the record, where to write and whether a group took the ID.
struct tQuery {
  const tDeviceDescription& record;
  const nTrell100::tGUID& device;
  const nFerro100::tMHWConfiguration* configuration;
  std::uint32_t id;
  std::u16string_view channel;
  nDova100::iValue& out;
  tStatus2& status;
  bool answered = false;
  tCaseInsensitiveBasicString channelCopy;

  // The channel name, terminated, for the table searches; null (and
  // kOutOfMemory) when it cannot be copied.
  const char16_t* channelText() {
    if (channelCopy.size() != channel.size() && !channelCopy.assign(channel)) {
      storeStatus(status, kOutOfMemory);
      return nullptr;
    }
    return channelCopy.c_str();
  }

  void answer(const nDova100::tValue& value) {
    out.assign(value, status);
    answered = true;
  }
  void answerU32(std::uint32_t value) { answer(nDova100::tValue(value)); }
  void answerI32(std::int32_t value) { answer(nDova100::tValue(value)); }
  void answerF64(double value) { answer(nDova100::tValue(value)); }
  template <class T>
  void answerList(const tSafeVector<T>& list) {
    if (list.allocationFailed()) {
      storeStatus(status, kOutOfMemory);
      answered = true;
      return;
    }
    answer(nDova100::tValue(list.data(), list.size()));
  }
  // The ID is this group's, answered without a value.
  void claim() { answered = true; }
  void raise(std::int32_t code, std::uint32_t line) { raiseStatus(status, code, kSource, line); }

  bool busIs(const char (&tag)[5]) const { return tagEquals(record.busTag, tag); }
  bool familyCodeIs(std::uint32_t code) const { return record.family != nullptr && record.family->familyCode == code; }
  bool hasRouteRegistrar() const {
    return record.channels != nullptr && record.channels->routeRegistrarClass != nullptr &&
           record.channels->routeRegistrarClass[0] != '\0';
  }
};

bool listHas(const std::uint32_t* codes, std::uint32_t end, std::uint32_t code) {
  for (; codes != nullptr && *codes != end; ++codes) {
    if (*codes == code) return true;
  }
  return false;
}

bool someEntrySupports(tEntryList entries, std::uint32_t usage) {
  for (; entries != nullptr && *entries != nullptr; ++entries) {
    if (listHas((*entries)->usageCodes, kUsageCodeEnd, usage)) return true;
  }
  return false;
}

// The frequency divided by each divisor of the list, smallest quotient
// (the frequency itself when the list is empty or for " lct" devices).
double smallestQuotient(const tQuery& q) {
  const tTimebaseDescription& timebase = *q.record.timebase;
  double smallest = timebase.masterFrequency;
  if (q.busIs(" lct")) return smallest;
  for (const std::uint32_t* d = timebase.divisors; d != nullptr && *d != 0; ++d) {
    const double quotient = timebase.masterFrequency / static_cast<double>(*d);
    if (quotient < smallest) smallest = quotient;
  }
  return smallest;
}

const tAIDivisorSet* divisorSetOf(const tAIDescription& ai) {
  const tAIDivisorSet* set = ai.timing != nullptr ? ai.timing->divisorSet : nullptr;
  return set != nullptr && set->count > 0 && set->divisors != nullptr ? set : nullptr;
}

double firstSetRate(const tQuery& q, const tAIDivisorSet& set) {
  return q.record.timebase->masterFrequency / static_cast<double>(set.factor * set.divisors[0]);
}

void appendTimingKinds(tSafeVector<std::int32_t>& list, std::uint32_t hardwareTimed) {
  list.push_back(10178);
  list.push_back(10123);
  if (hardwareTimed != 0) list.push_back(12522);
}

// ---------------------------------------------------------------- lookups

// First AI list, internal list, then the second AI list.
const tPhysicalChannelEntry* findAIChannel(tQuery& q) {
  const tChannelDescription* channels = q.record.channels;
  const tPhysicalChannelEntry* entry = nullptr;
  if (channels != nullptr) {
    for (tEntryList list : {channels->aiChannels, channels->internalAIChannels, channels->secondAIChannels}) {
      entry = findPhysicalChannelEntry(list, q.channelText(), q.status);
      if (entry != nullptr) break;
    }
  }
  if (entry == nullptr && q.status.isNotFatal()) q.raise(kDeviceAttributeNotSupported, kLineChannelNotFound);
  return entry;
}

bool portFlagOf(const tDeviceDescription& record, const tPhysicalChannelEntry& entry) {
  const tDigitalDescription* digital = record.digital;
  const std::uint32_t port = entry.subdeviceNumber();
  return digital != nullptr && digital->ports != nullptr && port < digital->portCount && digital->ports[port].flag != 0;
}

const tPhysicalChannelEntry* findPort(const tDeviceDescription& record, const char16_t* name, std::uint32_t direction,
                                      tStatus2& status) {
  if (name == nullptr) return nullptr;
  const tPhysicalChannelEntry* entry =
      findPhysicalChannelEntry(record.channels != nullptr ? record.channels->digitalChannels : nullptr, name, status);
  if (entry == nullptr) {
    raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLinePortNotFound);
    return nullptr;
  }
  if (!listHas(entry->usageCodes, kUsageCodeEnd, direction)) {
    raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLinePortDirection);
    return nullptr;
  }
  return entry;
}

// Whether the named port supports direction; a name the table does not hold
// is expanded by the hardware configuration and its first channel tried.
bool portSupports(tQuery& q, std::uint32_t direction) {
  if (const tPhysicalChannelEntry* entry = findPort(q.record, q.channelText(), direction, q.status)) {
    return portFlagOf(q.record, *entry);
  }
  if (q.status.getCode() != kDeviceAttributeNotSupported) return false;
  tStatus2 separate;
  std::vector<std::u16string> expanded;
  nFerro100::tDeviceConfiguration(q.configuration).expandPortPhysicalChannel(q.device, q.channel, expanded, separate);
  if (separate.isFatal() || expanded.empty()) return false;
  const tPhysicalChannelEntry* entry = findPort(q.record, expanded.front().c_str(), direction, separate);
  if (entry == nullptr || separate.isFatal() || q.status.getCode() != kDeviceAttributeNotSupported) return false;
  q.status.clear();
  return portFlagOf(q.record, *entry);
}

// Some digital entry has the direction and a port with its flag set.
bool portDirectionSupported(tQuery& q, std::uint32_t direction) {
  tEntryList entries = q.record.channels != nullptr ? q.record.channels->digitalChannels : nullptr;
  bool listed = false;
  bool supported = false;
  for (; entries != nullptr && *entries != nullptr; ++entries) {
    if (!listHas((*entries)->usageCodes, kUsageCodeEnd, direction)) continue;
    listed = true;
    supported = supported || portFlagOf(q.record, **entries);
  }
  if (!listed) q.raise(kDeviceAttributeNotSupported, kLineNoPortForDirection);
  return supported;
}

void answerLineCount(tQuery& q, std::uint32_t usageType) {
  q.claim();
  const nFerro100::tDeviceConfiguration configuration(q.configuration);
  const std::uint32_t lines = configuration.getNumLinesInPort(q.device, q.channel, q.status);
  if (q.status.isFatal()) return;
  if (lines < 2) return q.raise(kDeviceAttributeNotSupported, kLineLineCount);
  const std::u16string deviceName = configuration.getDeviceName(q.device, q.status);
  const std::uint32_t identifier = configuration.getDeviceIdentifier(q.device, q.status);
  std::vector<std::u16string> channels;
  configuration.getFilteredDevicePhysicalChannelsFromUsageType(identifier, usageType, channels, q.status);
  if (q.status.isFatal()) return;
  tCaseInsensitiveBasicString wanted(std::u16string_view{deviceName});
  wanted.append(u"/");
  wanted.append(q.channel);
  if (wanted.allocationFailed()) return (void)storeStatus(q.status, kOutOfMemory);
  for (const auto& channel : channels) {
    if (wanted == std::u16string_view{channel}) return q.answerU32(lines);
  }
  q.raise(kDeviceAttributeNotSupported, kLineLineCount);
}

// ------------------------------------------------------------ range lists

// Runs the front end's rules for one channel and appends what they allow;
// with unique, an interval already in out is not added again.
void appendAllowedIntervals(const tIntervalConstraintDescription& constraints, const tPhysicalChannelEntry& entry,
                            std::uint32_t selector, std::uint32_t usage, bool unique,
                            tSafeVector<const tPhysicalInterval*>& out, tStatus2& status) {
  nHoltrim100::tAIFrontEndIntervalConstraintAlgorithm algorithm(&constraints, 4, entry.intervalConstraintKeys[0],
                                                                entry.intervalConstraintKeys[1], selector, usage,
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

void answerRangeList(tQuery& q, std::int16_t unit, std::uint32_t usage) {
  q.claim();
  const tIntervalConstraintDescription* constraints = constraintsOf(q.record);
  if (constraints == nullptr || constraints->candidates == nullptr || constraints->candidates[0] == nullptr) {
    return q.raise(kDeviceRecordMissing, kLineRangeDescriptionMissing);
  }
  tSafeVector<const tPhysicalInterval*> allowed;
  for (tEntryList e = q.record.channels->aiChannels; e != nullptr && *e != nullptr && q.status.isNotFatal(); ++e) {
    appendAllowedIntervals(*constraints, **e, 5, usage, true, allowed, q.status);
  }
  if (q.status.isFatal()) return;

  const tAIFrontEndDescription& frontEnd = frontEndOf(q.record);
  const double shunt = frontEnd.current != nullptr ? frontEnd.current->shuntResistance : 0.0;
  const bool convertVolts = q.busIs(" lct") && unit == nPhysicalUnits::kAmps && shunt != 0.0;
  tSafeVector<const tPhysicalInterval*> kept;
  for (const tPhysicalInterval* interval : allowed) {
    if (interval == nullptr || interval->low.unit == unit) {
      kept.push_back(interval);
    } else if (convertVolts && interval->low.unit == nPhysicalUnits::kVolts) {
      if (const tPhysicalInterval* current = currentRangeOf(*interval, shunt)) kept.push_back(current);
    }
  }
  if (kept.allocationFailed()) return (void)storeStatus(q.status, kOutOfMemory);

  std::int32_t order = 0;
  nIntervalOrdering::sortByRange(kept.data(), kept.size(), {0.0, 1e-15, unit}, order);
  if (order < 0) return (void)storeStatus(q.status, order);

  tSafeVector<double> ends;
  for (std::size_t i = kept.size(); i-- > 0;) {
    const tPhysicalInterval* interval = kept[i];
    if (interval == nullptr) return q.raise(kInvalidArgument, kLineNullInterval);
    double low = tPhysicalValue::toDouble(interval->low);
    double high = tPhysicalValue::toDouble(interval->high);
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
  q.answerList(ends);
}

// Upper (9022) or lower (9023) ends of the named channel's ranges.
void answerChannelRangeEnds(tQuery& q, bool upper) {
  const tPhysicalChannelEntry* entry = findAIChannel(q);
  if (entry == nullptr) return;
  const tIntervalConstraintDescription* constraints = constraintsOf(q.record);
  if (constraints == nullptr) return;
  const std::uint32_t selector = q.record.timing == nullptr ? 5 : (entry->intervalConstraintKeys[0] != 0 ? 2 : 0);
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

// 10697 (volt, reference: the second record) and 10699 (ampere, the first).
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

// ------------------------------------------------------------------ groups

bool isPFIProduct(const tDeviceDescription& record) {
  switch (record.productNumber) {
    case 29050:
    case 29142:
    case 29149:
    case 29051:
    case 29143:
    case 29144:
      return true;
    default:
      return false;
  }
}

void answerDirect(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tTimebaseDescription* timebase = r.timebase;
  switch (q.id) {
    case 9020:
      if (r.family != nullptr) q.answer(nDova100::tValue(r.family->attribute9020Value, q.status));
      return;
    case 10628:
      return q.answerU32(r.ai != nullptr && r.ai->rangePresence != nullptr ? 1 : 0);
    case 10629:
      if ((q.busIs(" lct") || q.busIs("ndaq")) && q.hasRouteRegistrar()) return q.answerU32(1);
      if (!q.busIs("udaq")) return q.answerU32(0);
      return q.answerU32(r.ai != nullptr && r.ai->aiFlags[0] != 0 ? 1 : 0);
    case 10739:
      if (timebase != nullptr) q.answerU32(timebase->timebaseCount);
      return;
    case 10740:
      if (timebase == nullptr || timebase->timebaseCount == 0) return;
      for (std::size_t i = 0; timebase->terminalNames != nullptr && timebase->divisors != nullptr &&
                              timebase->terminalNames[i] != nullptr && timebase->divisors[i] != 0;
           ++i) {
        if (std::u16string_view{timebase->terminalNames[i]} == u"MasterTimebase") {
          return q.answerF64(timebase->masterFrequency / static_cast<double>(timebase->divisors[i]));
        }
      }
      return;
    case 10741:
      if (timebase != nullptr) q.answerU32(timebase->secondRateFlag);
      return;
    case 10742:
      if (timebase != nullptr && timebase->secondRateFlag != 0) q.answerF64(timebase->secondFrequency);
      return;
    case 10743:
      if (timebase != nullptr) q.answerU32(0);
      return;
    default:
      return;
  }
}

bool isDirect(std::uint32_t id) { return id == 9020 || id == 10628 || id == 10629 || (id >= 10739 && id <= 10743); }

void answerClockRate(tQuery& q, bool convert) {
  const tAIDescription& ai = *q.record.ai;
  const tAIConverterDescription* converter = ai.converter;
  const tAIDivisorSet* set = divisorSetOf(ai);
  if (q.record.timebase != nullptr && set != nullptr) return q.answerF64(firstSetRate(q, *set));
  if (convert && ai.modeWord != nullptr && *ai.modeWord == 7) return q.answerF64(100.0);
  const std::uint32_t divisor =
      converter == nullptr ? 0 : (convert ? converter->convertDivisor : converter->sampleDivisor);
  if (q.record.timebase != nullptr && divisor != 0) {
    return q.answerF64(q.record.timebase->masterFrequency / static_cast<double>(divisor));
  }
  q.claim();
}

void answerSlowestClock(tQuery& q) {
  const tAIDescription& ai = *q.record.ai;
  const tAIDivisorSet* set = divisorSetOf(ai);
  // Without a timebase there is no clock to divide either.
  if (ai.timing == nullptr || q.record.timebase == nullptr) return q.claim();
  if (set != nullptr) {
    return q.answerF64(q.record.timebase->masterFrequency / static_cast<double>(set->factor) /
                       static_cast<double>(set->divisors[set->count - 1]));
  }
  const double smallest = smallestQuotient(q);
  double rate = smallest / static_cast<double>(ai.timing->divisor);
  const tADCDescription* adc = ai.converter != nullptr ? ai.converter->adc : nullptr;
  if (ai.converterCount > 1 && adc != nullptr) {
    const double converterRate = smallest / static_cast<double>(adc->attribute10638Word);
    if (converterRate > rate) rate = converterRate;
  }
  q.answerF64(rate);
}

void answerAI(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tAIDescription& ai = *r.ai;
  const tAIConverterDescription* converter = ai.converter;
  const tAIFrontEndDescription* frontEnd = converter != nullptr ? converter->frontEnd : nullptr;
  const tDeviceValuesDescription* values = r.deviceValues;
  tEntryList aiChannels = r.channels != nullptr ? r.channels->aiChannels : nullptr;
  tSafeVector<std::int32_t> codes;
  tSafeVector<double> doubles;
  switch (q.id) {
    case 9016:
      if (values == nullptr || values->ai == nullptr) return;
      for (const double* v = values->ai->values; v != nullptr && *v != 0.0; ++v) doubles.push_back(*v);
      return q.answerList(doubles);
    case 9017:
      if (ai.inputWord != nullptr) q.answerF64(static_cast<double>(*ai.inputWord));
      return;
    case 9018:
      return q.answerU32(isPFIProduct(r) || !tagEquals(r.driverTag, "  em") ? 1 : 0);
    case 9019: {
      static const char16_t* const kPFI0[] = {u"PFI0"};
      return q.answer(nDova100::tValue(kPFI0, isPFIProduct(r) ? 1 : 0));
    }
    case 9021: {
      double rate = 0.0;
      const tAIDivisorSet* set = divisorSetOf(ai);
      if (r.timebase != nullptr && set != nullptr) {
        rate = firstSetRate(q, *set);
      } else if (r.timebase != nullptr && converter != nullptr && converter->convertDivisor != 0) {
        rate = r.timebase->masterFrequency / static_cast<double>(converter->convertDivisor);
      }
      return q.answerF64(rate);
    }
    case 9022:
      return answerChannelRangeEnds(q, true);
    case 9023:
      return answerChannelRangeEnds(q, false);
    case 9025: {
      std::int32_t bits = 0;
      if (r.timebase != nullptr && converter != nullptr && converter->adc != nullptr) {
        bits = static_cast<std::int32_t>(converter->adc->attribute9025Word);
      }
      return q.answerI32(bits);
    }
    case 9026: {
      const tPhysicalChannelEntry* entry = findAIChannel(q);
      if (entry == nullptr) return;
      static constexpr std::int32_t kByCode[][2] = {{2, 10083}, {3, 10078}, {0, 10106}, {1, 12529}};
      for (const auto& c : kByCode) {
        if (listHas(entry->terminalConfigurations, kTerminalConfigurationEnd, static_cast<std::uint32_t>(c[0]))) {
          codes.push_back(c[1]);
        }
      }
      return q.answerList(codes);
    }
    case 9038:
      if (values != nullptr && values->ai != nullptr && values->ai->value != 0.0) q.answerF64(values->ai->value);
      return;
    case 9043:
      if (ai.capabilityFlags != nullptr) {
        if (ai.capabilityFlags[0] != 0) codes.push_back(q.familyCodeIs(kFamilyUSBDevice) ? 12590 : 10054);
        if (ai.capabilityFlags[1] != 0) codes.push_back(10204);
        if (ai.capabilityFlags[2] != 0) codes.push_back(10264);
      }
      return q.answerList(codes);
    case 9047: {
      std::uint32_t word = 0;
      if (frontEnd != nullptr && frontEnd->scanBlock != nullptr) word = frontEnd->scanBlock->scanListCapacity;
      return q.answerU32(word);
    }
    case 10630:
      if (q.busIs(" lct") || q.busIs("ndaq")) {
        if (ai.aiFlags[3] != 0) codes.push_back(12489);
        if (ai.aiFlags[2] != 0) codes.push_back(12490);
        if (ai.aiFlags[1] != 0) codes.push_back(12491);
        return q.answerList(codes);
      }
      if (!q.busIs("udaq") || ai.aiFlags[0] == 0) return;
      codes.push_back(12491);
      if (r.timing != nullptr) {
        codes.push_back(12489);
        codes.push_back(12490);
      }
      return q.answerList(codes);
    case 10636:
      return answerClockRate(q, true);
    case 10637:
      return answerClockRate(q, false);
    case 10638:
      return answerSlowestClock(q);
    case 10639:
      return q.answerU32(ai.converterCount > 1 ? 1 : 0);
    case 10640:
      if (someEntrySupports(aiChannels, 8)) answerRangeList(q, nPhysicalUnits::kVolts, 8);
      return;
    case 10641:
      if (someEntrySupports(aiChannels, 0)) answerRangeList(q, nPhysicalUnits::kAmps, 0);
      return;
    case 10773:
      if (someEntrySupports(aiChannels, 2) && frontEnd != nullptr && frontEnd->resistance != nullptr) {
        answerRangeList(q, nPhysicalUnits::kOhms, 2);
      }
      return;
    case 10774:
      if (someEntrySupports(aiChannels, 10)) answerRangeList(q, nPhysicalUnits::kVoltsPerVolt, 10);
      return;
    case 12240:
      if (someEntrySupports(aiChannels, 18)) answerRangeList(q, nPhysicalUnits::kVoltsPerVolt, 18);
      return;
    case 10644: {
      std::uint32_t bits = 0;
      for (tEntryList e = aiChannels; e != nullptr && *e != nullptr; ++e) bits |= (*e)->selector & 7u;
      if ((bits & 2u) != 0) codes.push_back(10045);
      if ((bits & 1u) != 0) codes.push_back(10050);
      if ((bits & 4u) != 0) codes.push_back(10066);
      return q.answerList(codes);
    }
    case 10645:
      if (frontEnd == nullptr || frontEnd->values == nullptr) return;
      for (std::uint32_t i = 0; i < frontEnd->valueCount; ++i) doubles.push_back(frontEnd->values[i]);
      return q.answerList(doubles);
    case 10697:
      return answerRangeRecords(q, nPhysicalUnits::kVolts);
    case 10699:
      return answerRangeRecords(q, nPhysicalUnits::kAmps);
    case 12248: {
      if (frontEnd == nullptr || frontEnd->names == nullptr) return;
      std::size_t count = 0;
      while (frontEnd->names[count] != nullptr) ++count;
      return q.answer(nDova100::tValue(frontEnd->names, count));
    }
    case 12252:
      if (ai.timing == nullptr) return;
      appendTimingKinds(codes, ai.hardwareTimedFlag);
      return q.answerList(codes);
    default:
      return;
  }
}

void appendList(tSafeVector<double>& list, std::uint32_t count, const double* values) {
  for (std::uint32_t i = 0; values != nullptr && i < count; ++i) list.push_back(values[i]);
}

void answerAO(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tAODescription& ao = *r.ao;
  const tTimebaseDescription* timebase = r.timebase;
  const bool clocked = timebase != nullptr && ao.clockDivisor != 0;
  tEntryList aoChannels = r.channels != nullptr ? r.channels->aoChannels : nullptr;
  tSafeVector<std::int32_t> codes;
  tSafeVector<double> doubles;
  switch (q.id) {
    case 9027:
      return q.answerF64(static_cast<double>(ao.word3));
    case 9028:
      codes.push_back(10390);
      if (clocked) codes.push_back(10388);
      return q.answerList(codes);
    case 9029:
      return q.answerF64(clocked ? timebase->masterFrequency / static_cast<double>(ao.clockDivisor) : 0.0);
    case 9030:
      return q.answerI32(static_cast<std::int32_t>(ao.resolution));
    case 9031:
      appendList(doubles, ao.secondListCount, ao.secondList);
      return q.answerList(doubles);
    case 9032:
      appendList(doubles, ao.firstListCount, ao.firstList);
      return q.answerList(doubles);
    case 9039:
      if (r.deviceValues != nullptr && r.deviceValues->ao != nullptr && *r.deviceValues->ao != 0.0) {
        q.answerF64(*r.deviceValues->ao);
      }
      return;
    case 9044:
      codes.push_back(10264);
      if (ao.capabilityWord != 0) {
        codes.push_back(10204);
        if (q.familyCodeIs(kFamilyUSBDevice)) {
          codes.push_back(12590);
        } else if (r.family != nullptr && r.family->thirdWord != 0) {
          codes.push_back(10054);
        }
      }
      return q.answerList(codes);
    case 9045:
      return q.answerF64(ao.bipolarFlag != 0 ? ao.bipolarMaximum : ao.unipolarFlag != 0 ? ao.unipolarMaximum : 0.0);
    case 9046:
      return q.answerF64(ao.bipolarFlag != 0 ? ao.bipolarMinimum : ao.unipolarFlag != 0 ? ao.unipolarMinimum : 0.0);
    case 10631:
      if (!q.busIs(" lct") || !q.hasRouteRegistrar()) return;
      codes.push_back(12491);
      codes.push_back(12489);
      return q.answerList(codes);
    case 10646:
      return q.answerU32(clocked ? 1 : 0);
    case 10647:
      if (timebase != nullptr && ao.fastDivisor != 0) {
        return q.answerF64(timebase->masterFrequency / static_cast<double>(ao.fastDivisor));
      }
      if (clocked) q.answerF64(timebase->masterFrequency / static_cast<double>(ao.clockDivisor));
      return;
    case 10648:
      if (timebase != nullptr && ao.slowDivisor != 0) {
        q.answerF64(smallestQuotient(q) / static_cast<double>(ao.slowDivisor));
      }
      return;
    case 10651:
      if (!someEntrySupports(aoChannels, 21) || ao.firstListCount == 0 || ao.firstList == nullptr) return;
      for (std::uint32_t i = 0; ao.unipolarFlag != 0 && i < ao.firstListCount; ++i) {
        doubles.push_back(0.0);
        doubles.push_back(ao.firstList[i]);
      }
      for (std::uint32_t i = 0; ao.bipolarFlag != 0 && i < ao.firstListCount; ++i) {
        doubles.push_back(-ao.firstList[i]);
        doubles.push_back(ao.firstList[i]);
      }
      return q.answerList(doubles);
    case 10652:
      if (!someEntrySupports(aoChannels, 20) || ao.current == nullptr) return;
      doubles.push_back(ao.current->minimum);
      doubles.push_back(ao.current->maximum);
      return q.answerList(doubles);
    case 10659:
      if (findPhysicalChannelEntry(aoChannels, q.channelText(), q.status) == nullptr) {
        return q.raise(kDeviceAttributeNotSupported, kLineAOChannelNotFound);
      }
      codes.push_back(10083);
      return q.answerList(codes);
    case 12253:
      if (!clocked) return;
      appendTimingKinds(codes, ao.hardwareTimedFlag);
      return q.answerList(codes);
    default:
      return;
  }
}

void answerDigital(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tDeviceValuesDigital* values = r.deviceValues != nullptr ? r.deviceValues->digital : nullptr;
  const tPortRateDescription* portRate = r.portRate;
  tSafeVector<std::int32_t> codes;
  switch (q.id) {
    case 9033:
      if (values != nullptr) q.answerU32(values->word1);
      return;
    case 9034:
      if (values != nullptr) q.answerU32(values->word2);
      return;
    case 9050:
      if (values != nullptr) q.answerU32(values->word3);
      return;
    case 9040:
      if (values != nullptr) q.answerF64(values->value1);
      return;
    case 9041:
      if (values != nullptr) q.answerF64(values->value2);
      return;
    case 10649:
      if (portDirectionSupported(q, kUsageDigitalInput) && portRate != nullptr) q.answerF64(portRate->inputRate);
      return;
    case 10650:
      if (portDirectionSupported(q, kUsageDigitalOutput) && portRate != nullptr) q.answerF64(portRate->outputRate);
      return;
    case 10660:
      return answerLineCount(q, kUsageTypeDigitalInput);
    case 10663:
      return answerLineCount(q, kUsageTypeDigitalOutput);
    case 10661:
    case 10664:
    case 10662: {
      const bool supported = portSupports(q, q.id == 10664 ? kUsageDigitalOutput : kUsageDigitalInput);
      if (q.status.isFatal()) return q.claim();
      return q.answerU32(supported && (q.id != 10662 || q.busIs(" lct")) ? 1 : 0);
    }
    case 12256:
    case 12257:
      if (!portSupports(q, q.id == 12257 ? kUsageDigitalOutput : kUsageDigitalInput) || q.status.isFatal()) return;
      appendTimingKinds(codes, portRate != nullptr ? portRate->flag : 0);
      return q.answerList(codes);
    case 12362:
    case 12363:
      return q.answerU32(0);
    default:
      return;
  }
}

void answerMiscellaneous(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const bool udaqCounter = q.busIs("udaq") && r.counter != nullptr;
  switch (q.id) {
    case 9042:
      if (r.deviceValues != nullptr && r.deviceValues->third != nullptr) q.answerF64(*r.deviceValues->third);
      return;
    case 9036:
    case 10655:
      if (!udaqCounter) return;
      q.answerU32(0);
      if (r.counter->counters != nullptr && r.counter->counters[0] != nullptr) {
        q.answerU32(r.counter->counters[0]->width);
      }
      return;
    case 10654:
    case 12123:
    case 12138:
      if (udaqCounter) q.answerU32(0);
      return;
    default:
      return;  // 9035, 9506, 10634, 10635, 10656 to 10658, 12254, 12255 are never answered
  }
}

}  // namespace

tAttributeReflector::~tAttributeReflector() {
  tStatus2 status;
  nFerro100::tMHWConfiguration::finalize(_configuration, status);
}

void tAttributeReflector::initialize(const char* hostName, nTrell100::tGUID device, const tDeviceDescription* record,
                                     nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // A second call replaces the first: its configuration is released.
  if (_configuration != nullptr) {
    tStatus2 released;
    nFerro100::tMHWConfiguration::finalize(_configuration, released);
    _configuration = nullptr;
    mergeStatus(status, released);
  }
  _record = record;
  std::u16string wideHostName;
  nQVGarrow_1_0::toWideString(hostName != nullptr ? hostName : "", wideHostName, status);
  if (status.isNotFatal()) _configuration = nFerro100::tMHWConfiguration::initialize(wideHostName.c_str(), 0, status);
  _device = device;
}

void tAttributeReflector::getDeviceAttribute(const std::uint32_t& attributeID, std::u16string_view channelName,
                                             nDova100::iValue& out, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_record == nullptr) {
    raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLineNotSupported);
    return;
  }
  tQuery q{*_record, _device, _configuration, attributeID, channelName, out, status, false, {}};
  if (isDirect(attributeID)) {
    answerDirect(q);
  } else {
    using tGroup = void (*)(tQuery&);
    const std::pair<bool, tGroup> groups[] = {{_record->ai != nullptr, &answerAI},
                                              {_record->ao != nullptr, &answerAO},
                                              {_record->digital != nullptr, &answerDigital},
                                              {true, &answerMiscellaneous}};
    for (const auto& [present, group] : groups) {
      if (q.answered || status.isFatal()) break;
      if (present) group(q);
    }
  }
  if (!q.answered && status.isNotFatal()) raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLineNotSupported);
}

}  // namespace nHolvar100
