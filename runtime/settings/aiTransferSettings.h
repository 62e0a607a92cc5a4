#pragma once
// Settings records of analog-input data transfer (immediate, interrupt, DMA), of waiting for the next
// sample clock, and of the analog trigger.

#include <cstdint>

#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"
#include "runtime/settings/settingsFrame.h"

namespace nHolvar100 {

class tAIImmediateTransferSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAIImmediateTransferSettings, nPavo100::tPrimitiveSettings);
  // Fields 11 and 12 follow 13 to 19 and the period in the stream.
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u64(r.ownerProcessID);
    s.u32(r.field2);
    s.u32(r.field3);
    s.u32(r.field4);
    s.u32(r.field5);
    s.u32(r.field6);
    s.u32(r.field7);
    s.u32(r.field8);
    s.u32(r.field9);
    s.u32(r.field13);
    s.u32(r.field14);
    s.u32(r.field15);
    s.u32(r.field16);
    s.u32(r.field17);
    s.u32(r.field18);
    s.u32(r.field19);
    s.time(r.samplePeriod);
    s.u32(r.field11);
    s.u32(r.field12);
    s.u32(r.field20);
    s.u32(r.field21);
    s.identifier(r.identifier);
  }

  std::uint64_t ownerProcessID = 0;
  std::uint32_t field2 = 1;
  std::uint32_t field3 = 0;
  std::uint32_t field4 = 100;
  std::uint32_t field5 = 0;
  std::uint32_t field6 = 0;
  std::uint32_t field7 = 1;
  std::uint32_t field8 = 0xFFFFFFFFu;
  std::uint32_t field9 = 4;
  tSSTimeAbsolute samplePeriod;
  std::uint32_t field11 = 1;
  std::uint32_t field12 = 0;
  std::uint32_t field13 = 0;
  std::uint32_t field14 = 0;
  std::uint32_t field15 = 0;
  std::uint32_t field16 = 0;
  std::uint32_t field17 = 0;
  std::uint32_t field18 = 0xFFFFFFFFu;
  std::uint32_t field19 = 0;
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field20 = 0;
  std::uint32_t field21 = 0;
};

class tAIInterruptTransferSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAIInterruptTransferSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.field1);
    s.u32(r.field2);
    s.identifier(r.identifier);
  }

  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field1 = 0xFFFFFFFFu;
  // Whoever fills the record sets it; the fixed default keeps streams
  // deterministic.
  std::uint32_t field2 = 0;
};

class tAI_DMATransferSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAI_DMATransferSettings, nPavo100::tPrimitiveSettings);
  bool contentsAllocationFailed() const noexcept { return secondIdentifier.allocationFailed(); }
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.field1);
    s.identifier(r.identifier);
    s.identifier(r.secondIdentifier);
    s.u32(r.field2);
    s.u32(r.field3);
    s.u32(r.field4);
    s.u32(r.field5);
    s.u32(r.field6);
    s.u32(r.field7);
    s.u32(r.field8);
  }

  std::uint32_t field1 = 0;
  nPavo100::tGeneralIdentifier identifier;
  nPavo100::tGeneralIdentifier secondIdentifier;
  std::uint32_t field2 = 0xFFFFFFFFu;
  std::uint32_t field3 = 0xFFFFFFFFu;
  std::uint32_t field4 = 0xFFFFFFFFu;
  std::uint32_t field5 = 0;
  std::uint32_t field6 = 0;
  std::uint32_t field7 = 0;
  std::uint32_t field8 = 0;
};

// Settings of the wait-for-next-sample-clock primitive. field1 and field2
// travel as I32 both ways.
class tAI_WFNSCSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAI_WFNSCSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.i32(r.field1);
    s.i32(r.field2);
    s.u32(r.field3);
    s.u32(r.field4);
    s.u32(r.field5);
    s.identifier(r.identifier);
  }

  nPavo100::tGeneralIdentifier identifier;
  std::int32_t field1 = 0;
  std::int32_t field2 = 1;
  std::uint32_t field3 = 100;
  std::uint32_t field4 = 1;
  std::uint32_t field5 = 0;
};

class tAnalogTriggerSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tAnalogTriggerSettings, nPavo100::tPrimitiveSettings);
  // Field 6 precedes field 5 in the stream.
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.i32(r.field1);
    s.i32(r.field2);
    s.u32(r.field3);
    s.u32(r.field4);
    s.i32(r.field6);
    s.u32(r.field5);
    s.u32(r.field7);
    s.u32(r.field8);
    s.u32(r.field9);
    s.identifier(r.identifier);
  }

  std::int32_t field1 = 0;
  std::int32_t field2 = 0;
  std::uint32_t field3 = 0;
  std::uint32_t field4 = 0;
  std::uint32_t field5 = 0;
  std::int32_t field6 = 0;
  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field7 = 0xFFFFFFFFu;
  std::uint32_t field8 = 0xFFFFFFFFu;
  std::uint32_t field9 = 0xFFFFFFFFu;
};

}  // namespace nHolvar100
