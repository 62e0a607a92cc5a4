// The counter attribute map (lookup table beside the registration list) and the C8051 groups' orders.
#include <gtest/gtest.h>

#include <vector>

#include "experts/counter/c8051CounterAttributeManager.h"
#include "halmuControl/taskFacade.h"
#include "initializers/c8051CounterInitializers.h"
#include "nTrell100/objectStream.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

// Records the ID that follows each record's kind.
class tIDRecorder final : public nTrell100::iObjectWriter {
 public:
  void writeString(const char* v, std::int32_t& s) override { _inner.writeString(v, s); }
  void writeString(const char* v, std::uint32_t n, std::int32_t& s) override { _inner.writeString(v, n, s); }
  void writeU8(std::uint8_t v, std::int32_t& s) override { _inner.writeU8(v, s); }
  void writeI16(std::int16_t v, std::int32_t& s) override { _inner.writeI16(v, s); }
  void writeU16(std::uint16_t v, std::int32_t& s) override {
    // Arms the recorder: the next U32 is taken as an ID, and those after it are skipped until
    // another U16 comes. For a U16, then U32 6271, then U32 5, just 6271 is kept. This rests on an
    // exported record starting with a U16 kind and the U32 ID; a value that wrote a U16 and then a
    // U32 would be taken for an ID too.
    _next = true;
    _inner.writeU16(v, s);
  }
  void writeI32(std::int32_t v, std::int32_t& s) override { _inner.writeI32(v, s); }
  void writeU32(std::uint32_t v, std::int32_t& s) override {
    if (_next) ids.push_back(v);
    _next = false;
    _inner.writeU32(v, s);
  }
  void writeU64(std::uint64_t v, std::int32_t& s) override { _inner.writeU64(v, s); }
  void writeF64(double v, std::int32_t& s) override { _inner.writeF64(v, s); }
  void writeObject(const nTrell100::iExternalizable* o, const char* n, std::int32_t& s) override {
    // The inner writer doesn't know this class, so what the object itself writes doesn't pass
    // through here and adds no IDs.
    _inner.writeObject(o, n, s);
  }
  void writeGUID(const nTrell100::tGUID& v, std::int32_t& s) override { _inner.writeGUID(v, s); }

  std::vector<std::uint32_t> ids;

 private:
  nTrell100::tMemoryObjectWriter _inner;
  bool _next = false;
};

// Every listed attribute set by the user, then exported.
std::vector<std::uint32_t> exportedIDs(const tAttributeMap& map) {
  // Changes the state and not the value. The map is const but its attributes aren't, so they stay
  // user-set after the call.
  for (nArbo200::iAttribute* a : map.registered()) a->setValueState(nArbo200::kValueStateUserSet);
  tIDRecorder writer;
  tStatus2 status;
  map.exportAll(writer, status);
  EXPECT_EQ(status.getCode(), 0);
  return writer.ids;
}

