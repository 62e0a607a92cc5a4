// The DMA library stand-in: the recording input DMA expert (slot log, primitive
// ID from slot 44, scripted answers, phases and terminal) and its faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "covauControl/dma.h"
#include "halmuControl/taskFacade.h"

namespace {

using covauControl::tDMACall;
using nCovaDX100::tDMAExpertFactory;

class CovauInputDMAExpert : public ::testing::Test {
 protected:
  void TearDown() override { covauControl::resetDMA(); }
};

template <class T>
class tCollector final : public nArbo200::iItemAdder<T> {
 public:
  void addItem(const T& item, nWenda100::tStatus2&) override { items.push_back(item); }
  std::vector<T> items;
};

TEST_F(CovauInputDMAExpert, RecordsSlotsInOrderAndOwnsOnePrimitiveID) {
  covauControl::scriptSlots(0, 42, 43, 4096);
  halmuControl::tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  auto* expert = tDMAExpertFactory::createInputExpert(status, 5);
  ASSERT_NE(expert, nullptr);
  EXPECT_EQ(covauControl::flagsOf(expert), 5u);
  EXPECT_EQ(covauControl::liveInputExperts(), std::vector<nCovaDX100::iInputDMADataTransferExpert*>{expert});
  expert->initialize(facade, status);
  const std::uint32_t id = covauControl::primitiveIDOf(expert);
  EXPECT_EQ(facade.outstandingIDs(), std::vector<std::uint32_t>{id});
  EXPECT_EQ(covauControl::facadeOf(expert), &facade);

  expert->setScanSize(4, status);
  expert->setSampleRate(1000.0, status);
  const std::uint32_t code = 12579;
  expert->setReferenceTrigger(code, status);
  nCovaDR100::tDMAConfigParamBlock block;
  block.setU32Attribute(2, 2);
  block.setU32Attribute(3, 4);
  block.setU32Attribute(0, 4);
  block.setU32Attribute(3, 4);
  expert->setConfigParamBlock(block, status);
  EXPECT_EQ(expert->getBufferSize(status), 4096u);
  EXPECT_EQ(expert->getTransferWord42(status), 42u);
  EXPECT_EQ(expert->getTransferWord43(status), 43u);
  EXPECT_EQ(expert->getPrimitiveID(status), id);
  expert->configure(status);
  ASSERT_EQ(status.getCode(), 0);

  std::vector<std::string> log;
  for (const tDMACall& call : covauControl::callsOf(expert)) log.push_back(covauControl::describe(call));
  EXPECT_EQ(log, (std::vector<std::string>{"44(" + std::to_string(id) + ")", "10(4)", "16(1000.000000)", "52(12579)",
                                           "8{2=2,3=4,0=4}", "18()", "42()", "43()", "4()", "45()"}));

  tCollector<nPavo100::tControlOperation> operations;
  expert->addCommitControlOperations(operations, status);
  expert->addStartControlOperations(operations, status);
  expert->addStopControlOperations(operations, status);
  expert->addUncommitControlOperations(operations, status);
  EXPECT_EQ(operations.items, (std::vector<nPavo100::tControlOperation>{{id, 1}, {id, 2}, {id, 3}, {id, 4}}));

  tCollector<nCaddo200::tTerminal*> terminals;
  std::uint32_t provided = 0;
  nCaddo200::iTerminalProviderExpert& provider = *expert;
  provider.addTerminals(terminals, provided, status);
  ASSERT_EQ(terminals.items.size(), 1u);
  EXPECT_EQ(provided, 1u);
  EXPECT_EQ(terminals.items[0]->primitiveID(), id);
  EXPECT_EQ(terminals.items[0]->rawDataWidth(), 4u);
  EXPECT_TRUE(terminals.items[0]->environment() == nPavo100::tEnvironmentID(2, 0));

  tDMAExpertFactory::destroyInputExpert(expert);
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(covauControl::liveInputExperts().empty());
  tDMAExpertFactory::destroyInputExpert(nullptr);
}

TEST_F(CovauInputDMAExpert, CreationAndSlotFaultsAndErrorsOnEntry) {
  nWenda100::tStatus2 status;
  covauControl::failNextInputExpert(-50352);
  EXPECT_EQ(tDMAExpertFactory::createInputExpert(status), nullptr);
  EXPECT_EQ(status.getCode(), -50352);
  EXPECT_EQ(tDMAExpertFactory::createInputExpert(status), nullptr);  // nothing made on an error

  nWenda100::tStatus2 good;
  auto* expert = tDMAExpertFactory::createInputExpert(good);
  ASSERT_NE(expert, nullptr);
  covauControl::failSlotAt(62, 2, -200000);
  expert->setBytesPerSample(2, good);
  expert->setBytesPerSample(4, good);
  EXPECT_EQ(good.getCode(), -200000);
  expert->setBytesPerSample(8, good);
  const auto calls = covauControl::callsOf(expert);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].statusAfter, -200000);
  EXPECT_EQ(calls[2].statusBefore, -200000);
  // Without slot 44 there is no facade and no ID to give back.
  EXPECT_EQ(covauControl::primitiveIDOf(expert), 0xFFFFFFFFu);
  tDMAExpertFactory::destroyInputExpert(expert);
}

TEST_F(CovauInputDMAExpert, ParamBlockReplacesInPlaceAndReportsOverflow) {
  nCovaDR100::tDMAConfigParamBlock block;
  for (std::uint32_t id = 0; id < nCovaDR100::tDMAConfigParamBlock::kCapacity; ++id) block.setU32Attribute(id, id);
  block.setU32Attribute(5, 50);
  EXPECT_FALSE(block.dropped());
  block.setU32Attribute(99, 1);
  EXPECT_TRUE(block.dropped());
  std::uint32_t value = 0;
  EXPECT_TRUE(block.getU32Attribute(5, value));
  EXPECT_EQ(value, 50u);
  EXPECT_FALSE(block.getU32Attribute(99, value));
  // The output side's plain sets append even a repeated attribute.
  nCovaDR100::tDMAConfigParamBlock appended;
  appended.set(3, 4);
  appended.set(3, 5);
  EXPECT_EQ(appended.size(), 2u);
  EXPECT_TRUE(appended.getU32Attribute(3, value));
  EXPECT_EQ(value, 5u);
}

}  // namespace
