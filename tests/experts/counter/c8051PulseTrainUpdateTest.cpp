// The pulse-train update data specification and its scaler: each update format checked against the
// resolved timebase and turned into high and low ticks, the stream of the scaler and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "experts/counter/c8051PulseTrainUpdate.h"
#include "flatReportItems.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/runtimeHandles.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "nWenda100/description.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;
using tUpdateScaler = tC8051OutputCounterPulseTrainUpdateScaler;
using tUpdateSpecification = tC8051OutputCounterPulseTrainUpdateDataSpecification;

// NaN compares false with every bound, so a range check written as "below the minimum or above the
// maximum" would let it through. The cases that use it make sure it is refused.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A scaler is destroyed through its own class, as it was created by it. std::unique_ptr does not
// call this for null, so a failed creation needs no check here.
struct tScalerDeleter {
  void operator()(nFluv100::iScaler* s) const {
    std::int32_t status = 0;
    nTrell100::tObject* object = s->getScalerObject();
    object->getClass()->deleteInstance(object, status);
  }
};
using tScalerPtr = std::unique_ptr<nFluv100::iScaler, tScalerDeleter>;

// A scaler of another class ends the run: every caller dereferences the answer.
tUpdateScaler* asUpdate(const tScalerPtr& scaler) {
  tUpdateScaler* update = nTrell100::cast<tUpdateScaler>(scaler->getScalerObject());
  if (update == nullptr) {
    std::fprintf(stderr, "not an update scaler\n");
    std::abort();
  }
  return update;
}

// A resolver primitive whose rate query answers 24 MHz, and the data
// specification as the pulse generation expert leaves it after a compile.
struct tUpdateFixture {
  // Scripts the resolver's answer and gives the specification the same settings that an expert
  // would. A nonzero firstQueryFails makes the first rate query fail with that code and lets the
  // later ones succeed.
  explicit tUpdateFixture(double rate = 24e6, std::uint32_t idleHigh = 0, std::int32_t firstQueryFails = 0) {
    resolverID = facade.allocatePrimitiveID(status);
    // Scripted ahead of the good reply and for one use only, so it is consumed first.
    if (firstQueryFails != 0) facade.scriptReply({resolverID, 0xC8053}, {}, firstQueryFails, 1);
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &rate, sizeof rate);
    facade.scriptReply({resolverID, 0xC8053}, bytes);
    specification.setRuntime(&facade, resolverID, status);
    specification.setIdleHigh(idleHigh);
    specification.setPeriodMode(kPulsePeriodMode65536);
    specification.setTickLimits(1, 65535);
  }
  // The settings are handed over when the scaler is made, so a test that wants other ones changes
  // the specification before this call.
  tScalerPtr newScaler() { return tScalerPtr(specification.createScaler(status)); }
  // Counts the attempts in the facade's journal, failed ones included. The comparison adds 1 or 0
  // to the sum.
  std::size_t rateQueries() const {
    std::size_t n = 0;
    for (const auto& call : facade.journal())
      n += call.slot == halmuControl::tFacadeSlot::kExecuteControlOperation && call.operation.operationCode == 0xC8053;
    return n;
  }

  tStatus2 status;
  halmuControl::tFakeTaskFacade facade;
  std::uint32_t resolverID = 0;
  // Declared after the facade it points to, and therefore destroyed before it.
  tUpdateSpecification specification;
};

// The scaler writes straight into these, so the layout must stay two 32-bit words with the high
// ticks first, 8 bytes in all.
struct tTicks {
  std::uint32_t high, low;
  bool operator==(const tTicks&) const = default;
};
std::ostream& operator<<(std::ostream& os, const tTicks& t) { return os << "{" << t.high << ", " << t.low << "}"; }

std::vector<tTicks> scaleDoubles(nFluv100::iScaler& scaler, std::uint32_t format,
                                 const std::vector<std::pair<double, double>>& records, tStatus2& status) {
  // 7 and 7 do not fill a period of 65536 or 256 ticks, so a record the scaler left alone cannot
  // be mistaken for a converted one.
  std::vector<tTicks> out(records.size(), tTicks{7, 7});
  scaler.scale(records.data(), 16, out.data(), 8, records.size(), format, status);
  return out;
}

