#pragma once
#include <cstdint>

#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"
#include "nWenda100/status.h"
#include "runtime/settings/settingsFrame.h"

// Settings records of an analog-output task: DACs, immediate and DMA output
// transfer, output timing controller.
namespace nHolvar100 {

// One output channel of the DAC record; the defaults are those a reader
// starts each channel from.
struct tDACChannelRecord {
  // Six fields and an empty identifier (four values) at the least.
  static constexpr std::uint32_t kMinimumStreamValues = 10;

  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.field1);
    s.i32(r.field2);
    s.i32(r.field3);
    s.i32(r.field4);
    s.i32(r.field5);
    s.i32(r.field6);
    s.identifier(r.identifier);
  }

  std::uint32_t field1 = 0;
  std::int32_t field2 = 0;
  std::int32_t field3 = 1;
  std::int32_t field4 = 0;
  std::int32_t field5 = 0;
  std::int32_t field6 = 7;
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
    s.u32(r.field1);
    s.u32(r.field2);
    s.u32(r.field3);
    s.allocationCheck(r.allocationFailed());
    s.u32(r.field4);
    s.u32(r.field5);
    s.string(r.primitiveFactoryClass);
    s.u32(r.field7);
  }

  std::uint32_t field1 = 0;
  std::uint32_t field2 = 0;
  std::uint32_t field3 = 0;
  std::uint32_t field4 = 0xFFFFFFFFu;
  std::uint32_t field5 = 0xFFFFFFFFu;
  tSafeString primitiveFactoryClass;
  std::uint32_t field7 = 0;
};

class tOutputDMATransferSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tOutputDMATransferSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.i32(r.field1);
    s.u32(r.field2);
    s.i32(r.field3);
    s.u32(r.field4);
    s.u32(r.field5);
    s.u32(r.field6);
    s.u32(r.field7);
    s.identifier(r.identifier);
    s.u32(r.field8);
  }

  std::int32_t field1 = 0;
  std::uint32_t field2 = 0;
  std::int32_t field3 = 1;
  std::uint32_t field4 = 0;
  std::uint32_t field5 = 0xFFFFFFFFu;
  std::uint32_t field6 = 0xFFFFFFFFu;
  std::uint32_t field7 = 0xFFFFFFFFu;
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field8 = 0xFFFFFFFFu;
};

class tOutputTimingControllerSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tOutputTimingControllerSettings, nPavo100::tPrimitiveSettings);
  bool contentsAllocationFailed() const noexcept { return words.allocationFailed(); }
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.field1);
    s.u32(r.field2);
    s.u32(r.field3);
    s.u32(r.field4);
    s.i32(r.field5);
    s.i32(r.field6);
    s.i32(r.field7);
    s.i32(r.field8);
    s.i32(r.field9);
    s.i32(r.field10);
    s.u32(r.field11);
    s.i32(r.field12);
    s.i32(r.field13);
    s.i32(r.field14);
    s.u32(r.field15);
    s.i32(r.field16);
    s.u32(r.field17);
    s.sequence(r.words, 1, [](auto& stream, auto& word) { stream.u32(word); });
    s.u32(r.field19);
    s.u32(r.field20);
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
    s.u32(r.field30);
    s.u32(r.field31);
  }

  std::uint32_t field1 = 0;
  std::uint32_t field2 = 0;
  std::uint32_t field3 = 0;
  std::uint32_t field4 = 0;
  std::int32_t field5 = 0;
  std::int32_t field6 = 1;
  std::int32_t field7 = 1;
  std::int32_t field8 = 0;
  std::int32_t field9 = 1;
  std::int32_t field10 = 0;
  std::uint32_t field11 = 2;
  std::int32_t field12 = 0;
  std::int32_t field13 = 0;
  std::int32_t field14 = 0;
  std::uint32_t field15 = 1;
  std::int32_t field16 = 0;
  std::uint32_t field17 = 0;
  tSafeVector<std::uint32_t> words;
  std::uint32_t field19 = 1;
  std::uint32_t field20 = 0;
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
  std::uint32_t field30 = 0;
  std::uint32_t field31 = 0;
};

}  // namespace nHolvar100
