// A counter input task as the host builds it: the counter device expert by class name in the real
// libholvaru.so on both C8051 products, edge counting committed as one counter record with its phases.
#include <gtest/gtest.h>

#include <vector>

#include "configurationObjectAudit.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "loadedModule.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/class.h"
#include "simulatedTerminals.h"
#include "tests/runtime/settings/streamListing.h"

namespace {

using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

struct tAdder : nArbo200::iItemAdder<nPavo100::tControlOperation> {
  void addItem(const nPavo100::tControlOperation& op, tStatus2&) override { items.push_back(op); }
  std::vector<nPavo100::tControlOperation> items;
};

class C8051CounterTask : public holvaruTest::tLoadedModuleTestOn<tConfigurationObjectTest> {
 protected:
  void TearDown() override {  // NOLINT(readability-identifier-naming): GoogleTest's hook
    std::int32_t word = 0;
    if (_object != nullptr) _object->getClass()->deleteInstance(_object, word);
    _object = nullptr;
    tConfigurationObjectTest::TearDown();
  }
  nArbo200::iDeviceExpert* device(std::uint32_t product, tStatus2& status) {
    auto* configuration = ferrouControl::addConfigurationObject({_terminals.dev1, {{0x58C00010u, product}}, {}});
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tC8051CounterDeviceExpert");
    if (cls == nullptr) return nullptr;
    _object = cls->newInstance(status.statusWord());
    auto* expert = nTrell100::cast<nArbo200::iDeviceExpert>(_object);
    if (expert != nullptr) expert->initialize(_facade, configuration, status);
    return expert;
  }

  holvaruTest::tSimulatedTerminals _terminals;
  halmuControl::tFakeTaskFacade _facade;
  nTrell100::tObject* _object = nullptr;
};

TEST_F(C8051CounterTask, EdgeCountingOnTheSecondCounter) {
  for (std::uint32_t product : {0x72CCu, 0x72F3u}) {
    SCOPED_TRACE(product);
    TearDown();
    SetUp();
    tStatus2 status;
    nArbo200::iDeviceExpert* expert = device(product, status);
    ASSERT_NE(expert, nullptr);
    ASSERT_EQ(status.getCode(), 0);
    halmuControl::tPhysicalChannelChain chain;
    chain.add(halmuControl::tPhysicalChannelChain::make(u"_ctr1", u"", _terminals.dev1));
    nArbo200::iChannelExpert* channel = expert->createChannel(nArbo200::tString(u"edges"), chain.top(), status);
    ASSERT_NE(channel, nullptr);
    auto* type = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(channel->queryChannelAttributePtr(6304, status));
    ASSERT_NE(type, nullptr);
    tAttributeAccess::hostSet(*type, 10125, status);
    auto* edge = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(channel->queryChannelAttributePtr(1687, status));
    auto* initial =
        nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(channel->queryChannelAttributePtr(1688, status));
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(initial, nullptr);
    tAttributeAccess::hostSet(*edge, 10280, status);
    tAttributeAccess::hostSet(*initial, 100u, status);
    expert->analyzeChannels(status);
    expert->analyzeTiming(status);
    expert->compile(status);
    ASSERT_EQ(status.getCode(), 0);

    ASSERT_EQ(_facade.storedRecords().size(), 1u) << "no resolver record";
    const halmuControl::tStoredRecord& stored = _facade.storedRecords()[0];
    EXPECT_EQ(stored.className, "nHolvar100::tC8051CounterSupervisor");
    EXPECT_EQ(stored.environment, nPavo100::tEnvironmentID(2, 0, ""));
    const auto values = nHolvar100::nTest::listStream(stored.snapshots[0]);
    ASSERT_GE(values.size(), 17u);
    std::vector<std::int64_t> fields;
    fields.push_back(values[0].number);
    for (std::size_t i = 2; i < 17; ++i) fields.push_back(values[i].number);
    EXPECT_EQ(fields, (std::vector<std::int64_t>{1, 0, 0, 1, 1, 100, 255, 0, 1, 0, 255, 0, 255, 0, 255, 1}));

    auto* controls = nTrell100::cast<nArbo200::iControlProviderExpert>(_object);
    ASSERT_NE(controls, nullptr);
    tAdder adder;
    controls->addCommitControlOperations(adder, status);
    controls->addStartControlOperations(adder, status);
    controls->addStopControlOperations(adder, status);
    controls->addUncommitControlOperations(adder, status);
    const std::uint32_t id = stored.primitiveID;
    EXPECT_EQ(adder.items, (std::vector<nPavo100::tControlOperation>{{id, 1}, {id, 4100}, {id, 4101}, {id, 4}}));

    expert->compile(status);
    EXPECT_EQ(_facade.storedRecords()[0].reconfigures, std::vector<std::uint32_t>{1});
    std::int32_t word = 0;
    _object->getClass()->deleteInstance(_object, word);
    _object = nullptr;
    EXPECT_TRUE(_facade.storedRecords().empty());
    EXPECT_TRUE(_facade.audit().empty());
  }
}

}  // namespace