TEST(C8051CounterAttributeGroups, GroupsExportInRegistrationOrderAndTakeTheOwner) {
  halmuControl::tFakeTaskFacade facade;
  tStatus2 status;
  tC8051CounterAttributeManager manager(2, &facade, status);
  ASSERT_EQ(status.getCode(), 0);
  auto& timing = manager.timing();
  timing.registerAttributes(&facade, status);
  // The IDs come out in registration order, which isn't numeric order, so the whole sequence is
  // compared. Reordering or adding registrations changes this list and the exported stream with
  // it.
  EXPECT_EQ(exportedIDs(timing),
            (std::vector<std::uint32_t>{5269, 4931, 4935, 4932, 6226, 4865, 5011, 5127, 5124, 6415, 4966,
                                        4985, 4992, 5140, 5143, 5141, 4864, 4880, 1412, 1413, 5719}));
  EXPECT_TRUE(timing.isRegistered());
  EXPECT_EQ(timing.find(4932), &timing.sampleClockRate);
  EXPECT_EQ(timing.sampleClockRate.getID(), 4932u);
  // The cast gives both sides the same pointer type; the owner is the facade that was passed to
  // registerAttributes.
  EXPECT_EQ(timing.sampleClockRate.owner(), static_cast<nArbo200::iTaskFacade*>(&facade));
  EXPECT_EQ(timing.find(4933), nullptr);

  auto* channel = manager.channel(1);
  ASSERT_NE(channel, nullptr);
  // Two counters give the indexes 0 and 1; 2 is past the end and gives null.
  EXPECT_EQ(manager.channel(2), nullptr);
  // Read before the channel's registerAttributes, so these are the values it has from
  // construction.
  EXPECT_EQ(channel->applicationKind, nC8051CounterAttributeManager::kNoApplicationKind);
  EXPECT_EQ(channel->inUse, 0u);
  channel->registerAttributes(&facade, status);
  EXPECT_EQ(exportedIDs(*channel), (std::vector<std::uint32_t>{6271, 6304, 6325, 6438}));

  nC8051CounterAttributeManager::tBaseMeasurementAttributes measurement;
  measurement.registerAttributes(&facade, status);
  EXPECT_EQ(exportedIDs(measurement), (std::vector<std::uint32_t>{512, 328, 329, 336}));
  nC8051CounterAttributeManager::tBaseMeasurementWithTimebaseAttributes timebase;
  timebase.registerAttributes(&facade, status);
  EXPECT_EQ(exportedIDs(timebase), (std::vector<std::uint32_t>{323, 322, 6322, 6323, 8761}));
  nC8051CounterAttributeManager::tBaseGenerationAttributes generation;
  generation.registerAttributes(&facade, status);
  EXPECT_EQ(exportedIDs(generation),
            (std::vector<std::uint32_t>{825, 833, 6338, 6339, 661, 659, 660, 6414, 8959, 8813, 6369, 4464}));
  manager.device().registerAttributes(&facade, status);
  EXPECT_EQ(exportedIDs(manager.device()), (std::vector<std::uint32_t>{6252}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST(C8051CounterAttributeGroups, ADuplicateKeepsTheFirstForLookupAndBothForExport) {
  tAttributeMap map;
  nArbo200::tAttribute<std::uint32_t> first;
  nArbo200::tAttribute<std::uint32_t> second;
  nArbo200::tAttribute<std::uint32_t> neighbour;  // same bucket
  tStatus2 status;
  map.add(7, first, status);
  // Lookup and export use separate structures: the table keeps one entry per ID, the list keeps
  // both registrations. So second gets its ID and is exported, but find(7) still returns first.
  map.add(7, second, status);
  map.add(107, neighbour, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(map.find(7), &first);
  // Shares a bucket with 7, so the lookup has to compare IDs and not just take what the bucket
  // holds.
  EXPECT_EQ(map.find(107), &neighbour);
  EXPECT_EQ(second.getID(), 7u);
  // Counts distinct IDs, 7 and 107, while the export below has three entries.
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(exportedIDs(map), (std::vector<std::uint32_t>{7, 7, 107}));
  map.clear(status);
  EXPECT_EQ(map.find(7), nullptr);
  EXPECT_TRUE(map.registered().empty());
}

TEST(C8051CounterAttributeGroups, TheProductsTimingInitializerRunsOnTheGroup) {
  tStatus2 status;
  const nHolvar100::tDeviceDescription* device = nHolvar100::findDeviceDescription(0x72CC, status);
  ASSERT_NE(device, nullptr);
  const tC8051CounterInitializerEntry* row = findC8051CounterInitializers(*device);
  ASSERT_NE(row, nullptr);
  halmuControl::tFakeTaskFacade facade;
  tC8051CounterAttributeManager manager(2, &facade, status);
  manager.timing().registerAttributes(&facade, status);
  tAttributeMapProvider provider(manager.timing());
  // Runs after registration, since the provider reaches the attributes through the group's map.
  // The initializer's work shows in the defaults, so the checks read getDefaultValue.
  row->device[1](provider, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(manager.timing().masterTimebaseRate.getDefaultValue(), 24000000.0);
  EXPECT_EQ(manager.timing().sampleTimingType.getDefaultValue(), 10390);
  EXPECT_EQ(manager.timing().timebaseSource.getDefaultValue(), nArbo200::tString(u"OnboardClock"));
}

TEST(C8051CounterAttributeGroups, MeasurementGroupsExportInMemberOrder) {
  halmuControl::tFakeTaskFacade facade;
  tStatus2 status;
  using namespace nC8051CounterAttributeManager;
  // Takes auto& because the groups have different types. Registering comes first: a group that
  // isn't registered has nothing in its list to export.
  auto exported = [&](auto& group) {
    group.registerAttributes(&facade, status);
    return exportedIDs(group);
  };
  tPeriodAttributes period;
  tFrequencyAttributes frequency;
  tTwoEdgeAttributes twoEdge;
  tPositionAttributes position;
  tPositionLinearAttributes linear;
  // Period, frequency and two-edge share their first two IDs, 6301 and 6300, and differ from there
  // on.
  EXPECT_EQ(exported(period), (std::vector<std::uint32_t>{6301, 6300, 6307, 6308, 2130, 6444, 6445, 6446}));
  EXPECT_EQ(exported(frequency), (std::vector<std::uint32_t>{6301, 6300, 6305, 6306, 1945, 324, 325, 327}));
  EXPECT_EQ(exported(twoEdge), (std::vector<std::uint32_t>{6301, 6300, 6316, 6317, 2099, 6318, 2100}));
  EXPECT_EQ(exported(position), (std::vector<std::uint32_t>{8678, 8605, 8606, 8607, 2192, 2184, 2185}));
  EXPECT_EQ(exported(linear), (std::vector<std::uint32_t>{6313, 2321, 2325}));
  EXPECT_EQ(frequency.find(6305), &frequency.units);
  EXPECT_EQ(status.getCode(), 0);
}

// Two-edge separation's terminals swap between the counters.
TEST(C8051CounterAttributeGroups, TheTwoEdgeInitializerByCounter) {
  tStatus2 status;
  const tC8051CounterInitializerEntry* row =
      findC8051CounterInitializers(*nHolvar100::findDeviceDescription(0x72CC, status));
  ASSERT_NE(row, nullptr);
  halmuControl::tFakeTaskFacade facade;
  for (std::uint32_t counter : {0u, 1u}) {
    // A new group per counter, so the defaults set for counter 0 can't be mistaken for those of
    // counter 1.
    nC8051CounterAttributeManager::tTwoEdgeAttributes group;
    group.registerAttributes(&facade, status);
    tAttributeMapProvider provider(group);
    // The table of counter initializers is indexed from 4, so 14 is entry 10. Unlike the device
    // initializers, these also take the counter's index.
    row->counter[14 - 4](counter, provider, status);
    ASSERT_EQ(status.getCode(), 0);
    // Counter 0 gets _PFI1 first and PFI0 second, counter 1 the other way round. The underscore is
    // part of the compared text and stays with PFI1 in both positions.
    EXPECT_EQ(group.firstTerminal.getDefaultValue(), nArbo200::tString(counter == 0 ? u"_PFI1" : u"PFI0"));
    EXPECT_EQ(group.secondTerminal.getDefaultValue(), nArbo200::tString(counter == 0 ? u"PFI0" : u"_PFI1"));
    EXPECT_EQ(group.minimum.getDefaultValue(), 0.0001);
    EXPECT_EQ(group.units.getDefaultValue(), 10364);
  }
}

}  // namespace
}  // namespace nHoldex100
