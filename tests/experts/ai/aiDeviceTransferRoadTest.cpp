// The transfer records of a compiled AI task on the real USB-L502 record:
// buffered through the DMA expert, then switched to on-demand timing.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "configurationObjectAudit.h"
#include "covauControl/dma.h"
#include "experts/ai/aiDeviceExpert.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "simulatedTerminals.h"

namespace {

using nHoldex100::tAICompileValues;
using nHoldex100::tAIDeviceExpert;
using nWenda100::tStatus2;

constexpr std::uint32_t kUSBL502 = 0x717A;

// Fixture for the whole path: a simulated device object goes into the expert's initialize, four
// channels are created on it, and each test then sets timing attributes and compiles against the
// fake facade. A fatal failure in SetUp keeps gtest from running the test body, so a test may rely
// on the expert and its channels.
class AIDeviceTransferRoad : public tConfigurationObjectTest {
 public:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    // The DMA double keeps its state outside the fixture, so calls left by an earlier test have to
    // go before the expert is made.
    covauControl::resetDMA();
    object = ferrouControl::addConfigurationObject(
        {terminals.dev1, {{nHoldex100::kPropertySimulated, 1}, {nHoldex100::kPropertyProductNumber, kUSBL502}}, {}});
    ferrouControl::tEEPROMCapabilitySeed eeprom;
    eeprom.contents.assign(4096, 0xFF);
    ferrouControl::setEEPROMCapability(object, eeprom);
    expert.reset(new (std::nothrow) tAIDeviceExpert());
    tStatus2 status;
    expert->initialize(facade, object, status);
    ASSERT_EQ(status.getCode(), 0);
    for (const char16_t* name : {u"ai0", u"ai1", u"ai2", u"ai3"}) {
      halmuControl::tPhysicalChannelChain chain;
      chain.add(halmuControl::tPhysicalChannelChain::make(name, u"Dev1"));
      ASSERT_NE(expert->createChannel(nArbo200::tString(std::u16string(u"Dev1/") + name), chain.top(), status),
                nullptr);
    }
    ASSERT_EQ(status.getCode(), 0);
  }
  void TearDown() override {
    // The expert goes first, since destroying it must also end its DMA input expert. The check has
    // to come before resetDMA, which could otherwise hide one left alive.
    expert.reset();
    EXPECT_TRUE(covauControl::liveInputExperts().empty());
    covauControl::resetDMA();
    tConfigurationObjectTest::TearDown();
  }

  template <class T>
  void setTiming(nArbo200::tAttributeID id, const T& value) {
    tStatus2 status;
    auto* attribute = nTrell100::cast<nArbo200::tAttribute<T>>(expert->getTimingExpert()->getAttributePtr(id, status));
    ASSERT_NE(attribute, nullptr) << id;
    attribute->setUserDesiredValue(value, status);
    ASSERT_EQ(status.getCode(), 0) << id;
  }
  const halmuControl::tStoredRecord* storedNamed(const char* supervisorPart) const {
    for (const auto& r : facade.storedRecords())
      if (r.className.find(supervisorPart) != std::string::npos) return &r;
    return nullptr;
  }
  template <class R>
  const R* stored() const {
    for (const auto& r : facade.storedRecords())
      if (const auto* typed = dynamic_cast<const R*>(r.record)) return typed;
    return nullptr;
  }
  std::vector<std::uint32_t> dmaSlots() const { return covauControl::slotsOf(expert->getDMAInputExpert()); }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* object = nullptr;
  // Declared last, so it is destroyed before the facade it was initialized with.
  std::unique_ptr<tAIDeviceExpert> expert;
};

