// The counter scalers and the readable retrieval against a resolver supervisor hosted behind the task
// facade, as the host's runtime hosts it for the committed record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "experts/counter/c8051TimebaseScalers.h"
#include "experts/timing/c8051ReadableAttributeRetrieval.h"
#include "gantuControl/c8051Firmware.h"
#include "halmuControl/countsScaler.h"
#include "halmuControl/scaling.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/runtimeHandles.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;
using tPeriodScaler = tC8051InputTimebasePeriodMultiplyingScaler;

// Used both as the record's target and as the primitive ID of the firmware runtime, so the two
// agree.
constexpr std::uint32_t kFirmwareID = 5;
const nPavo100::tEnvironmentID kResolverEnvironment{1, 0};

// A resolver record committed to the facade and a supervisor hosted for it,
// whose firmware takes {255, 4, 1} (6 MHz).
struct tHostedResolver {
  // The order matters: the ID is allocated first because the record carries it, the record is
  // added under it, and only then can a supervisor be hosted for that ID. Failures gather in
  // status, which the constructor doesn't check.
  tHostedResolver() {
    // The log is reached through free functions and outlives a test, so counts such as scaleCalls
    // would otherwise include earlier tests.
    halmuControl::resetCountsScalerLog();
    auto& p = record.parameters;
    p.targetPrimitiveID = kFirmwareID;
    p.productNumber = 0x72CC;
    p.resolverMode = 1;
    p.applicationKind = 1;
    p.units = 1;
    id = facade.allocatePrimitiveID(status);
    record.setRuntimePrimitiveID(id, status.statusWord());
    facade.addSettings(record, "nHolvar100::tC8051TimebaseResolverSupervisor", kResolverEnvironment, status);
    // Set before the supervisor is hosted, so the reply is in place by the time resolve() commits.
    firmware.replyWith({255, 4, 1});
    supervisor = facade.hostSupervisor(id, kResolverEnvironment, runtime, status);
  }
  // Kept apart from the constructor so that a test can also use a scaler while the timebase is
  // still unresolved.
  void resolve() { supervisor->commit(status); }
  // Returns a scaler bound to the hosted resolver; the caller owns it and hands it to tScalerPtr.
  // The inner scaler's mask 0x00FFFFFF is what getStreamDataMask later shows through the wrapper.
  tPeriodScaler* newScaler() {
    auto* scaler = nHolvar100::createByName<tPeriodScaler>("nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler",
                                                           status.statusWord());
    scaler->setInnerScaler(new halmuControl::tCountsScaler(0x00FFFFFF), status);
    scaler->setRuntime(&facade, id, status);
    return scaler;
  }

  tStatus2 status;
  halmuControl::tFakeTaskFacade facade;
  // Declared before runtime, which is built from it; members are constructed in declaration order.
  gantuControl::tC8051Firmware firmware;
  gantuControl::tFirmwareRuntime runtime{firmware, kFirmwareID};
  nHolvar100::tC8051TimebaseResolverSettings record;
  std::uint32_t id = 0;
  // Filled in by hostSupervisor and not deleted here. It stays null if hosting yields nothing,
  // hence the check in the first test.
  nPavo100::iPrimitiveSupervisor* supervisor = nullptr;
};

struct tScalerDeleter {
  // The scalers are made by class name, so they are destroyed through their class too. The status
  // is dropped, because a deleter has no way to report it.
  void operator()(tPeriodScaler* s) const {
    std::int32_t status = 0;
    s->getClass()->deleteInstance(s, status);
  }
};
using tScalerPtr = std::unique_ptr<tPeriodScaler, tScalerDeleter>;

