/*
 * Declares the fields, defaults and stream order of several settings records that share one frame.
 * Each streamFields is a single template run with the writer and with the reader, and the base
 * class's part follows the fields it lists. Values are matched by position alone, since no field
 * name is passed to the stream, so inserting, moving or retyping a line there changes the format
 * in both directions. A read that fails midway leaves the fields it has not reached at their
 * earlier values.
 */
#pragma once
// Settings records of device services (EEPROM, TEDS, network connection, K401 route handler), of
// immediate digital I/O and of the C8051 counter and timebase resolver.

#include <cstdint>

#include "nLumar110/immedDigSettings.h"
#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"
#include "nTrell100/guid.h"
#include "runtime/settings/settingsFrame.h"

namespace nHolvar100 {

// The base is virtual here, unlike in the other records of this header, so a base pointer cannot
// be turned back into this type with static_cast.
class tEEPROMSettings final : public virtual nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tEEPROMSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    // An identifier that could not allocate is found by recordAllocationFailed through the member
    // name identifier; renaming the member would silently drop that check.
    s.identifier(r.identifier);
    s.u32(r.field1);
  }

  nPavo100::tGeneralIdentifier identifier;
  std::uint32_t field1 = 0xFFFFFFFFu;
};

// The four words come before the identifier, while tEEPROMSettings streams its identifier first;
// the order is particular to each record.
class tTEDSSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tTEDSSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.field1);
    s.u32(r.field2);
    s.u32(r.field3);
    s.u32(r.field4);
    s.identifier(r.identifier);
  }

  std::uint32_t field1 = 0xFFFFFFFFu;
  std::uint32_t field2 = 0xFFFFFFFFu;
  std::uint32_t field3 = 0xFFFFFFFFu;
  std::uint32_t field4 = 0xFFFFFFFFu;
  nPavo100::tGeneralIdentifier identifier;
};

// Immediate digital settings of the USB devices; the identifier is the
// base record's.
class tUSBDAQImmedDigSettings final : public nLumar110::tImmedDigSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tUSBDAQImmedDigSettings, nLumar110::tImmedDigSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    // Only the mask is listed because streamRecord calls the stream operation of tImmedDigSettings
    // afterwards; a base field added here would travel twice.
    s.u32(r.activeDriveLineMask);
  }

  // Bit n set: line n of the port drives actively.
  std::uint32_t activeDriveLineMask = 0;
};

class tNetworkConnectionHandlerSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tNetworkConnectionHandlerSettings, nPavo100::tPrimitiveSettings);
  // recordAllocationFailed looks at the identifier by itself but learns of the list only through
  // this method. Without it, a record whose address bytes could not be stored would be written or
  // cloned as if complete.
  bool contentsAllocationFailed() const noexcept { return addressList.allocationFailed(); }
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.ipAddress);
    // The 1 is the least number of values an element takes, which lets the reader test the count
    // before reserving: a count of 300 with 120 bytes left is refused with kInvalidArgument.
    s.sequence(r.addressList, 1, [](auto& stream, auto& byte) { stream.u8(byte); });
    s.identifier(r.identifier);
  }

  // IPv4 address of the carrier as resolved (0 for a simulated device).
  std::uint32_t ipAddress = 0;
  tSafeVector<std::uint8_t> addressList;
  nPavo100::tGeneralIdentifier identifier;
};

// How the K401 carrier's two PFI lines are used.
class tK401RouteHandlerSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tK401RouteHandlerSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.pfi0Usage);
    s.u32(r.pfi0Input);
    s.u32(r.pfi0Output);
    s.u32(r.pfi0Invert);
    // Sits between the two groups of four PFI words, so the PFI 1 group starts at the sixth value,
    // not the fifth.
    s.u32(r.field5);
    s.u32(r.pfi1Usage);
    s.u32(r.pfi1Input);
    s.u32(r.pfi1Output);
    s.u32(r.pfi1Invert);
    s.identifier(r.identifier);
  }

  std::uint32_t pfi0Usage = 0;
  std::uint32_t pfi0Input = 0;
  std::uint32_t pfi0Output = 0;
  std::uint32_t pfi0Invert = 0;
  std::uint32_t field5 = 0;
  std::uint32_t pfi1Usage = 0;
  std::uint32_t pfi1Input = 0;
  std::uint32_t pfi1Output = 0;
  std::uint32_t pfi1Invert = 0;
  nPavo100::tGeneralIdentifier identifier;
};

