// The synchronous-scanning stand-in's master (logged calls, protocol list)
// and accessory sequence (one own operation per phase, clear).
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "skarvuControl/scanning.h"

namespace {

// Collects the operations that a sequence adds, in the order of the calls, so that a test can
// compare them by index.
class tCollector final : public nArbo200::iItemAdder<nPavo100::tControlOperation> {
 public:
  void addItem(const nPavo100::tControlOperation& item, nWenda100::tStatus2&) override { items.push_back(item); }
  std::vector<nPavo100::tControlOperation> items;
};

TEST(SkarvuMaster, LogsItsCallsAndKeepsTheNonNullProtocols) {
  // Other masters may be alive, so the count is checked against this baseline.
  const std::size_t live = skarvuControl::liveMasters();
  auto* master = new (std::nothrow) nSkarv100::tSynchronousScanningMaster();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(skarvuControl::liveMasters(), live + 1);
  nWenda100::tStatus2 status;
  nTrell100::tGUID guid{};
  guid.data1 = 7;
  master->initialize(guid, status);
  master->setAccessoryAdvanceOutputTermID(6381, status);
  master->setCommModeAdvancePinName(0, u"AIHoldComplete", status);
  // The master is handed plain pointers to these two, so they must outlive it; it is deleted
  // before they go out of scope.
  nSkarv100::tSynchronousScanningProtocol first(status);
  nSkarv100::tSynchronousScanningProtocol second(status);
  nArbo200::tVector<nSkarv100::iSynchronousScanningProtocol*> protocols;
  protocols.push_back(&first);
  // A null between two real entries: the log reports 2 of 3, and the kept list closes the gap
  // without changing the order.
  protocols.push_back(nullptr);
  protocols.push_back(&second);
  master->setScanningProtocolPtrVtr(protocols, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(
      skarvuControl::logOf(master),
      (std::vector<std::string>{"initialize(guid)", "setAccessoryAdvanceOutputTermID(6381)",
                                "setCommModeAdvancePinName(0, AIHoldComplete)", "setScanningProtocolPtrVtr(2 of 3)"}));
  EXPECT_EQ(skarvuControl::protocolsOf(master),
            (std::vector<nSkarv100::iSynchronousScanningProtocol*>{&first, &second}));
  EXPECT_EQ(skarvuControl::deviceOf(master).data1, 7u);

  nWenda100::tStatus2 failed;
  failed._allocateImplementationObject(-1, "test", "test", 1, nullptr);
  // The status already holds an error, so the call is not logged and the log stays at four lines.
  master->setCommModeSyncPinName(1, u"PFI7", failed);
  EXPECT_EQ(skarvuControl::logOf(master).size(), 4u);
  delete master;
  EXPECT_EQ(skarvuControl::liveMasters(), live);
}

TEST(SkarvuSequence, EachPhaseAddsItsOwnOperationAndClearIsLogged) {
  nWenda100::tStatus2 status;
  auto* sequence = new (std::nothrow) nSkarv100::tAccessoryControlOperationSequence(status);
  ASSERT_NE(sequence, nullptr);
  const std::uint32_t id = skarvuControl::primitiveIDOf(sequence);
  tCollector adder;
  // The calls stand in the order of the operation numbers: call k, counted from 0, must add
  // operation k + 1 under the sequence's own ID, so the last one, trigger routing uncommit, adds
  // 8. Moving a call breaks the comparison by index.
  sequence->addTriggerRoutingCommitOperations(adder, status);
  sequence->addScanningCommitOperations(adder, status);
  sequence->addPreScanningStartOperations(adder, status);
  sequence->addScanningStartOperations(adder, status);
  sequence->addScanningStopOperations(adder, status);
  sequence->addPostScanningStopOperations(adder, status);
  sequence->addScanningUncommitOperations(adder, status);
  sequence->addTriggerRoutingUncommitOperations(adder, status);
  // Adds no operation, but a ninth log line.
  sequence->clear(status);
  ASSERT_EQ(adder.items.size(), 8u);
  for (std::uint32_t k = 0; k < 8; ++k) EXPECT_EQ(adder.items[k], (nPavo100::tControlOperation{id, k + 1}));
  EXPECT_EQ(skarvuControl::logOf(sequence).back(), "clear");
  EXPECT_EQ(skarvuControl::logOf(sequence).size(), 9u);
  delete sequence;

  // Has to be armed before the constructor runs. The refused sequence still gets an ID, and not
  // the one of the sequence deleted above.
  skarvuControl::failNextSequence(-50352);
  nWenda100::tStatus2 failing;
  nSkarv100::tAccessoryControlOperationSequence refused(failing);
  EXPECT_EQ(failing.getCode(), -50352);
  EXPECT_NE(skarvuControl::primitiveIDOf(&refused), id);
}

}  // namespace