TEST(C8051PeriodScaler, TicksBecomeSecondsOfTheResolvedTimebaseOnceItIsResolved) {
  tHostedResolver r;
  ASSERT_NE(r.supervisor, nullptr);
  ASSERT_EQ(r.status.getCode(), 0);
  // Declared after r, so it is destroyed first and the facade it is bound to is still alive at
  // that point.
  tScalerPtr scaler(r.newScaler());
  const std::vector<std::uint32_t> counts = {6000, 12000, 3};
  std::vector<double> out(3, -1.0);

  tStatus2 early;
  // Counts lie 4 bytes apart, results 8 bytes apart, and 3 values are asked for.
  scaler->scale(counts.data(), 4, out.data(), 8, 3, nFluv100::kFormatF64, early);
  EXPECT_EQ(early.getCode(), -50150);
  // The timebase is asked for before the inner scaler runs, so an unresolved one leaves both the
  // log and the output buffer untouched.
  EXPECT_EQ(halmuControl::countsScalerLog().scaleCalls, 0u);
  EXPECT_EQ(out, (std::vector<double>(3, -1.0)));

  r.resolve();
  ASSERT_EQ(r.status.getCode(), 0);
  tStatus2 status;
  scaler->scale(counts.data(), 4, out.data(), 8, 3, nFluv100::kFormatF64, status);
  EXPECT_EQ(status.getCode(), 0);
  // At 6 MHz one tick is 1/6000000 s: 6000 ticks give 0.001 s, 12000 give 0.002 s and 3 give 0.5
  // microseconds.
  EXPECT_DOUBLE_EQ(out[0], 0.001);
  EXPECT_DOUBLE_EQ(out[1], 0.002);
  EXPECT_DOUBLE_EQ(out[2], 0.5e-6);
  // Another format is the inner scaler's alone.
  scaler->scale(counts.data(), 4, out.data(), 8, 3, 5, status);
  // The plain count, not multiplied by the period; the F64 path gave 0.001 for the same input.
  EXPECT_EQ(out[0], 6000.0);
  // Interleaved output, 16 bytes apart: every other slot untouched.
  std::vector<double> wide(6, -1.0);
  // With a stride of 16 bytes the three results land in wide[0], wide[2] and wide[4]. Multiplying
  // by the period must step by the same stride, or it would alter the -1.0 slots between them.
  scaler->scale(counts.data(), 4, wide.data(), 16, 3, nFluv100::kFormatF64, status);
  EXPECT_DOUBLE_EQ(wide[0], 0.001);
  EXPECT_EQ(wide[1], -1.0);
  EXPECT_DOUBLE_EQ(wide[4], 0.5e-6);
  EXPECT_EQ(halmuControl::countsScalerLog().lastOutStride, 16);
  EXPECT_EQ(scaler->getStreamDataMask(status), 0x00FFFFFFu);
  // The period is asked once: a failing resolver later changes nothing.
  r.supervisor->reset();
  // The scaler has kept the period from its first successful call, so resetting the supervisor
  // doesn't bring back -50150.
  scaler->scale(counts.data(), 4, out.data(), 8, 1, nFluv100::kFormatF64, status);
  EXPECT_DOUBLE_EQ(out[0], 0.001);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(C8051PeriodScaler, AFailingInnerScalerEndsTheCall) {
  tHostedResolver r;
  r.resolve();
  tScalerPtr scaler(r.newScaler());
  // Armed after the timebase is resolved, so the only failure the call can meet is the inner
  // scaler's.
  halmuControl::failCountsScaler(-12345);
  const std::uint32_t counts = 6000;
  double out = -1.0;
  tStatus2 status;
  scaler->scale(&counts, 4, &out, 8, 1, nFluv100::kFormatF64, status);
  EXPECT_EQ(status.getCode(), -12345);
  // The period isn't applied after a failure either: the output keeps its starting value.
  EXPECT_EQ(out, -1.0);
}

TEST(C8051PeriodScaler, StreamsItsRuntimeAndInnerScalerAndRebuildsByName) {
  tHostedResolver r;
  r.resolve();
  tScalerPtr scaler(r.newScaler());
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t stream = 0;
  scaler->writeExternal(writer, stream);
  ASSERT_EQ(stream, 0);

  // Made by name, the copy starts without the runtime and inner scaler that newScaler() sets;
  // readExternal must supply both. The mask shows that the inner scaler arrived, and the 0.001
  // that the runtime did.
  tScalerPtr copy(
      nHolvar100::createByName<tPeriodScaler>("nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler", stream));
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  copy->readExternal(reader, stream);
  ASSERT_EQ(stream, 0);
  ASSERT_NE(copy->getInnerScaler(), nullptr);
  tStatus2 status;
  EXPECT_EQ(copy->getStreamDataMask(status), 0x00FFFFFFu);
  const std::uint32_t counts = 6000;
  double out = 0.0;
  copy->scale(&counts, 4, &out, 8, 1, nFluv100::kFormatF64, status);
  EXPECT_DOUBLE_EQ(out, 0.001);

  // A nested object that is no scaler.
  nTrell100::tMemoryObjectWriter wrong;
  // Written by hand in the order readExternal takes it: 64-bit runtime handle, 32-bit primitive
  // ID, then the nested scaler object. A change to the stream layout must be made here and in the
  // stale stream below.
  wrong.writeU64(nArbo200::runtimeHandleOf(&r.facade), stream);
  wrong.writeU32(r.id, stream);
  wrong.writeObject(&r.record, "nHolvar100::tC8051TimebaseResolverSettings", stream);
  nTrell100::tMemoryObjectReader wrongReader(wrong.bytes());
  // This scaler already has a runtime and an inner scaler when the bad stream is read into it.
  tScalerPtr refused(r.newScaler());
  refused->readExternal(wrongReader, stream);
  EXPECT_EQ(stream, -89000);

  // A handle no facade answers to is no runtime.
  stream = 0;
  nTrell100::tMemoryObjectWriter stale;
  stale.writeU64(0xDEAD0000u, stream);
  stale.writeU32(r.id, stream);
  halmuControl::tCountsScaler nested;
  stale.writeObject(&nested, halmuControl::kCountsScalerClassName, stream);
  nTrell100::tMemoryObjectReader staleReader(stale.bytes());
  tScalerPtr orphan(
      nHolvar100::createByName<tPeriodScaler>("nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler", stream));
  orphan->readExternal(staleReader, stream);
  // Reading accepts the unknown handle; it shows only on use, with the same -50150 that an
  // unresolved timebase gives.
  ASSERT_EQ(stream, 0);
  tStatus2 query;
  orphan->scale(&counts, 4, &out, 8, 1, nFluv100::kFormatF64, query);
  EXPECT_EQ(query.getCode(), -50150);
}

// An input expression whose scaler is a counts scaler.
class tCountsExpression final : public nCaddo200::iInputExpression {
 public:
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext&, nWenda100::tStatus2& status) const override {
    return status.isFatal() ? nullptr : new halmuControl::tCountsScaler();
  }
};