std::vector<tTicks> scaleTicks(nFluv100::iScaler& scaler, const std::vector<tTicks>& records, tStatus2& status) {
  std::vector<tTicks> out(records.size(), tTicks{7, 7});
  scaler.scale(records.data(), 8, out.data(), 8, records.size(), kPulseUpdateHighAndLowTicks, status);
  return out;
}

using tItems = holvaruTest::tReportItems;
tItems items(const tStatus2& status) { return holvaruTest::flatReportItems(status); }

// The frequency is only checked; the ticks come from the duty cycle. The nominal frequency is 24e6
// / 65536 = 366.2109375 Hz. 500 Hz and exactly half the nominal, 183.10546875, are accepted, while
// 183.0 and 800 are refused. A duty cycle of 0.25 gives 16384 high ticks at 500 Hz as it would at
// the nominal frequency.
TEST(C8051PulseTrainUpdate, DutyCycleAndFrequencyAreCheckedAgainstTheResolvedTimebase) {
  tUpdateFixture f;
  tScalerPtr scaler = f.newScaler();
  ASSERT_NE(scaler, nullptr);
  ASSERT_EQ(f.status.getCode(), 0);

  tStatus2 status;
  EXPECT_EQ(scaleDoubles(*scaler, 8, {{0.5, 366.2109375}, {0.25, 500.0}, {0.3, 183.10546875}}, status),
            (std::vector<tTicks>{{32768, 32768}, {16384, 49152}, {19661, 45875}}));
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(asUpdate(scaler)->timebaseKnown());
  EXPECT_EQ(asUpdate(scaler)->nominalFrequency(), 366.2109375);

  struct tCase {
    double duty, frequency;
    std::int32_t code;
    tItems reported;
  };
  // The share of one tick in the period is the smallest duty cycle, about 0.0000153, and 1 - q is
  // the largest. So 0.00001 is refused for having no whole high tick and 1.0 for leaving no low
  // tick.
  const double q = 366.2109375 / 24e6;  // 1/65536
  const tCase refused[] = {
      {0.5, 800.0, -200685, {{36, 800.0}, {19, 366.2109375}}},
      {0.5, 183.0, -200685, {{36, 183.0}, {19, 366.2109375}}},
      {0.5, kNaN, -200685, {}},
      {0.00001, 366.2109375, -200684, {{195, 0.00001}, {37, q}, {38, 1.0 - q}}},
      {1.0, 366.2109375, -200684, {{195, 1.0}, {37, q}, {38, 1.0 - q}}},
      {-0.5, 366.2109375, -200684, {}},
      {std::numeric_limits<double>::infinity(), 366.2109375, -200684, {}},
  };
  for (const tCase& c : refused) {
    SCOPED_TRACE(testing::Message() << c.duty << " at " << c.frequency);
    tStatus2 s;
    // The record before it stays converted; the one after is not touched.
    EXPECT_EQ(scaleDoubles(*scaler, 8, {{0.5, 366.2109375}, {c.duty, c.frequency}, {0.5, 366.2109375}}, s),
              (std::vector<tTicks>{{32768, 32768}, {7, 7}, {7, 7}}));
    EXPECT_EQ(s.getCode(), c.code);
    // An empty list means that only the code is checked. For NaN there is no other way, since a
    // reported NaN would not equal itself.
    if (!c.reported.empty()) {
      EXPECT_EQ(items(s), c.reported);
    }
  }
  // The rate was asked once, for the first call.
  EXPECT_EQ(f.rateQueries(), 1u);
}

