#pragma once
// Settings records of an analog-output task: DACs, immediate and DMA output transfer, output timing
// controller.

#include <cstdint>

#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"
#include "nWenda100/status.h"
#include "runtime/settings/settingsFrame.h"

namespace nHolvar100 {

// One output channel of the DAC record; the defaults are those a reader
// starts each channel from.
struct tDACChannelRecord {
  // Six fields and an empty identifier (four values) at the least.
  static constexpr std::uint32_t kMinimumStreamValues = 10;

  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.dacIndex);
    s.i32(r.transferKind);
    s.i32(r.bipolar);
    s.i32(r.option307);
    s.i32(r.referenceSelect);
    s.i32(r.offsetSelect);
    s.identifier(r.identifier);
  }

  std::uint32_t dacIndex = 0;
  std::int32_t transferKind = 0;
  std::int32_t bipolar = 1;
  std::int32_t option307 = 0;
  std::int32_t referenceSelect = 0;
  std::int32_t offsetSelect = 7;
  nPavo100::tGeneralIdentifier identifier;
};

// Keeps the outcome of its last allocation check as a deferred status and
// reports it again at every write, read and clone until an assignment or a
// read re-arms the check.
class tAORefactorDACSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAORefactorDACSettings, nPavo100::tPrimitiveSettings);

  tAORefactorDACSettings() noexcept = default;
  tAORefactorDACSettings(const tAORefactorDACSettings&) = delete;
  tAORefactorDACSettings& operator=(const tAORefactorDACSettings& other) noexcept;
  ~tAORefactorDACSettings() override = default;

  // Merges the record's allocation state into status; the device expert
  // calls it after filling the channel list.
  void collectStatus(nWenda100::tStatus2& status) const noexcept;
  // The changed flag: the list was rebuilt, so the next check runs again.
  void listRebuilt() noexcept { _checkPending = true; }
  bool contentsAllocationFailed() const noexcept;

  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.sequence(r.channels, tDACChannelRecord::kMinimumStreamValues,
               [](auto& stream, auto& channel) { tDACChannelRecord::streamFields(stream, channel); });
    s.u32(r.field1);
    s.u32(r.field2);
    s.u32(r.field3);
  }

  tSafeVector<tDACChannelRecord> channels;
  std::uint32_t field1 = 0xFFFFFFFFu;
  std::uint32_t field2 = 0xFFFFFFFFu;
  std::uint32_t field3 = 0xFFFFFFFFu;

 private:
  void collectInto(std::int32_t& status) const noexcept;

  // Not part of the record's value: they follow its allocation history.
  mutable nWenda100::tStatus2 _deferredStatus;
  mutable bool _checkPending = true;
};

class tAOImmedTransferSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAOImmedTransferSettings, nPavo100::tPrimitiveSettings);
  bool contentsAllocationFailed() const noexcept { return primitiveFactoryClass.allocationFailed(); }
  // False (and the old name kept) when the name could not be stored; the
  // next write, read or clone reports kOutOfMemory.
  bool setPrimitiveFactoryClass(const char* className) noexcept { return primitiveFactoryClass.assign(className); }

  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.transferWord);
    s.u32(r.onDemandTimingWord);
    s.u32(r.field3);
    s.allocationCheck(r.allocationFailed());
    s.u32(r.dacPrimitiveID);
    s.u32(r.timingPrimitiveID);
    s.string(r.primitiveFactoryClass);
    s.u32(r.simulatedFlag);
  }

  std::uint32_t transferWord = 0;
  std::uint32_t onDemandTimingWord = 0;
  std::uint32_t field3 = 0;
  std::uint32_t dacPrimitiveID = 0xFFFFFFFFu;
  std::uint32_t timingPrimitiveID = 0xFFFFFFFFu;
  tSafeString primitiveFactoryClass;
  std::uint32_t simulatedFlag = 0;
};

class tOutputDMATransferSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tOutputDMATransferSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.i32(r.continuousFlag);
    s.u32(r.onboardOnlyFlag);
    s.i32(r.field3);
    s.u32(r.field4);
    s.u32(r.expertWord43);
    s.u32(r.expertWord42);
    s.u32(r.timingPrimitiveID);
    s.identifier(r.identifier);
    s.u32(r.sampleWidth);
  }

  std::int32_t continuousFlag = 0;
  std::uint32_t onboardOnlyFlag = 0;
  std::int32_t field3 = 1;
  std::uint32_t field4 = 0;
  std::uint32_t expertWord43 = 0xFFFFFFFFu;
  std::uint32_t expertWord42 = 0xFFFFFFFFu;
  std::uint32_t timingPrimitiveID = 0xFFFFFFFFu;
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t sampleWidth = 0xFFFFFFFFu;
};

class tOutputTimingControllerSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tOutputTimingControllerSettings, nPavo100::tPrimitiveSettings);
  bool contentsAllocationFailed() const noexcept { return channelIndexList.allocationFailed(); }
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.divisor);
    s.u32(r.lastChunkSamples);
    s.u32(r.chunkSamples);
    s.u32(r.chunkCount);
    s.i32(r.notFinite);
    s.i32(r.startField1);
    s.i32(r.startField2);
    s.i32(r.startField3);
    s.i32(r.clockedFlag);
    s.i32(r.startField4);
    s.u32(r.startDelayValue);
    s.i32(r.zeroField1);
    s.i32(r.zeroField2);
    s.i32(r.hasBuffer);
    s.u32(r.samplesFromBuffer);
    s.i32(r.transferConditionCode);
    s.u32(r.onboardOnlyFlag);
    s.sequence(r.channelIndexList, 1, [](auto& stream, auto& word) { stream.u32(word); });
    s.u32(r.bufferedOutput);
    s.u32(r.immediateOutput);
    s.u32(r.field21);
    s.u32(r.field22);
    s.u64(r.field23);
    s.u32(r.field24);
    s.i32(r.field25);
    s.u32(r.field26);
    s.u32(r.field27);
    s.identifier(r.identifier);
    s.u32(r.field28);
    s.u32(r.field29);
    s.u32(r.simulatedFlag);
    s.u32(r.clockWithoutBufferFlag);
  }

  std::uint32_t divisor = 0;
  std::uint32_t lastChunkSamples = 0;
  std::uint32_t chunkSamples = 0;
  std::uint32_t chunkCount = 0;
  std::int32_t notFinite = 0;
  std::int32_t startField1 = 1;
  std::int32_t startField2 = 1;
  std::int32_t startField3 = 0;
  std::int32_t clockedFlag = 1;
  std::int32_t startField4 = 0;
  std::uint32_t startDelayValue = 2;
  std::int32_t zeroField1 = 0;
  std::int32_t zeroField2 = 0;
  std::int32_t hasBuffer = 0;
  std::uint32_t samplesFromBuffer = 1;
  std::int32_t transferConditionCode = 0;
  std::uint32_t onboardOnlyFlag = 0;
  tSafeVector<std::uint32_t> channelIndexList;
  std::uint32_t bufferedOutput = 1;
  std::uint32_t immediateOutput = 0;
  std::uint32_t field21 = 0;
  std::uint32_t field22 = 0;
  std::uint64_t field23 = 0;
  std::uint32_t field24 = 0;
  std::int32_t field25 = 0;
  std::uint32_t field26 = 0;
  std::uint32_t field27 = 0;
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field28 = 0xFFFFFFFFu;
  std::uint32_t field29 = 0;
  std::uint32_t simulatedFlag = 0;
  std::uint32_t clockWithoutBufferFlag = 0;
};

}  // namespace nHolvar100
