// The DAC-reference committal strategy over a fake task facade, and the
// nominal output retriever made by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "experts/ao/aoAttributeIDs.h"
#include "experts/ao/dummyAOCalibrationDataRetriever.h"
#include "experts/ao/groundDACReferenceCommittalStrategy.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/description.h"
#include "runtime/core/broker.h"
#include "runtime/core/status.h"

namespace {

using halmuControl::tAttributeAccess;
using halmuControl::tFacadeSlot;
using halmuControl::tFakeTaskFacade;
using nHoldex100::tGroundDACReferenceCommittalStrategy;
using nWenda100::tStatus2;

constexpr std::uint32_t kDAC = 17;

// Wires one attribute to one strategy, and the strategy to a recording facade: a set on grounded
// reaches the strategy's commit, and what that sends is read back from the facade. The attribute
// holds a pointer to the strategy, so the strategy is declared first and destroyed later.
// groundReferenceEnabled keeps its default here; the tests that expect a send set it to 1.
struct GroundStrategy : ::testing::Test {
  GroundStrategy() {
    strategy.fill(kDAC, &facade);
    grounded.setCommittalStrategy(&strategy);
  }
  // The codes sent to the DAC primitive, in order.
  std::vector<std::uint32_t> sent() const {
    std::vector<std::uint32_t> codes;
    for (const auto& call : facade.callsOf(tFacadeSlot::kExecuteControlOperation)) {
      // Non-fatal EXPECTs, since googletest's ASSERT macros return without a value and don't
      // compile in a function that returns one.
      EXPECT_EQ(call.operation.runtimePrimitiveID, kDAC);
      EXPECT_FALSE(call.hasIn || call.hasOut);
      codes.push_back(call.operation.operationCode);
    }
    return codes;
  }
  std::int32_t set(std::uint32_t value) {
    tStatus2 status;
    tAttributeAccess::hostSet(grounded, value, status);
    return status.getCode();
  }