// With idleHigh 0 the high time is rounded to ticks and the low side gets the rest: 0.001 x 24e6 =
// 24000 high, 41536 low. With 1 the low time is the one rounded, so 0.0000001 s is 2.4 ticks and
// gives 2 low, 65534 high. The two times need not add up to the period: the third record asks for
// about 31202 ticks in all and is still accepted.
TEST(C8051PulseTrainUpdate, TimesRoundTheirExactSideAndGiveTheOtherTheRestOfThePeriod) {
  for (std::uint32_t idleHigh : {0u, 1u}) {
    SCOPED_TRACE(idleHigh);
    tUpdateFixture f(24e6, idleHigh);
    tScalerPtr scaler = f.newScaler();
    tStatus2 status;
    const std::vector<tTicks> out =
        scaleDoubles(*scaler, 9, {{0.001, 0.0017306667}, {0.00000005, 0.0027}, {0.0013, 0.0000001}}, status);
    ASSERT_EQ(status.getCode(), 0);
    for (const tTicks& t : out) EXPECT_EQ(t.high + t.low, 65536u) << t;
    if (idleHigh != 0) {
      EXPECT_EQ(out[0].low, 41536u);  // 0.0017306667 x 24e6, rounded
      EXPECT_EQ(out[2].low, 2u);
    } else {
      EXPECT_EQ(out[0].high, 24000u);
      // 0.00000005 s is 1.2 ticks and rounds to 1, the least a side may have.
      EXPECT_EQ(out[1].high, 1u);
    }
  }

  tUpdateFixture f;
  tScalerPtr scaler = f.newScaler();
  const double minimum = 1.0 / 24e6;
  const double maximum = 65535.0 / 24e6;
  struct tCase {
    double high, low;
    std::int32_t code;
    tItems reported;
  };
  // Both sides are checked against 1 to 65535 ticks, also the one that is not used for the result.
  // With idleHigh 0 the low time of 1e-9 s is refused although the low ticks would have been the
  // rest of the period.
  const tCase refused[] = {
      {0.01, 0.001, -200686, {{195, 0.01}, {37, minimum}, {38, maximum}}},
      {0.001, 1e-9, -200687, {{195, 1e-9}, {37, minimum}, {38, maximum}}},
      {-0.001, 0.001, -200686, {}},
      {0.001, kNaN, -200687, {}},
      {0.001, -std::numeric_limits<double>::infinity(), -200687, {}},
  };
  for (const tCase& c : refused) {
    SCOPED_TRACE(testing::Message() << c.high << ", " << c.low);
    tStatus2 s;
    EXPECT_EQ(scaleDoubles(*scaler, 9, {{c.high, c.low}}, s), (std::vector<tTicks>{{7, 7}}));
    EXPECT_EQ(s.getCode(), c.code);
    if (!c.reported.empty()) {
      EXPECT_EQ(items(s), c.reported);
    }
  }
}

// Ticks pass unchanged if each lies within the limits and both add up to the period. Nothing is
// converted, so a scaler used only for ticks never asks the resolver for the rate.
TEST(C8051PulseTrainUpdate, TicksAreCopiedWhenTheyFillThePeriod) {
  tUpdateFixture f;
  tScalerPtr scaler = f.newScaler();
  tStatus2 status;
  EXPECT_EQ(scaleTicks(*scaler, {{1000, 64536}, {65535, 1}}, status), (std::vector<tTicks>{{1000, 64536}, {65535, 1}}));
  EXPECT_EQ(status.getCode(), 0);
  // Ticks need no timebase.
  EXPECT_EQ(f.rateQueries(), 0u);

  struct tCase {
    std::uint32_t idleHigh;
    tTicks record;
    std::int32_t code;
    tItems reported;
  };
  // The first two have a wrong sum and name the side idleHigh leaves the rest to: 65536 - 1000 =
  // 64536 low, or 65536 - 64535 = 1001 high. The others fail the limits, which are checked before
  // the sum: 0 and 65536 would add up correctly, and 4294967295 + 1 would wrap to 0 in 32 bits.
  const tCase refused[] = {
      {0, {1000, 64535}, -200077, {{43, 4465}, {25, 64535}, {43, 4465}, {25, 64536}}},
      {1, {1000, 64535}, -200077, {{43, 4457}, {25, 1000}, {43, 4457}, {25, 1001}}},
      {0, {0, 65536}, -200688, {{195, 0}, {37, 1}, {38, 65535}}},
      {0, {1, 65536}, -200689, {{195, 65536}, {37, 1}, {38, 65535}}},
      {0, {4294967295u, 1}, -200688, {{195, 4294967295.0}, {37, 1}, {38, 65535}}},
  };
  for (const tCase& c : refused) {
    SCOPED_TRACE(c.record);
    tUpdateFixture g(24e6, c.idleHigh);
    tScalerPtr s = g.newScaler();
    tStatus2 st;
    // The good record ahead of the bad one is written and stays, so a caller may find part of its
    // output converted after an error.
    EXPECT_EQ(scaleTicks(*s, {{30000, 35536}, c.record}, st), (std::vector<tTicks>{{30000, 35536}, {7, 7}}));
    EXPECT_EQ(st.getCode(), c.code);
    EXPECT_EQ(items(st), c.reported);
  }
}

