// The C8051 timebase resolver supervisor through the real libholvaru.so, made by class name from a record
// built by name, against the scripted firmware.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gantuControl/c8051Firmware.h"
#include "loadedModule.h"
#include "nPavo100/primitiveSupervisor.h"
#include "nTrell100/objectStream.h"
#include "nWenda100/description.h"

namespace {

using gantuControl::tC8051Firmware;
using gantuControl::tFirmwareRuntime;
using gantuControl::tTimebaseTriple;
using holvaruTest::tObjectPtr;

constexpr std::uint32_t kLumenkit = 0x72CC;
constexpr std::uint32_t kQLK = 0x72F3;
constexpr std::uint32_t kFirmwareID = 7;

// The record's fields in stream order.
struct tRequest {
  std::uint32_t product = kLumenkit;
  std::uint32_t mode = 1;
  std::uint32_t channels = 0;
  std::uint32_t kind = 1;
  std::uint32_t units = 1;
  std::uint32_t lowExact = 0;
  double high = 0.0;
  double low = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  std::optional<double> rate = std::nullopt;
  std::optional<std::uint32_t> prescaler = std::nullopt;
  std::optional<std::uint32_t> divisor = std::nullopt;
};

tObjectPtr makeRecord(const char* className, const tRequest& r) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  if (cls == nullptr) return nullptr;
  std::int32_t status = 0;
  tObjectPtr record(cls->newInstance(status));
  nTrell100::tMemoryObjectWriter w;
  w.writeI32(static_cast<std::int32_t>(kFirmwareID), status);
  for (std::uint32_t v : {r.product, r.mode, r.channels, 0u, r.kind, r.units, r.lowExact}) w.writeU32(v, status);
  for (double v : {r.high, r.low, r.minimum, r.maximum}) w.writeF64(v, status);
  w.writeU32(r.rate ? 1 : 0, status);
  w.writeF64(r.rate.value_or(0.0), status);
  w.writeU32(r.prescaler ? 1 : 0, status);
  w.writeU32(r.prescaler.value_or(1), status);
  w.writeU32(r.divisor ? 1 : 0, status);
  w.writeU32(r.divisor.value_or(1), status);
  w.writeU32(3, status);  // runtime primitive ID
  if (std::string(className) == "nHolvar100::tC8051TimebaseResolverSettings") {
    nTrell100::tMemoryObjectReader reader(w.bytes());
    nTrell100::cast<nTrell100::iExternalizable>(record.get())->readExternal(reader, status);
  }
  EXPECT_EQ(status, 0);
  return record;
}

// "tag value" per report item, numbers to nine digits.
std::string reportOf(const nWenda100::tStatus2& status) {
  std::string text;
  if (status.getDescription() == nullptr) return text;
  char buffer[64];
  for (const auto& item : status.getDescription()->getReportItems()) {
    if (!text.empty()) text += "; ";
    text += std::to_string(item.tag);
    for (auto v : item.integers) {
      text += ' ';
      text += std::to_string(v);
    }
    for (double v : item.doubles) {
      std::snprintf(buffer, sizeof buffer, " %.9g", v);
      text += buffer;
    }
    for (const auto& s : item.strings) {
      text += ' ';
      text.append(s.begin(), s.end());
    }
  }
  return text;
}

class C8051TimebaseResolver : public holvaruTest::tLoadedModuleTest {
 protected:
  // A supervisor made by name, given the record and attached to the firmware.
  nPavo100::iPrimitiveSupervisor* start(const tRequest& r, nWenda100::tStatus2& status,
                                        const char* recordClass = "nHolvar100::tC8051TimebaseResolverSettings") {
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tC8051TimebaseResolverSupervisor");
    if (cls == nullptr) return nullptr;
    _supervisor.reset(cls->newInstance(status.statusWord()));
    _record = makeRecord(recordClass, r);
    auto* supervisor = nTrell100::cast<nPavo100::iPrimitiveSupervisor>(_supervisor.get());
    if (supervisor == nullptr) return nullptr;
    supervisor->initialize(nTrell100::cast<nPavo100::iPrimitiveSettings>(_record.get()), nullptr, status);
    supervisor->attach(&_runtime, status);
    return supervisor;
  }

  double queryF64(nPavo100::iPrimitiveSupervisor& s, std::uint32_t code, nWenda100::tStatus2& status) {
    nPavo100::tFixedSizeControlParameterBlock out(8, status.statusWord());
    s.control(code, nullptr, &out, status);
    return out.readF64(0, status.statusWord());
  }
  std::uint32_t queryU32(nPavo100::iPrimitiveSupervisor& s, std::uint32_t code, nWenda100::tStatus2& status) {
    nPavo100::tFixedSizeControlParameterBlock out(4, status.statusWord());
    s.control(code, nullptr, &out, status);
    return out.readU32(0, status.statusWord());
  }

