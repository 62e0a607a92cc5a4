#pragma once
// Settings records of an analog-input acquisition: subsystem, device FIFO, ADC, scanning front end and
// timing controller. Writers set the public fields directly.

#include <cstdint>

#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"
#include "runtime/settings/settingsFrame.h"

namespace nHolvar100 {

class tAISubsystemSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAISubsystemSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.i32(r.field1);
    s.identifier(r.identifier);
    s.u32(r.field2);
  }

  std::int32_t field1 = -1;
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field2 = 1;
};

class tAIDeviceFIFOSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAIDeviceFIFOSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.i32(r.field1);
    s.i32(r.field2);
    s.u32(r.field3);
    s.u32(r.field4);
    s.u32(r.field5);
    s.u32(r.field6);
    s.identifier(r.identifier);
  }

  std::int32_t field1 = 0;
  std::int32_t field2 = 0;
  std::uint32_t field3 = 1;
  std::uint32_t field4 = 0;
  std::uint32_t field5 = 0;
  std::uint32_t field6 = 0xFFFFFFFFu;
  nPavo100::tGeneralIdentifier identifier;
};

class tAI_ADCSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAI_ADCSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.identifier(r.identifier);
    s.u32(r.field1);
  }

  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field1 = 0xFFFFFFFFu;
};

// One scan-list entry of the scanning front end.
struct tAIFrontEndChannelRecord {
  struct tValueBlock {
    std::int32_t word = 0;
    tPhysicalValue value{0, 0, nPhysicalUnits::kVolts};
  };

  // Values a channel record takes in a stream at the least (its words
  // sequence empty), for bounding a count read from a stream.
  static constexpr std::uint32_t kMinimumStreamValues = 27;

  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.lastEntry);
    s.u32(r.field2);
    s.u32(r.field3);
    s.physicalInterval(r.range);
    s.i32(r.field5);
    s.i32(r.field6);
    s.i32(r.field7);
    s.u32(r.field8);
    s.u32(r.field9);
    s.u32(r.field10);
    s.u32(r.field11);
    s.i32(r.field12);
    s.u32(r.field13);
    s.u32(r.field14);
    s.u32(r.field15);
    s.i32(r.valueBlock.word);
    s.physicalValue(r.valueBlock.value);
    s.i32(r.field17);
    s.i32(r.field18);
    s.sequence(r.words, 1, [](auto& stream, auto& word) { stream.u32(word); });
  }

  std::uint32_t lastEntry = 0;
  std::uint32_t field2 = 0;
  std::uint32_t field3 = 0;
  tPhysicalInterval range{{-10, 0, nPhysicalUnits::kVolts}, {10, 0, nPhysicalUnits::kVolts}};
  std::int32_t field5 = 0;
  std::int32_t field6 = 257;
  std::int32_t field7 = 0;
  std::uint32_t field8 = 0;
  std::uint32_t field9 = 0;
  std::uint32_t field10 = 0;
  std::uint32_t field11 = 0;
  std::int32_t field12 = 4;
  std::uint32_t field13 = 0;
  std::uint32_t field14 = 0;
  std::uint32_t field15 = 0;
  tValueBlock valueBlock;
  std::int32_t field17 = 42;
  std::int32_t field18 = 0;
  tSafeVector<std::uint32_t> words;
};

class tAIScanningFrontEndSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAIScanningFrontEndSettings, nPavo100::tPrimitiveSettings);
  bool contentsAllocationFailed() const noexcept;
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.sequence(r.channels, tAIFrontEndChannelRecord::kMinimumStreamValues,
               [](auto& stream, auto& channel) { tAIFrontEndChannelRecord::streamFields(stream, channel); });
    s.i32(r.adcTimingModeIndex);
    s.u32(r.intervalNs);
    s.u32(r.field4);
    s.u32(r.field5);
    s.allocationCheck(r.allocationFailed());
    s.identifier(r.identifier);
    s.u32(r.field6);
    s.u32(r.field7);
    s.u32(r.field8);
    s.u32(r.field9);
    s.u32(r.field10);
  }

  tSafeVector<tAIFrontEndChannelRecord> channels;
  std::int32_t adcTimingModeIndex = 0;
  std::uint32_t intervalNs = 0;
  std::uint32_t field4 = 0;
  std::uint32_t field5 = 0;
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field6 = 0;
  std::uint32_t field7 = 1;
  std::uint32_t field8 = 0xFFFFFFFFu;
  std::uint32_t field9 = 0xFFFFFFFFu;
  std::uint32_t field10 = 0xFFFFFFFFu;
};

class tAITimingControllerSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAITimingControllerSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u64(r.ownerProcessID);
    s.i32(r.timingMode);
    s.u32(r.onDemand);
    s.u32(r.finiteReserved);
    s.i32(r.field5);
    s.i32(r.signalKind);
    s.u32(r.convertDelayTicks);
    s.u32(r.convertDivisor);
    s.u32(r.convertPeriodMicroseconds);
    s.u32(r.hasConvertClock);
    s.u32(r.startTriggerDelayTicks);
    s.u32(r.sampleClockDivisor);
    s.u32(r.field13);
    s.i32(r.repeated);
    s.u32(r.repeatCount);
    s.u32(r.sampleClockDivisorIndex);
    s.u32(r.timeoutCode);
    s.i32(r.sampleQuantityKind);
    s.u32(r.preTriggerSamples);
    s.u32(r.postTriggerSamples);
    s.u32(r.startTriggerTerminal);
    s.u32(r.referenceTriggerTerminal);
    s.u32(r.field23);
    s.u16(r.field24);
    s.u32(r.networkCarrier);
    for (auto& word : r.timingWords) s.i32(word);
    s.identifier(r.identifier);
    s.u32(r.signalParameter);
    s.u32(r.field28);
    s.u32(r.field29);
    s.u32(r.field30);
    s.u32(r.field31);
  }

  std::uint64_t ownerProcessID = 0;
  std::int32_t timingMode = 0;
  std::uint32_t onDemand = 0;
  std::uint32_t finiteReserved = 0;
  std::int32_t field5 = 0;
  std::int32_t signalKind = 0;
  std::uint32_t convertDelayTicks = 0;
  std::uint32_t convertDivisor = 0;
  std::uint32_t convertPeriodMicroseconds = 0;
  std::uint32_t hasConvertClock = 1;
  std::uint32_t startTriggerDelayTicks = 0;
  std::uint32_t sampleClockDivisor = 0;
  std::uint32_t field13 = 0;
  std::int32_t repeated = 0;
  std::uint32_t repeatCount = 1;
  std::uint32_t sampleClockDivisorIndex = 0;
  std::uint32_t timeoutCode = 0;
  std::int32_t sampleQuantityKind = 1;
  std::uint32_t preTriggerSamples = 0;
  std::uint32_t postTriggerSamples = 0;
  // Written only by the C8051 expert: 1 "PFI0", 2 "_PFI1".
  std::uint32_t startTriggerTerminal = 0;
  std::uint32_t referenceTriggerTerminal = 0;
  std::uint32_t field23 = 0;
  std::uint16_t field24 = 0;
  std::uint32_t networkCarrier = 0;
  std::int32_t timingWords[24] = {0,  -1, 0,  0, -1, -1, -1, 0,  -1, -1, -1, 0,
                                  -1, 0,  -1, 1, 0,  -1, -1, -1, 0,  -1, -1, -1};
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t signalParameter = 0xFFFFFFFFu;
  std::uint32_t field28 = 0xFFFFFFFFu;
  std::uint32_t field29 = 0xFFFFFFFFu;
  std::uint32_t field30 = 0xFFFFFFFFu;
  std::uint32_t field31 = 1;
};

}  // namespace nHolvar100