TEST(C8051PulseTrainUpdate, APeriodOf256TicksScalesToItsOwnPeriod) {
  tUpdateFixture f;
  // The mode and the limits belong together: with 256 ticks a side can have at most 255. Both are
  // set before the scaler is made.
  f.specification.setPeriodMode(kPulsePeriodMode256);
  f.specification.setTickLimits(1, 255);
  tScalerPtr scaler = f.newScaler();
  tStatus2 status;
  // f = 24e6 / 256 = 93750 Hz.
  EXPECT_EQ(scaleDoubles(*scaler, 8, {{0.25, 93750.0}}, status), (std::vector<tTicks>{{64, 192}}));
  EXPECT_EQ(scaleTicks(*scaler, {{200, 56}}, status), (std::vector<tTicks>{{200, 56}}));
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(asUpdate(scaler)->nominalFrequency(), 93750.0);
}

// These faults concern the whole call, so they are found before the first record and both output
// records keep their 7s. That differs from a bad value inside a record, which leaves the earlier
// ones converted.
TEST(C8051PulseTrainUpdate, RefusalsBeforeAnyRecord) {
  tUpdateFixture f;
  // The specification takes an unknown mode without complaint. It is refused when the scaler is
  // used, for ticks as well, since they too need the length of the period.
  f.specification.setPeriodMode(7);
  tScalerPtr odd = f.newScaler();
  tUpdateFixture g;
  tScalerPtr scaler = g.newScaler();
  const std::vector<std::pair<double, double>> records = {{0.5, 366.2109375}, {0.5, 366.2109375}};
  std::vector<tTicks> out(2, tTicks{7, 7});
  struct tCase {
    const char* what;
    nFluv100::iScaler* scaler;
    const void* in;
    std::ptrdiff_t inStride, outStride;
    std::uint32_t format;
    std::int32_t code;
  };
  // A stride may be larger than the record, as with 16 for ticks, but not smaller and not
  // negative. Formats 8 and 9 read 16 bytes per record, and the output takes 8.
  const tCase cases[] = {
      {"another period mode, times", odd.get(), records.data(), 16, 8, 9, -50256},
      {"another period mode, ticks", odd.get(), records.data(), 16, 8, 10, -50256},
      {"another format", scaler.get(), records.data(), 16, 8, 2, -50150},
      {"input stride below the record", scaler.get(), records.data(), 8, 8, 8, -50150},
      {"negative input stride", scaler.get(), records.data(), -16, 8, 8, -50150},
      {"output stride below the record", scaler.get(), records.data(), 16, 4, 8, -50150},
      {"no input", scaler.get(), nullptr, 16, 8, 8, -50004},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tStatus2 status;
    c.scaler->scale(c.in, c.inStride, out.data(), c.outStride, 2, c.format, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(out, (std::vector<tTicks>(2, tTicks{7, 7})));
  }
  tStatus2 chain;
  double values[2] = {};
  // The form that scales an array of doubles in place has no format and no room for tick pairs, so
  // it is refused even with valid arguments.
  scaler->scale(values, 2, chain);
  EXPECT_EQ(chain.getCode(), -50150);

  // Two doubles for formats 8 and 9, two 32-bit counts for 10, and 0 for a format it does not
  // know.
  EXPECT_EQ(scaler->getScaledDataWidth(8), 16u);
  EXPECT_EQ(scaler->getScaledDataWidth(9), 16u);
  EXPECT_EQ(scaler->getScaledDataWidth(10), 8u);
  EXPECT_EQ(scaler->getScaledDataWidth(2), 0u);
}

// A failed query passes its code on and is not remembered as a rate. The next call asks again, so
// a passing fault does not disable the scaler for good.
TEST(C8051PulseTrainUpdate, AFailedRateQueryConvertsNothingAndIsAskedAgain) {
  tUpdateFixture f(24e6, 0, -50150);
  tScalerPtr scaler = f.newScaler();
  tStatus2 status;
  EXPECT_EQ(scaleDoubles(*scaler, 8, {{0.5, 366.2109375}}, status), (std::vector<tTicks>{{7, 7}}));
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_FALSE(asUpdate(scaler)->timebaseKnown());
  // A fresh status, so that the 0 expected below cannot be confused with the error of the first
  // call.
  tStatus2 later;
  EXPECT_EQ(scaleDoubles(*scaler, 8, {{0.5, 366.2109375}}, later), (std::vector<tTicks>{{32768, 32768}}));
  EXPECT_EQ(later.getCode(), 0);
  EXPECT_EQ(f.rateQueries(), 2u);
}

TEST(C8051PulseTrainUpdate, TheSpecificationHandsItsSettingsToANewScaler) {
  tUpdateFixture f(24e6, 1);
  tStatus2 status;
  f.specification.setCounterPrimitiveID(41, status);
  f.specification.setSecondSelector(0, status);
  f.specification.setDataCode(1, status);
  // Assignment onto a default specification has to carry every setting, the pointer to the runtime
  // included. The copy shares the facade and must not outlive it.
  tUpdateSpecification copy;
  copy = f.specification;
  EXPECT_EQ(copy.getCounterPrimitiveID(), 41u);
  EXPECT_EQ(copy.getDataCode(), 1u);
  EXPECT_EQ(copy.runtime(), &f.facade);
  EXPECT_EQ(copy.reserved(), 0u);

  tScalerPtr scaler(copy.createScaler(status));
  ASSERT_NE(scaler, nullptr);
  const tUpdateScaler* made = asUpdate(scaler);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->idleHigh(), 1u);
  EXPECT_EQ(made->periodMode(), 202u);
  EXPECT_EQ(made->minimumTicks(), 1u);
  EXPECT_EQ(made->maximumTicks(), 65535u);
  // A fresh specification has no resolver yet.
  EXPECT_EQ(tUpdateSpecification().resolverPrimitiveID(), 4294967295u);

  // A class of another kind registered under the scaler's name.
  {
    // createScaler finds the class by name, so another class under that name could hand it an
    // object of the wrong kind. It has to check what it got and return null with an error. The
    // block keeps the impostor away from the rest of the test.
    const nTrell100::tClassImplementation impostor(
        "nHoldex100::tC8051OutputCounterPulseTrainUpdateScaler", nFluv100::iStreamDataMask::classID(),
        [](std::int32_t& s) -> nTrell100::tObject* {
          return nHolvar100::createByName<nTrell100::tObject>("nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler",
                                                              s);
        },
        &nHolvar100::destroyInstance);
    tStatus2 refused;
    EXPECT_EQ(copy.createScaler(refused), nullptr);
    EXPECT_EQ(refused.getCode(), -89000);
  }
}