TEST(C8051PeriodScaler, ExpressionsWrapTheirInputsScaler) {
  tHostedResolver r;
  r.resolve();
  // Baseline for the end of the test: both ways of disposing of a wrapper must also free the
  // counts scaler inside it.
  const std::size_t live = halmuControl::countsScalerLog().live;
  tCountsExpression counts;
  halmuControl::tScalingContext context;
  tC8051InputTimebasePeriodMultiplyingScaleExpression period(&counts);
  // Gives the expression the facade and resolver ID that the scalers it creates will query.
  period.prepare(&r.facade, r.id, r.status);
  nFluv100::iScaler* scaler = period.createScaler(context, r.status);
  ASSERT_NE(scaler, nullptr);
  const std::uint32_t ticks = 12000;
  double out = 0.0;
  scaler->scale(&ticks, 4, &out, 8, 1, nFluv100::kFormatF64, r.status);
  EXPECT_DOUBLE_EQ(out, 0.002);
  nTrell100::tObject* object = scaler->getScalerObject();
  std::int32_t deleted = 0;
  object->getClass()->deleteInstance(object, deleted);

  tC8051PositionEncoderScaleExpression encoder(0.25, &counts);
  nFluv100::iScaler* position = encoder.createScaler(context, r.status);
  ASSERT_NE(position, nullptr);
  position->scale(&ticks, 4, &out, 8, 1, nFluv100::kFormatF64, r.status);
  // 12000 counts times 0.25 is 3000. This expression needs no prepare, since it asks no resolver.
  EXPECT_DOUBLE_EQ(out, 3000.0);
  position->release();
  EXPECT_EQ(halmuControl::countsScalerLog().live, live);
  EXPECT_EQ(r.status.getCode(), 0);
}

TEST(C8051PeriodScaler, TheQueryingBaseCannotBeMadeByName) {
  const nTrell100::tClass* base = nTrell100::tClass::forName("nHoldex100::tC8051TimebaseResolverQueryingScaler");
  ASSERT_NE(base, nullptr);
  std::int32_t status = 0;
  // The class is registered, so forName finds it, but creating an instance gives null and an
  // error.
  EXPECT_EQ(base->newInstance(status), nullptr);
  EXPECT_EQ(status, -88306);
}

TEST(C8051ReadableAttributeRetrieval, ReadsTheResolversAnswerIntoTheAttribute) {
  tHostedResolver r;
  r.resolve();
  nArbo200::tAttribute<std::uint32_t> prescaler(8761);
  nArbo200::tAttribute<double> rate(6322);
  struct tCase {
    std::uint32_t code;
    nArbo200::iAttribute* attribute;
    std::int32_t expected;
  };
  // The three failing rows share rate and come after the row that fills it, so the final check of
  // 6e6 also shows that a failed retrieval leaves the earlier value alone.
  const tCase cases[] = {
      {0xC8054, &prescaler, 0}, {0xC8058, &rate, 0},      {0xC8056, &rate, -89000},
      {0xC8053, &rate, -50150}, {0xC8061, &rate, -50150},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.code);
    tC8051ReadableAttributeRetrieval retrieval(c.code);
    retrieval.setRuntime(&r.facade, static_cast<std::int32_t>(r.id));
    // Cleared for each row, so that the count of one below covers this retrieval only.
    r.facade.clearJournal();
    tStatus2 status;
    retrieval.retrieve(*c.attribute, status);
    EXPECT_EQ(status.getCode(), c.expected);
    // The control is sent whatever the code.
    EXPECT_EQ(r.facade.callsOf(halmuControl::tFacadeSlot::kExecuteControlOperation).size(), 1u);
  }
  EXPECT_EQ(prescaler.coerced(), 4u);
  EXPECT_EQ(rate.coerced(), 6e6);

  // Without setRuntime there is no facade to ask, which has its own code, distinct from a refused
  // attribute.
  tC8051ReadableAttributeRetrieval unbound(0xC8058);
  tStatus2 status;
  unbound.retrieve(rate, status);
  EXPECT_EQ(status.getCode(), -50004);
}

}  // namespace
}  // namespace nHoldex100