TEST_F(AIDeviceTransferRoad, BufferedThenOnDemand) {
  setTiming<std::int32_t>(4935, 10388);
  setTiming<double>(4932, 1000.0);
  tStatus2 status;
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getLine() << " " << (status.getFile() ? status.getFile() : "");
  const tAICompileValues& v = expert->getCompileValues();
  EXPECT_EQ(v.transfer, nHoldex100::kAITransferBulk);
  EXPECT_EQ(v.bufferState, 2u);
  // Four channels of 2 bytes each make a scan of 8 bytes.
  EXPECT_EQ(v.scanSize, 8u);
  EXPECT_EQ(expert->waitMode.coerced(), nHoldex100::kAISleep);
  // Compile moves the wait mode by changing its default, so the attribute still counts as
  // untouched by the user.
  EXPECT_TRUE(expert->waitMode.isAtDefault());
  const std::vector<std::uint32_t> slots = dmaSlots();
  ASSERT_GE(slots.size(), 3u);
  // Slots 54 and 55 are the sleep wait mode being handed on. The size check above keeps begin() +
  // 3 inside the vector.
  EXPECT_EQ(std::vector<std::uint32_t>(slots.begin() + 1, slots.begin() + 3), (std::vector<std::uint32_t>{54, 55}));
  EXPECT_EQ(slots.back(), 4u);
  const auto* fifo = stored<nHolvar100::tAIDeviceFIFOSettings>();
  const auto* dma = stored<nHolvar100::tAI_DMATransferSettings>();
  ASSERT_NE(fifo, nullptr);
  ASSERT_NE(dma, nullptr);
  EXPECT_EQ(fifo->field1, 0);
  EXPECT_EQ(fifo->field4, 128u);  // 8972 = 256 samples of 2 bytes
  EXPECT_EQ(dma->field7, 1u);     // simulated
  EXPECT_EQ(dma->field8, 2u);
  EXPECT_EQ(expert->onboardBufferSize.coerced(), 64u);
  EXPECT_EQ(stored<nHolvar100::tAIImmediateTransferSettings>(), nullptr);

  // Unchanged: the DMA record is updated with reconfigure, the FIFO without; the size stays.
  const std::uint64_t size = expert->bufferSize.coerced();
  // Empties the journal so that just the second compile's updates are counted below.
  facade.clearJournal();
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(expert->bufferSize.coerced(), size);
  std::int32_t word = 0;
  const std::uint32_t dmaID = dma->getRuntimePrimitiveID(word), fifoID = fifo->getRuntimePrimitiveID(word);
  std::vector<std::uint32_t> reconfigures;
  for (const auto& call : facade.callsOf(halmuControl::tFacadeSlot::kUpdateSettings)) {
    if (call.primitiveID == dmaID || call.primitiveID == fifoID) reconfigures.push_back(call.reconfigure);
  }
  EXPECT_EQ(reconfigures, (std::vector<std::uint32_t>{1, 0}));

  // The switch works because the first compile stored its buffer size as a default: a size set by
  // the user would be refused without hardware timing (-200217).
  setTiming<std::int32_t>(4935, 10390);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getLine() << " " << (status.getFile() ? status.getFile() : "");
  EXPECT_EQ(expert->getCompileValues().transfer, nHoldex100::kAITransferProgrammedIO);
  // Call 46 releases the DMA expert once the immediate transfer has taken over.
  EXPECT_EQ(dmaSlots().back(), 46u);
  EXPECT_EQ(expert->waitMode.coerced(), nHoldex100::kAIPoll);
  EXPECT_EQ(stored<nHolvar100::tAI_DMATransferSettings>(), nullptr);
  const auto* immediate = stored<nHolvar100::tAIImmediateTransferSettings>();
  ASSERT_NE(immediate, nullptr);
  EXPECT_EQ(immediate->field2, 1u);
  EXPECT_EQ(immediate->field7, 1u);
  EXPECT_EQ(immediate->field18, 0xFFFFFFFFu);  // position 15
  EXPECT_EQ(immediate->samplePeriod.fraction, 0u);
  EXPECT_EQ(immediate->samplePeriod.seconds, 0);
  EXPECT_EQ(immediate->field12, 8u);  // position 19
  const nCaddo200::tTerminal& terminal = expert->getDeviceTerminal();
  // Environment (2, 0) is the device-side record's; a task using the user record would show (1,
  // 0).
  EXPECT_TRUE(terminal.environment() == nPavo100::tEnvironmentID(2, 0));
  EXPECT_EQ(terminal.rawDataWidth(), 8u);
}

}  // namespace