  tFakeTaskFacade facade;
  tGroundDACReferenceCommittalStrategy strategy;
  nArbo200::tAttribute<std::uint32_t> grounded{nHoldex100::kAttrAOReferenceGrounded};
};

TEST_F(GroundStrategy, FirstCommitAlwaysSendsThenOnlyChanges) {
  strategy.groundReferenceEnabled = 1;
  EXPECT_EQ(set(0), 0);  // unchanged, but the first send is forced
  EXPECT_EQ(set(1), 0);
  EXPECT_EQ(set(1), 0);
  EXPECT_EQ(set(0), 0);
  // 0 is sent as 258 and 1 as 257. The four sets send 258 (forced), 257 (changed), nothing (1
  // again) and 258 (changed).
  EXPECT_EQ(sent(), (std::vector<std::uint32_t>{258, 257, 258}));
}

TEST_F(GroundStrategy, GroundingNotAllowedRefusesAndSendsNothing) {
  // With grounding left disabled, 0 is accepted, but even the forced first send isn't made.
  EXPECT_EQ(set(0), 0);
  EXPECT_EQ(set(1), nHoldex100::kGroundingNotAllowed);
  EXPECT_EQ(grounded.coerced(), 0u);  // restored by the attribute
  EXPECT_TRUE(sent().empty());
  tStatus2 refused;
  // Set again with a status kept here, because set() returns just the code and the description is
  // needed.
  tAttributeAccess::hostSet(grounded, 1u, refused);
  const auto* description = refused.getDescription();
  ASSERT_NE(description, nullptr);
  std::vector<std::int32_t> tags;
  for (const auto& item : description->getReportItems()) tags.push_back(item.tag);
  EXPECT_EQ(tags, (std::vector<std::int32_t>{43, 83, 43, 83}));
}

TEST_F(GroundStrategy, NoRunTimeControlRefusesWithoutRecording) {
  strategy.groundReferenceEnabled = 1;
  facade.setRunTimeControlAvailable(0);
  EXPECT_EQ(set(1), nHoldex100::kRunTimeControlUnavailable);
  facade.setRunTimeControlAvailable(1);
  EXPECT_EQ(set(0), 0);  // still the forced first send
  EXPECT_EQ(sent(), (std::vector<std::uint32_t>{258}));
}

TEST_F(GroundStrategy, AFailedSendIsSentAgain) {
  strategy.groundReferenceEnabled = 1;
  // Fails one 257 with -50150. The repeated 1 must go out again although the value hasn't changed,
  // so the value is recorded, and forceSend cleared, after a send that succeeds and not before it.
  facade.scriptReply({kDAC, 257}, {}, -50150, 1);
  EXPECT_EQ(set(1), -50150);
  EXPECT_EQ(set(1), 0);
  EXPECT_EQ(sent(), (std::vector<std::uint32_t>{257, 257}));
  EXPECT_EQ(strategy.lastValue, 1u);
  EXPECT_EQ(strategy.forceSend, 0u);
}

TEST_F(GroundStrategy, OtherAttributesAreLeftAlone) {
  strategy.groundReferenceEnabled = 1;
  nArbo200::tAttribute<std::uint32_t> other{nHoldex100::kAttrAOGroundingAllowed};
  // other has the right value type and the wrong ID, wrongKind the right ID and the wrong type;
  // the strategy acts when both match. commit is called directly because neither attribute has the
  // strategy installed.
  nArbo200::tAttribute<double> wrongKind{nHoldex100::kAttrAOReferenceGrounded};
  tStatus2 status;
  EXPECT_EQ(strategy.commit(other, status), 0u);
  EXPECT_EQ(strategy.commit(wrongKind, status), 0u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(sent().empty());
  // Still set, so the first commit of the real attribute is sent even if its value is unchanged.
  EXPECT_EQ(strategy.forceSend, 1u);
}

TEST(NominalAORetriever, MadeByNameAppendsZeroAndOne) {
  tStatus2 status;
  nHoldex100::iCalibrationDataRetriever* retriever =
      nHoldex100::newCalibrationDataRetriever("nHoldex100::tDummyAOCalibrationDataRetriever", status);
  ASSERT_NE(retriever, nullptr);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_NE(nTrell100::cast<nHoldex100::iAOCalibrationDataRetriever>(retriever), nullptr);
  retriever->initialize({}, nullptr, status);
  retriever->loadCalibrationData(status);
  nArbo200::tVector<double> coefficients;
  // The 7.0 already there shows that the coefficients are appended and don't replace what the
  // vector holds.
  coefficients.push_back(7.0);
  retriever->getScalingCoefficients(coefficients, nullptr, status);
  EXPECT_EQ(std::vector<double>(coefficients.begin(), coefficients.end()), (std::vector<double>{7.0, 0.0, 1.0}));
  tStatus2 failing;
  // A status that is already fatal makes the call leave the vector as it was.
  nHolvar100::raiseStatus(failing, -1, "test", 1);
  nArbo200::tVector<double> untouched;
  retriever->getScalingCoefficients(untouched, nullptr, failing);
  EXPECT_TRUE(untouched.empty());
  auto* nominal = nTrell100::cast<nHoldex100::iAOCalibrationDataRetriever>(retriever);
  EXPECT_EQ(nominal->getFirstValue(), 0.0);
  EXPECT_EQ(nominal->getSecondValue(), 0.0);
  std::int32_t deleteStatus = 0;
  // The object was made by class name, so it is given back through its class and not with delete.
  retriever->getClass()->deleteInstance(retriever->___VlkGetTObject(), deleteStatus);
  EXPECT_EQ(deleteStatus, 0);
}

TEST(NominalAORetriever, TheInterfaceRefusesCreationAndDeletion) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::iAOCalibrationDataRetriever");
  ASSERT_NE(cls, nullptr);
  std::int32_t status = 0;
  EXPECT_EQ(cls->newInstance(status), nullptr);
  EXPECT_EQ(status, nHolvar100::kAbstractClass);
  // Its destroy callback leaves the object alone.
  nHoldex100::tDummyAOCalibrationDataRetriever object;
  // Cleared because newInstance left kAbstractClass in it, and deleteInstance keeps an error it is
  // given, as the -5 below shows.
  status = 0;
  cls->deleteInstance(&object, status);
  EXPECT_EQ(status, nHolvar100::kAbstractClass);
  status = -5;
  cls->deleteInstance(&object, status);
  EXPECT_EQ(status, -5);
  EXPECT_EQ(object.getFirstValue(), 0.0);
}

}  // namespace