// Holds only numbers, a GUID and a fixed array, so it needs no contentsAllocationFailed of its
// own.
class tC8051CounterSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tC8051CounterSettings, nPavo100::tPrimitiveSettings);

  // A counter terminal: line 0 for "PFI0", 1 for "_PFI1", 255 for none.
  struct tTerminal {
    std::uint8_t line = 255;
    std::uint8_t flag = 0;
  };

  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.u32(r.counterIndex);
    s.guid(r.deviceGUID);
    s.u32(r.field3);
    s.u32(r.field4);
    s.u32(r.field5);
    s.u32(r.field6);
    s.u32(r.field7);
    // No count is streamed, because the array length is fixed: five terminals give ten U8 values,
    // line before flag. Changing the length of terminals therefore changes the format.
    for (auto& terminal : r.terminals) {
      s.u8(terminal.line);
      s.u8(terminal.flag);
    }
    s.u32(r.field9);
    s.u32(r.field10);
    s.u32(r.field11);
    s.u32(r.field12);
  }

  std::uint32_t counterIndex = 0;
  nTrell100::tGUID deviceGUID;
  std::uint32_t field3 = 0;
  std::uint32_t field4 = 0;
  std::uint32_t field5 = 1;
  std::uint32_t field6 = 1;
  std::uint32_t field7 = 0;
  // Spelled out because the last terminal differs from the defaults of tTerminal: its flag starts
  // at 1, and all five lines start at 255, meaning none.
  tTerminal terminals[5] = {{255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 1}};
  std::uint32_t field9 = 0;
  std::uint32_t field10 = 0;
  std::uint32_t field11 = 0;
  std::uint32_t field12 = 0;
};

// The block the timebase resolver supervisor copies out of its record.
struct tC8051TimebaseResolverParameters {
  tC8051TimebaseResolverParameters() noexcept = default;
  tC8051TimebaseResolverParameters(const tC8051TimebaseResolverParameters&) noexcept = default;
  tC8051TimebaseResolverParameters& operator=(const tC8051TimebaseResolverParameters&) noexcept = default;

  // The block lists its own order so that tC8051TimebaseResolverSettings only has to forward to
  // it.
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    s.i32(r.targetPrimitiveID);
    s.u32(r.productNumber);
    s.u32(r.resolverMode);
    s.u32(r.channelCount);
    s.u32(r.counterIndex);
    s.u32(r.applicationKind);
    s.u32(r.units);
    s.u32(r.lowTimeIsExact);
    s.f64(r.highTime);
    s.f64(r.lowTime);
    s.f64(r.minimum);
    s.f64(r.maximum);
    // Each of the three optional settings is streamed as its flag followed by its value, and the
    // value is present even when the flag is 0. The block thus always has 18 values, and the
    // reader never has to branch on a flag.
    s.u32(r.timebaseRateSpecified);
    s.f64(r.timebaseRate);
    s.u32(r.prescalerSpecified);
    s.u32(r.prescaler);
    s.u32(r.masterTimebaseDivisorSpecified);
    s.u32(r.masterTimebaseDivisor);
  }

  // Signed, unlike the primitive IDs in the analog-output records; -1 has the same 32 bits as
  // their default of 0xFFFFFFFF.
  std::int32_t targetPrimitiveID = -1;
  std::uint32_t productNumber = 0;
  // 0 analog input, 1 counter.
  std::uint32_t resolverMode = 0;
  std::uint32_t channelCount = 0;
  std::uint32_t counterIndex = 0;
  std::uint32_t applicationKind = 0;
  std::uint32_t units = 0;
  std::uint32_t lowTimeIsExact = 0;
  double highTime = 0.0;
  double lowTime = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  std::uint32_t timebaseRateSpecified = 0;
  double timebaseRate = 0.0;
  std::uint32_t prescalerSpecified = 0;
  std::uint32_t prescaler = 1;
  std::uint32_t masterTimebaseDivisorSpecified = 0;
  std::uint32_t masterTimebaseDivisor = 1;
};

class tC8051TimebaseResolverSettings final : public nPavo100::tPrimitiveSettings {
 public:
  HOLVARU_SETTINGS_RECORD(tC8051TimebaseResolverSettings, nPavo100::tPrimitiveSettings);
  template <class S, class R>
  static void streamFields(S& s, R& r) {
    tC8051TimebaseResolverParameters::streamFields(s, r.parameters);
  }

  tC8051TimebaseResolverParameters parameters;
};

}  // namespace nHolvar100
