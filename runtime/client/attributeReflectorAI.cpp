// The attribute reflector's analog-input answers (the range lists are in
// attributeReflectorRanges.cpp).
#include <cstddef>

#include "runtime/client/attributeReflectorQuery.h"
#include "runtime/core/intervalConstraints.h"

namespace nHolvar100::nAttributeReflector {

namespace {

constexpr std::uint32_t kLineChannelNotFound = 1907;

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

const tAIDivisorSet* divisorSetOf(const tAIDescription& ai) {
  const tAIDivisorSet* set = ai.timing != nullptr ? ai.timing->divisorSet : nullptr;
  return set != nullptr && set->count > 0 && set->divisors != nullptr ? set : nullptr;
}

double firstSetRate(const tQuery& q, const tAIDivisorSet& set) {
  return q.record.timebase->masterFrequency / static_cast<double>(set.factor * set.divisors[0]);
}

const tAIFrontEndDescription* frontEndOf(const tAIDescription& ai) {
  return ai.converter != nullptr ? ai.converter->frontEnd : nullptr;
}

// The fastest convert (convert) or sample clock, from the divisor set, the
// mode word or the converter's divisor.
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

void answerMaximumRate(tQuery& q) {
  const tAIDescription& ai = *q.record.ai;
  const tTimebaseDescription* timebase = q.record.timebase;
  double rate = 0.0;
  const tAIDivisorSet* set = divisorSetOf(ai);
  if (timebase != nullptr && set != nullptr) {
    rate = firstSetRate(q, *set);
  } else if (timebase != nullptr && ai.converter != nullptr && ai.converter->convertDivisor != 0) {
    rate = timebase->masterFrequency / static_cast<double>(ai.converter->convertDivisor);
  }
  q.answerF64(rate);
}

void answerRates(tQuery& q) {
  const tAIDescription& ai = *q.record.ai;
  tSafeVector<std::int32_t> codes;
  switch (q.id) {
    case kAttrAIMaximumRate:
      return answerMaximumRate(q);
    case kAttrAIMaximumConvertRate:
      return answerClockRate(q, true);
    case kAttrAIMaximumSampleRate:
      return answerClockRate(q, false);
    case kAttrAIMinimumRate:
      return answerSlowestClock(q);
    case kAttrAISampleModes:
      if (ai.timing == nullptr) return;
      appendSampleModes(codes, ai.hardwareTimedFlag);
      return q.answerList(codes);
    default:
      return;
  }
}

// Words and lists the AI description and its parts hold as they are.
void answerDescriptionValues(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tAIDescription& ai = *r.ai;
  const tAIFrontEndDescription* frontEnd = frontEndOf(ai);
  const tDeviceValuesDescription* values = r.deviceValues;
  tSafeVector<double> doubles;
  switch (q.id) {
    case kAttrAIDeviceValueList:
      if (values == nullptr || values->ai == nullptr) return;
      for (const double* v = values->ai->values; v != nullptr && *v != 0.0; ++v) doubles.push_back(*v);
      return q.answerList(doubles);
    case kAttrAIDeviceValue:
      if (values != nullptr && values->ai != nullptr && values->ai->value != 0.0) q.answerF64(values->ai->value);
      return;
    case kAttrAIFIFOSize:
      if (ai.inputWord != nullptr) q.answerF64(static_cast<double>(*ai.inputWord));
      return;
    case kAttrAIResolution: {
      std::int32_t bits = 0;
      if (r.timebase != nullptr && ai.converter != nullptr && ai.converter->adc != nullptr) {
        bits = static_cast<std::int32_t>(ai.converter->adc->attribute9025Word);
      }
      return q.answerI32(bits);
    }
    case kAttrAIScanListCapacity: {
      std::uint32_t word = 0;
      if (frontEnd != nullptr && frontEnd->scanBlock != nullptr) word = frontEnd->scanBlock->scanListCapacity;
      return q.answerU32(word);
    }
    case kAttrAIMultipleConverters:
      return q.answerU32(ai.converterCount > 1 ? 1 : 0);
    case kAttrAILowpassCutoffFrequencies:
      if (frontEnd == nullptr || frontEnd->values == nullptr) return;
      for (std::uint32_t i = 0; i < frontEnd->valueCount; ++i) doubles.push_back(frontEnd->values[i]);
      return q.answerList(doubles);
    case kAttrAIFrontEndNames: {
      if (frontEnd == nullptr || frontEnd->names == nullptr) return;
      std::size_t count = 0;
      while (frontEnd->names[count] != nullptr) ++count;
      return q.answer(nDova100::tValue(frontEnd->names, count));
    }
    default:
      return;
  }
}

void answerTerminalConfigurations(tQuery& q) {
  const tPhysicalChannelEntry* entry = findAIChannel(q);
  if (entry == nullptr) return;
  static constexpr struct {
    std::uint32_t code;
    std::int32_t configuration;
  } kByCode[] = {{kTerminalCodeReferencedSingleEnded, kTerminalConfigurationReferencedSingleEnded},
                 {kTerminalCodeNonReferencedSingleEnded, kTerminalConfigurationNonReferencedSingleEnded},
                 {kTerminalCodeDifferential, kTerminalConfigurationDifferential},
                 {kTerminalCodePseudoDifferential, kTerminalConfigurationPseudoDifferential}};
  tSafeVector<std::int32_t> codes;
  for (const auto& c : kByCode) {
    if (listHas(entry->terminalConfigurations, kTerminalConfigurationEnd, c.code)) codes.push_back(c.configuration);
  }
  q.answerList(codes);
}

void answerTriggerUsages(tQuery& q) {
  const tAIDescription& ai = *q.record.ai;
  tSafeVector<std::int32_t> codes;
  if (q.busIs(kBusTagLCT) || q.busIs(kBusTagNDAQ)) {
    if (ai.aiFlags[3] != 0) codes.push_back(kTriggerUsagePause);
    if (ai.aiFlags[2] != 0) codes.push_back(kTriggerUsageReference);
    if (ai.aiFlags[1] != 0) codes.push_back(kTriggerUsageStart);
    return q.answerList(codes);
  }
  if (!q.busIs(kBusTagUDAQ) || ai.aiFlags[0] == 0) return;
  codes.push_back(kTriggerUsageStart);
  if (q.record.timing != nullptr) {
    codes.push_back(kTriggerUsagePause);
    codes.push_back(kTriggerUsageReference);
  }
  q.answerList(codes);
}

// Host codes and texts the record's flags and lists stand for.
void answerCodes(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tAIDescription& ai = *r.ai;
  tSafeVector<std::int32_t> codes;
  switch (q.id) {
    case kAttrAIPFISupported:
      return q.answerU32(isPFIProduct(r) || !tagEquals(r.driverTag, kDriverTagEM) ? 1 : 0);
    case kAttrAIPFITerminals: {
      static const char16_t* const kPFI0[] = {u"PFI0"};
      return q.answer(nDova100::tValue(kPFI0, isPFIProduct(r) ? 1 : 0));
    }
    case kAttrAIChannelTerminalConfigurations:
      return answerTerminalConfigurations(q);
    case kAttrAIDataTransferMechanisms:
      if (ai.capabilityFlags != nullptr) {
        if (ai.capabilityFlags[0] != 0) {
          codes.push_back(q.familyCodeIs(kFamilyUSBDevice) ? kTransferMechanismUSBBulk : kTransferMechanismDMA);
        }
        if (ai.capabilityFlags[1] != 0) codes.push_back(kTransferMechanismInterrupts);
        if (ai.capabilityFlags[2] != 0) codes.push_back(kTransferMechanismProgrammedIO);
      }
      return q.answerList(codes);
    case kAttrAITriggerUsages:
      return answerTriggerUsages(q);
    case kAttrAICouplings: {
      std::uint32_t bits = 0;
      tEntryList entries = r.channels != nullptr ? r.channels->aiChannels : nullptr;
      for (; entries != nullptr && *entries != nullptr; ++entries) bits |= (*entries)->selector & 7u;
      if ((bits & 2u) != 0) codes.push_back(kCouplingAC);
      if ((bits & 1u) != 0) codes.push_back(kCouplingDC);
      if ((bits & 4u) != 0) codes.push_back(kCouplingGround);
      return q.answerList(codes);
    }
    default:
      return;
  }
}

}  // namespace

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

void answerAI(tQuery& q) {
  static constexpr tGroup kParts[] = {&answerDescriptionValues, &answerCodes, &answerRates, &answerAIRanges};
  answerByParts(q, kParts);
}

}  // namespace nHolvar100::nAttributeReflector