// A scaler answers for the one channel it was given. For channel 2 it returns 0 and leaves the
// bytes alone; for its own channel 3 it marks all eight bytes, the width of one raw record.
TEST(C8051PulseTrainUpdate, TheScalerMarksItsOwnChannelsRecord) {
  tUpdateFixture f;
  tScalerPtr scaler = f.newScaler();
  tUpdateScaler* update = asUpdate(scaler);
  update->setChannel(3);
  auto* mask = nTrell100::cast<nFluv100::iStreamDataMask>(scaler->getScalerObject());
  ASSERT_NE(mask, nullptr);
  tStatus2 status;
  nFluv100::tStreamDataMaskBytes bytes{};
  EXPECT_EQ(mask->markStreamDataMask(2, bytes, status), 0u);
  EXPECT_EQ(bytes, nFluv100::tStreamDataMaskBytes{});
  EXPECT_EQ(mask->markStreamDataMask(3, bytes, status), 1u);
  EXPECT_EQ(bytes, (nFluv100::tStreamDataMaskBytes{255, 255, 255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(update->rawRecordWidth(), 8u);
}

// A scaler written to a stream and read back must work like the first one, and a stream with
// limits that make no sense must be refused as a whole.
TEST(C8051PulseTrainUpdate, TheScalerStreamsItsRuntimeAndLimitsAndRefusesUnsafeOnes) {
  tUpdateFixture f(24e6, 1);
  tScalerPtr scaler = f.newScaler();
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t stream = 0;
  nTrell100::cast<nTrell100::iExternalizable>(scaler->getScalerObject())->writeExternal(writer, stream);
  ASSERT_EQ(stream, 0);

  auto* rebuilt =
      nHolvar100::createByName<tUpdateScaler>("nHoldex100::tC8051OutputCounterPulseTrainUpdateScaler", stream);
  ASSERT_NE(rebuilt, nullptr);
  // Takes ownership, while the raw pointer stays in use for the methods of the class itself.
  tScalerPtr copy(rebuilt);
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  rebuilt->readExternal(reader, stream);
  ASSERT_EQ(stream, 0);
  EXPECT_EQ(rebuilt->idleHigh(), 1u);
  EXPECT_EQ(rebuilt->maximumTicks(), 65535u);
  tStatus2 status;
  // The runtime came back: the rebuilt scaler asks the same resolver.
  EXPECT_EQ(scaleDoubles(*copy, 9, {{0.001, 0.0017306667}}, status), (std::vector<tTicks>{{24000, 41536}}));
  EXPECT_EQ(status.getCode(), 0);

  struct tCase {
    std::uint32_t mode, minimum, maximum;
  };
  // An unknown mode, a minimum of 0, a minimum above the maximum, and a maximum that leaves the
  // other side no tick. Mode 74 is refused with a maximum of 256 already.
  const tCase refused[] = {{7, 1, 65535}, {202, 0, 65535}, {202, 10, 9}, {202, 1, 65536}, {74, 1, 65535}, {74, 1, 256}};
  for (const tCase& c : refused) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.minimum << ".." << c.maximum);
    nTrell100::tMemoryObjectWriter bad;
    std::int32_t s = 0;
    // The order must match what readExternal expects: runtime handle, resolver ID, period mode,
    // idle word, minimum, maximum. The idle word 0 differs from the 1 the scaler holds, so a read
    // applied halfway would show in the checks below.
    bad.writeU64(nArbo200::runtimeHandleOf(&f.facade), s);
    bad.writeU32(99, s);
    bad.writeU32(c.mode, s);
    bad.writeU32(0, s);
    bad.writeU32(c.minimum, s);
    bad.writeU32(c.maximum, s);
    nTrell100::tMemoryObjectReader badReader(bad.bytes());
    rebuilt->readExternal(badReader, s);
    EXPECT_EQ(s, -50150);
    EXPECT_EQ(rebuilt->periodMode(), 202u);
    EXPECT_EQ(rebuilt->idleHigh(), 1u);
    EXPECT_EQ(rebuilt->maximumTicks(), 65535u);
  }
  // Its runtime stayed too.
  EXPECT_EQ(scaleDoubles(*copy, 9, {{0.001, 0.0017306667}}, status), (std::vector<tTicks>{{24000, 41536}}));
}

}  // namespace
}  // namespace nHoldex100
