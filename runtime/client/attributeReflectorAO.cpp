// The attribute reflector's analog-output answers.
#include "runtime/client/attributeReflectorQuery.h"
#include "runtime/core/intervalConstraints.h"

namespace nHolvar100::nAttributeReflector {

namespace {

constexpr std::uint32_t kLineAOChannelNotFound = 1932;

void appendList(tSafeVector<double>& list, std::uint32_t count, const double* values) {
  for (std::uint32_t i = 0; values != nullptr && i < count; ++i) list.push_back(values[i]);
}

bool isClocked(const tQuery& q) { return q.record.timebase != nullptr && q.record.ao->rateDivider != 0; }

tEntryList aoChannelsOf(const tDeviceDescription& record) {
  return record.channels != nullptr ? record.channels->aoChannels : nullptr;
}

void answerDataTransferMechanisms(tQuery& q) {
  const tDeviceDescription& r = q.record;
  tSafeVector<std::int32_t> codes;
  codes.push_back(kTransferMechanismProgrammedIO);
  if (r.ao->minimumDivisor != 0) {
    codes.push_back(kTransferMechanismInterrupts);
    if (q.familyCodeIs(kFamilyUSBDevice)) {
      codes.push_back(kTransferMechanismUSBBulk);
    } else if (r.family != nullptr && r.family->thirdWord != 0) {
      codes.push_back(kTransferMechanismDMA);
    }
  }
  q.answerList(codes);
}

void answerVoltageRanges(tQuery& q) {
  const tAODescription& ao = *q.record.ao;
  if (!someEntrySupports(aoChannelsOf(q.record), kUsageAOVoltage) || ao.referenceValueCount == 0 ||
      ao.referenceValues == nullptr) {
    return;
  }
  tSafeVector<double> doubles;
  for (std::uint32_t i = 0; ao.unipolarAllowed != 0 && i < ao.referenceValueCount; ++i) {
    doubles.push_back(0.0);
    doubles.push_back(ao.referenceValues[i]);
  }
  for (std::uint32_t i = 0; ao.bipolarFlag != 0 && i < ao.referenceValueCount; ++i) {
    doubles.push_back(-ao.referenceValues[i]);
    doubles.push_back(ao.referenceValues[i]);
  }
  q.answerList(doubles);
}

// Values and ranges of the outputs.
void answerOutputs(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tAODescription& ao = *r.ao;
  tSafeVector<std::int32_t> codes;
  tSafeVector<double> doubles;
  switch (q.id) {
    case kAttrAOWord3:
      return q.answerF64(static_cast<double>(ao.fifoSize));
    case kAttrAOResolution:
      return q.answerI32(static_cast<std::int32_t>(ao.resolutionBits));
    case kAttrAOSecondValueList:
      appendList(doubles, ao.offsetValueCount, ao.offsetValues);
      return q.answerList(doubles);
    case kAttrAORangeMaxima:
      appendList(doubles, ao.referenceValueCount, ao.referenceValues);
      return q.answerList(doubles);
    case kAttrAODeviceValue:
      if (r.deviceValues != nullptr && r.deviceValues->ao != nullptr && *r.deviceValues->ao != 0.0) {
        q.answerF64(*r.deviceValues->ao);
      }
      return;
    case kAttrAODataTransferMechanisms:
      return answerDataTransferMechanisms(q);
    case kAttrAOOutputMaximum:
      return q.answerF64(ao.bipolarFlag != 0 ? ao.relativeHigh : ao.unipolarAllowed != 0 ? ao.unipolarHigh : 0.0);
    case kAttrAOOutputMinimum:
      return q.answerF64(ao.bipolarFlag != 0 ? ao.relativeLow : ao.unipolarAllowed != 0 ? ao.unipolarLow : 0.0);
    case kAttrAOVoltageRanges:
      return answerVoltageRanges(q);
    case kAttrAOCurrentRanges:
      if (!someEntrySupports(aoChannelsOf(r), kUsageAOCurrent) || ao.currentRange == nullptr) return;
      doubles.push_back(ao.currentRange->low);
      doubles.push_back(ao.currentRange->high);
      return q.answerList(doubles);
    case kAttrAOChannelTerminalConfigurations:
      if (findPhysicalChannelEntry(aoChannelsOf(r), q.channelText(), q.status) == nullptr) {
        return q.raise(kDeviceAttributeNotSupported, kLineAOChannelNotFound);
      }
      codes.push_back(kTerminalConfigurationReferencedSingleEnded);
      return q.answerList(codes);
    default:
      return;
  }
}

// Clocks, rates, sample modes and triggers.
void answerTiming(tQuery& q) {
  const tAODescription& ao = *q.record.ao;
  const tTimebaseDescription* timebase = q.record.timebase;
  const bool clocked = isClocked(q);
  tSafeVector<std::int32_t> codes;
  switch (q.id) {
    case kAttrAOSampleTimingTypes:
      codes.push_back(kSampleTimingOnDemand);
      if (clocked) codes.push_back(kSampleTimingSampleClock);
      return q.answerList(codes);
    case kAttrAOClockRate:
      return q.answerF64(clocked ? timebase->masterFrequency / static_cast<double>(ao.rateDivider) : 0.0);
    case kAttrAOTriggerUsages:
      if (!q.busIs(kBusTagLCT) || !q.hasRouteRegistrar()) return;
      codes.push_back(kTriggerUsageStart);
      codes.push_back(kTriggerUsagePause);
      return q.answerList(codes);
    case kAttrAOSampleClockSupported:
      return q.answerU32(clocked ? 1 : 0);
    case kAttrAOMaximumRate:
      if (timebase != nullptr && ao.fastDivisor != 0) {
        return q.answerF64(timebase->masterFrequency / static_cast<double>(ao.fastDivisor));
      }
      if (clocked) q.answerF64(timebase->masterFrequency / static_cast<double>(ao.rateDivider));
      return;
    case kAttrAOMinimumRate:
      if (timebase != nullptr && ao.maximumDivisor != 0) {
        q.answerF64(smallestQuotient(q) / static_cast<double>(ao.maximumDivisor));
      }
      return;
    case kAttrAOSampleModes:
      if (!clocked) return;
      appendSampleModes(codes, ao.hardwareTimedFlag);
      return q.answerList(codes);
    default:
      return;
  }
}

}  // namespace

void answerAO(tQuery& q) {
  static constexpr tGroup kParts[] = {&answerOutputs, &answerTiming};
  answerByParts(q, kParts);
}

}  // namespace nHolvar100::nAttributeReflector