  std::vector<std::uint8_t> sent(std::uint32_t code) const {
    for (const auto& c : _firmware.log()) {
      if (c.code == code) return c.input;
    }
    return {};
  }
  static std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;) v = v << 8 | b[at + i];
    return v;
  }

  tC8051Firmware _firmware;
  tFirmwareRuntime _runtime{_firmware, kFirmwareID};
  tObjectPtr _record;
  tObjectPtr _supervisor;
};

struct tCommitCase {
  const char* name;
  tRequest request;
  std::optional<tTimebaseTriple> reply;  // default: the first sent
  std::int32_t code;
  std::size_t sentCount;  // triples in 0xC8051, 0 when none was sent
  std::vector<std::pair<std::size_t, tTimebaseTriple>> sentAt;
  std::vector<std::pair<std::uint32_t, double>> answers;  // f64 queries after commit
  std::string report;
};

TEST_F(C8051TimebaseResolver, CommitSendsTheRankedListAndAnswersTheValuesInEffect) {
  tRequest seconds{.kind = 1, .units = 2, .minimum = 1e-6, .maximum = 1.0};
  tRequest longSeconds = seconds;
  longSeconds.maximum = 200.0;
  tRequest hertz{.kind = 2, .units = 3, .minimum = 1e-6, .maximum = 1.0};
  tRequest pulseSeconds{.kind = 7, .units = 2, .high = 0.001, .maximum = 65536 / 24e6};
  tRequest pulseHertz{.kind = 8, .units = 3, .maximum = 65536 / 24e6};
  tRequest rate48{.kind = 1, .units = 2, .minimum = 1e-6, .maximum = 1.0, .rate = 1e6, .divisor = 48};
  tRequest tooFine{.kind = 1, .units = 2, .minimum = 1e-9, .maximum = 1.0, .prescaler = 2, .divisor = 4};
  tRequest tooFineHertz{.kind = 3, .units = 3, .minimum = 1e-9, .maximum = 1.0, .rate = 6e6};
  const tCommitCase cases[] = {
      {"measurement ticks",
       {.kind = 1, .units = 1},
       {},
       0,
       1280,
       {{0, {1, 0, 1}}, {1, {255, 2, 1}}, {2, {255, 3, 1}}, {255, {255, 0, 1}}, {256, {4, 0, 1}}},
       {{0xC8053, 24e6}, {0xC805D, 1.0}, {0xC805E, 4294967295.0}},
       ""},
      {"pulse ticks",
       {.kind = 7, .units = 1},
       {},
       0,
       1280,
       {{0, {1, 0, 1}},
        {1, {4, 0, 1}},
        {2, {12, 0, 1}},
        {3, {16, 0, 1}},
        {4, {255, 1, 48}},
        {5, {255, 2, 1}},
        {6, {255, 2, 4}}},
       {{0xC8059, 24e6}},
       ""},
      {"seconds to 1.0", seconds, {}, 0, 0, {{0, {1, 0, 1}}}, {{0xC805D, 1 / 24e6}, {0xC805E, 4294967295 / 24e6}}, ""},
      {"seconds to 200.0", longSeconds, {}, 0, 0, {{0, {255, 2, 1}}}, {{0xC8058, 12e6}}, ""},
      {"prescaler 0 is 256",
       {.kind = 1, .units = 1},
       tTimebaseTriple{255, 0, 48},
       0,
       1280,
       {},
       {{0xC8053, 1953.125}, {0xC805D, 1.0}},
       ""},
      {"hertz limits", hertz, tTimebaseTriple{255, 4, 1}, 0, 0, {}, {{0xC805D, 6e6 / 4294967295}, {0xC805E, 6e6}}, ""},
      {"pulse seconds",
       pulseSeconds,
       {},
       0,
       0,
       {{0, {1, 0, 1}}},
       {{0xC805B, 0.001}, {0xC805C, 41536 / 24e6}, {0xC805A, 0.0}},
       ""},
      {"pulse hertz", pulseHertz, {}, 0, 0, {{0, {1, 0, 1}}}, {{0xC805A, 24e6 / 65536}}, ""},
      {"no pair at the rate", rate48, {}, -200142, 0, {}, {}, "43 CI.CtrTimebaseRate; 36 1000000"},
      {"no pair in seconds",
       tooFine,
       {},
       -200137,
       0,
       {},
       {},
       "43 CI.Min; 36 1e-09; 43 CI.Max; 36 1; 43 CI.CtrTimebaseMasterTimebaseDiv; 36 4; 43 CI.Prescaler; 36 2"},
      {"no pair in hertz",
       tooFineHertz,
       {},
       -200136,
       0,
       {},
       {},
       "43 CI.Min; 36 1; 43 CI.Max; 36 1e+09; 43 CI.CtrTimebaseRate; 36 6000000"},
      {"pulse seconds, no pair",
       {.kind = 7, .units = 2, .high = 0.001, .low = 0.002, .maximum = 100.0},
       {},
       -200137,
       0,
       {},
       {},
       "43 CO.Pulse.HighTime; 36 0.001; 43 CO.Pulse.LowTime; 36 0.002"},
      {"pulse hertz, no pair",
       {.kind = 8, .units = 3, .maximum = 100.0, .prescaler = 3},
       {},
       -200136,
       0,
       {},
       {},
       "43 CO.Pulse.Freq; 36 0.01; 43 CO.Prescaler; 36 3"},
  };
  for (const tCommitCase& c : cases) {
    SCOPED_TRACE(c.name);
    _firmware = tC8051Firmware();
    if (c.reply) _firmware.replyWith(*c.reply);
    nWenda100::tStatus2 status;
    nPavo100::iPrimitiveSupervisor* s = start(c.request, status);
    ASSERT_NE(s, nullptr);
    s->commit(status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(reportOf(status), c.report);
    const std::vector<tTimebaseTriple> list = _firmware.lastList();
    EXPECT_EQ(_firmware.framingErrors(), 0u);
    if (c.code < 0) {
      EXPECT_TRUE(list.empty());
    }
    if (c.sentCount != 0) {
      EXPECT_EQ(list.size(), c.sentCount);
    }
    for (const auto& [at, triple] : c.sentAt) {
      ASSERT_LT(at, list.size());
      EXPECT_EQ(list[at], triple) << at;
    }
    for (const auto& [code, value] : c.answers) {
      nWenda100::tStatus2 query;
      EXPECT_DOUBLE_EQ(queryF64(*s, code, query), value) << std::hex << code;
      EXPECT_EQ(query.getCode(), 0);
    }
  }
}

TEST_F(C8051TimebaseResolver, PulseSecondsProgramsTheTicksAndQueriesNameTheDividers) {
  nWenda100::tStatus2 status;
  nPavo100::iPrimitiveSupervisor* s = start({.kind = 7, .units = 2, .high = 0.001, .maximum = 65536 / 24e6}, status);
  ASSERT_NE(s, nullptr);
  s->commit(status);
  ASSERT_EQ(status.getCode(), 0);
  const std::vector<std::uint8_t> ticks = sent(0xC8052);
  ASSERT_EQ(ticks.size(), 8u);
  EXPECT_EQ(u32At(ticks, 0), 41536u);
  EXPECT_EQ(u32At(ticks, 4), 24000u);
  EXPECT_FALSE(_firmware.log().back().hadOutput);
  EXPECT_EQ(queryU32(*s, 0xC8055, status), 1u);
  EXPECT_EQ(queryU32(*s, 0xC8057, status), 1u);

  // A prescaled setting answers its prescaler (0 read as 256) and divisor.
  _firmware.replyWith({255, 0, 48});
  s = start({.kind = 1, .units = 1}, status);
  s->commit(status);
  EXPECT_EQ(queryU32(*s, 0xC8054, status), 256u);
  EXPECT_EQ(queryU32(*s, 0xC8056, status), 48u);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(C8051TimebaseResolver, QueriesFailUntilResolvedAndCommitNeedsTheFirmware) {
  nWenda100::tStatus2 status;
  nPavo100::iPrimitiveSupervisor* s = start({.kind = 1, .units = 1}, status);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(status.getCode(), 0);
  auto queryCode = [&](std::uint32_t code) {
    nWenda100::tStatus2 query;
    queryF64(*s, code, query);
    return query.getCode();
  };
  EXPECT_EQ(queryCode(0xC8053), -50150);
  s->commit(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(queryCode(0xC8053), 0);
  EXPECT_EQ(queryCode(0xC8052), -50150);  // not a query
  EXPECT_EQ(queryCode(0xC8061), -50150);
  nWenda100::tStatus2 noBlock;
  s->control(0xC8053, nullptr, nullptr, noBlock);
  EXPECT_EQ(noBlock.getCode(), -50004);
  s->reset();
  EXPECT_EQ(queryCode(0xC8053), -50150);
  s->commit(status);
  s->uncommit(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(queryCode(0xC8053), -50150);
  s->detach();
  s->commit(status);
  EXPECT_EQ(status.getCode(), -50004);
  nWenda100::tStatus2 again;
  s->uncommit(again);
  EXPECT_EQ(again.getCode(), -50004);

  nWenda100::tStatus2 wrong;
  start({}, wrong, "nHolvar100::tC8051CounterSettings");
  EXPECT_EQ(wrong.getCode(), -89000);
  nWenda100::tStatus2 unknown;
  start({.product = 1}, unknown);
  EXPECT_LT(unknown.getCode(), 0);
}

TEST_F(C8051TimebaseResolver, AnalogInputPlansTheIntervalsOfTheTimebaseTaken) {
  for (std::uint32_t product : {kLumenkit, kQLK}) {
    SCOPED_TRACE(product);
    _firmware = tC8051Firmware();
    _firmware.replyWith({4, 1, 1});
    nWenda100::tStatus2 status;
    nPavo100::iPrimitiveSupervisor* s = start({.product = product, .mode = 0, .channels = 2, .maximum = 0.001}, status);
    ASSERT_NE(s, nullptr);
    s->commit(status);
    ASSERT_EQ(status.getCode(), 0);
    const std::vector<tTimebaseTriple> list = _firmware.lastList();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], (tTimebaseTriple{4, 1, 1}));
    EXPECT_EQ(list[1], (tTimebaseTriple{12, 1, 1}));
    EXPECT_EQ(list[2], (tTimebaseTriple{16, 1, 1}));
    const std::vector<std::uint8_t> intervals = sent(0xC8065);
    ASSERT_EQ(intervals.size(), 28u);
    const std::uint32_t expected[] = {3, 63, 1, 256, 11, 121, 1};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(u32At(intervals, 4 * i), expected[i]) << i;
    EXPECT_DOUBLE_EQ(queryF64(*s, 0xC805F, status), 1000.0);
    EXPECT_DOUBLE_EQ(queryF64(*s, 0xC8060, status), 6e6 / 126);
    EXPECT_EQ(status.getCode(), 0);
  }
}

struct tRefusalCase {
  const char* name;
  tRequest request;
  std::optional<tTimebaseTriple> reply;
  std::int32_t firmwareStatus;  // what 0xC8051 answers
  std::int32_t code;
  bool listSent;
  std::string report;
};

TEST_F(C8051TimebaseResolver, RefusedRequestsAndRepliesLeaveItUnresolvedAndProgramNothing) {
  const tRequest ai{.mode = 0, .channels = 2, .maximum = 0.001};
  const tRequest pulse{.kind = 7, .units = 2, .high = 0.001, .maximum = 65536 / 24e6};
  tRequest nan{.kind = 1, .units = 2, .minimum = std::nan(""), .maximum = 1.0};
  const tRefusalCase cases[] = {
      {"12 channels", {.mode = 0, .channels = 12, .maximum = 0.001}, {}, 0, -50150, false, ""},
      {"11 channels fill the list",
       {.mode = 0, .channels = 11, .maximum = 1.0},
       {},
       0,
       -200081,
       false,
       "81 1; 51 11; 103 48000"},
      {"under two convert periods",
       {.mode = 0, .channels = 2, .maximum = 1e-5},
       {},
       0,
       -200081,
       false,
       "81 100000; 51 2; 103 48000"},
      {"reply {0,0,0}", ai, tTimebaseTriple{0, 0, 0}, 0, -50150, true, ""},
      {"reply {2,0,1}", ai, tTimebaseTriple{2, 0, 1}, 0, -50150, true, ""},
      {"a setting not sent", pulse, tTimebaseTriple{4, 0, 1}, 0, -50150, true, ""},
      {"a warning", pulse, {}, 200000, -50150, true, ""},
      {"a failed control", pulse, {}, -201000, -201000, true, ""},
      {"prescaler 0", {.kind = 1, .units = 1, .prescaler = 0}, {}, 0, -50150, false, ""},
      {"divisor 300", {.kind = 1, .units = 1, .divisor = 300}, {}, 0, -50150, false, ""},
      {"NaN minimum", nan, {}, 0, -50150, false, ""},
      {"no channels", {.mode = 0, .channels = 0, .maximum = 0.001}, {}, 0, -50150, false, ""},
      {"mode 2", {.mode = 2}, {}, 0, -50150, false, ""},
      {"edge counting", {.kind = 0, .units = 1}, {}, 0, -50150, false, ""},
      {"units 4", {.kind = 1, .units = 4}, {}, 0, -50150, false, ""},
      {"minimum above maximum", {.kind = 1, .units = 2, .minimum = 2.0, .maximum = 1.0}, {}, 0, -50150, false, ""},
  };
  for (const tRefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    _firmware = tC8051Firmware();
    if (c.reply) _firmware.replyWith(*c.reply);
    if (c.firmwareStatus != 0) _firmware.answerWith(0xC8051, c.firmwareStatus);
    nWenda100::tStatus2 status;
    nPavo100::iPrimitiveSupervisor* s = start(c.request, status);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(status.getCode(), 0);
    s->commit(status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(reportOf(status), c.report);
    EXPECT_EQ(_firmware.log().size(), c.listSent ? 1u : 0u);  // nothing programmed after a refusal
    nWenda100::tStatus2 query;
    queryF64(*s, 0xC8053, query);
    EXPECT_EQ(query.getCode(), -50150);
  }
}

}  // namespace
