#include "experts/framework/physicalChannelSupplier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "ferrouControl/deviceConfiguration.h"
#include "nFerro100/hwConfiguration.h"
#include "nTrell100/class.h"

namespace {

using nFerro100::tPhysicalChannelInfoList;
using nHolvar100::tPhysicalChannelEntry;

std::u16string text(const nFerro100::tWideText& t) { return std::u16string(t.begin(), t.end()); }
std::vector<std::u16string> texts(const nFerro100::tWideTextList& list) {
  std::vector<std::u16string> out;
  for (const auto& t : list) out.push_back(text(t));
  return out;
}
std::vector<std::uint32_t> values(const nFerro100::tU32List& list) { return {list.begin(), list.end()}; }

class PhysicalChannelSupplierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ferrouControl::clearSimulatedDevices();
    nWenda100::tStatus2 status;
    configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
    ASSERT_NE(configuration, nullptr);
    device.data1 = 0xD1;
  }
  void TearDown() override {
    nWenda100::tStatus2 status;
    nFerro100::tMHWConfiguration::finalize(configuration, status);
    ferrouControl::clearSimulatedDevices();
    boskuControl::failAllocationAt(0);
  }

  // Supplies the channels of a product through a supplier made by class name.
  tPhysicalChannelInfoList supply(const char* supplierClass, std::uint32_t productNumber, nWenda100::tStatus2& status,
                                  int times = 1) {
    ferrouControl::tSimulatedDevice simulated;
    simulated.guid = device;
    simulated.productNumber = productNumber;
    ferrouControl::addSimulatedDevice(simulated);
    std::int32_t created = 0;
    auto* supplier = nHolvar100::createByName<nFerro100::iPhysicalChannelSupplier>(supplierClass, created);
    EXPECT_NE(supplier, nullptr) << supplierClass;
    tPhysicalChannelInfoList list;
    for (int i = 0; i < times && supplier != nullptr; ++i) {
      list.clear();
      supplier->supplyPhysicalChannels(device, list, *configuration, status);
    }
    delete supplier;
    return list;
  }

  nFerro100::tMHWConfiguration* configuration = nullptr;
  nTrell100::tGUID device;
};

// Written from the channel, sensor-row and usage tables, independently of the
// generated device table: {name, visibility, terminal configurations, usage
// types (unset where the text leaves them to the table), expert (empty: not
// stated), word, line aliases of the Plex supplier}.
struct tExpectedChannel {
  std::u16string name;
  std::uint32_t visibility;
  std::vector<std::uint32_t> terminalConfigurations;
  std::optional<std::vector<std::uint32_t>> usageTypes;
  std::string expert;
  std::uint32_t word;
  std::vector<std::u16string> aliases;
};

std::vector<std::uint32_t> ai(std::initializer_list<std::uint32_t> types) {
  std::vector<std::uint32_t> out;
  for (auto t : types) out.push_back(1000000000u + t);
  return out;
}
const std::vector<std::uint32_t> kMA = ai({10134, 10278, 10300, 10311, 10301, 10302, 10303, 10322, 10323});
const std::vector<std::uint32_t> kMC = ai({10311, 10303, 10322});
const std::vector<std::uint32_t> kMH = ai({10322, 10311});
const std::vector<std::uint32_t> kInputOutput = {1200010420u, 1300010421u};
const std::vector<std::uint32_t> kOutput = {1300010421u};

std::vector<tExpectedChannel> lumenkit() {
  std::vector<tExpectedChannel> c = {
      {u"ai0", 0, {10106, 10083}, kMA, "nHoldex100::tAIDeviceExpert", 0, {}},
      {u"ai1", 0, {10083}, kMA, "nHoldex100::tAIDeviceExpert", 0, {}},
  };
  for (const char16_t* n : {u"_sensor0_10v", u"_sensor0_5v", u"_sensor1_10v", u"_sensor1_5v", u"_sensor2_10v",
                            u"_sensor2_5v", u"_sensor0_ID", u"_sensor1_ID", u"_sensor2_ID", u"_sensor3_ID"})
    c.push_back({n, 2, {10083}, kMH, "nHoldex100::tAIDeviceExpert", 0, {}});
  c.push_back({u"ao0", 0, {}, std::nullopt, "nHoldex100::tAORefactorDeviceExpert", 0, {}});
  std::uint32_t line = 0;
  for (const auto& [port, visibility] : {std::pair{std::u16string(u"port0"), 0u}, {u"_port1", 2u}}) {
    c.push_back({port, visibility, {}, kInputOutput, "", 0, {}});
    for (int i = 0; i < 4; ++i) {
      std::u16string alias = u"line" + std::u16string(1, static_cast<char16_t>(u'0' + line++));
      c.push_back({port + u"/line" + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                   visibility,
                   {},
                   kInputOutput,
                   "",
                   1,
                   {alias}});
    }
  }
  c.push_back({u"ctr0", 0, {}, std::nullopt, "nHoldex100::tC8051CounterDeviceExpert", 0, {}});
  c.push_back({u"_ctr1", 2, {}, std::nullopt, "nHoldex100::tC8051CounterDeviceExpert", 0, {}});
  return c;
}

std::vector<tExpectedChannel> portOfLines(std::uint32_t lines, const std::vector<std::uint32_t>& usage,
                                          const std::string& expert) {
  std::vector<tExpectedChannel> c = {{u"port0", 0, {}, usage, expert, 0, {}}};
  for (std::uint32_t i = 0; i < lines; ++i) {
    auto digit = std::u16string(1, static_cast<char16_t>(u'0' + i));
    c.push_back({u"port0/line" + digit, 0, {}, usage, expert, 1, {u"line" + digit}});
  }
  return c;
}

struct tProductCase {
  const char* name;
  std::uint32_t productNumber;
  std::vector<tExpectedChannel> channels;
};

TEST_F(PhysicalChannelSupplierTest, ProductsMatchTheChannelTablesText) {
  const tProductCase products[] = {
      {"USB-TQ07",
       29879,
       {{u"ai0", 0, {10106}, kMC, "nHoldex100::tBrindleDeviceExpert", 0, {}},
        {u"_cjtemp", 1, {10083}, kMC, "nHoldex100::tBrindleDeviceExpert", 0, {}}}},
      {"Lumenkit", 29388, lumenkit()},
      {"USB-K419", 28833, portOfLines(8, kOutput, "nHoldex100::tNonTristatingDigDeviceExpert")},
      {"USB-K421", 30435, portOfLines(4, kOutput, "nHoldex100::tNonTristatingDigDeviceExpert")},
  };
  for (const auto& product : products) {
    for (const char* supplierClass :
         {"nHoldex100::tPhysicalChannelSupplier", "nHoldex100::tPlexPhysicalChannelSupplier"}) {
      SCOPED_TRACE(std::string(product.name) + " " + supplierClass);
      const bool plex = std::string(supplierClass).find("Plex") != std::string::npos;
      nWenda100::tStatus2 status;
      auto list = supply(supplierClass, product.productNumber, status);
      EXPECT_EQ(status.getCode(), 0);
      ASSERT_EQ(list.size(), product.channels.size());
      for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& got = list[i];
        const auto& want = product.channels[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(text(got.getName()), want.name);
        EXPECT_EQ(got.visibility, want.visibility);
        EXPECT_EQ(values(got.getSupportedTerminalConfigurationTypes()), want.terminalConfigurations);
        if (want.usageTypes) {
          EXPECT_EQ(values(got.getUsageTypes()), *want.usageTypes);
        }
        if (!want.expert.empty()) {
          EXPECT_EQ(std::string(got.getExpert().begin(), got.getExpert().end()), want.expert);
        }
        EXPECT_EQ(got.usageWord, want.word);
        EXPECT_EQ(got.device, device);
        EXPECT_EQ(texts(got.getAliases()), plex ? want.aliases : std::vector<std::u16string>{});
      }
    }
  }
}

// Every channel of every product, checked against the record's entries.
TEST_F(PhysicalChannelSupplierTest, EveryProductListsEveryEntryInOrder) {
  for (const nHolvar100::tDeviceDescription* record : nHolvar100::kDeviceDescriptions) {
    SCOPED_TRACE(record->productName);
    const auto& channels = *record->channels;
    std::vector<const tPhysicalChannelEntry*> entries;
    auto collect = [&](nHolvar100::tEntryList list) {
      for (; list != nullptr && *list != nullptr; ++list) entries.push_back(*list);
    };
    for (auto list :
         {channels.aiChannels, channels.secondAIChannels, channels.internalAIChannels, channels.aoChannels,
          channels.digitalChannels, channels.counterChannels, channels.extraChannels, channels.lastExtraChannels})
      collect(list);
    nWenda100::tStatus2 status;
    auto list = supply("nHoldex100::tPlexPhysicalChannelSupplier", record->productNumber, status, 2);
    EXPECT_EQ(status.getCode(), 0);
    ASSERT_EQ(list.size(), entries.size());
    std::uint32_t line = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const tPhysicalChannelEntry& entry = *entries[i];
      const auto& got = list[i];
      EXPECT_EQ(text(got.getName()), std::u16string(entry.name));
      EXPECT_EQ(got.visibility, entry.visibility);
      EXPECT_EQ(got.usageWord, entry.channelInfoWord);
      // Usage prefixes by kind: AI 10, AO 11, digital 12 or 13, counter 14 or 15.
      ASSERT_FALSE(got.getUsageTypes().empty()) << i;
      for (std::uint32_t usage : got.getUsageTypes()) {
        const std::uint32_t prefix = usage / 100000000u;
        switch (entry.kind) {
          case nHolvar100::kChannelKindAI:
            EXPECT_EQ(prefix, 10u);
            break;
          case nHolvar100::kChannelKindAO:
            EXPECT_EQ(prefix, 11u);
            break;
          case nHolvar100::kChannelKindDigital:
            EXPECT_TRUE(prefix == 12u || prefix == 13u);
            break;
          default:
            EXPECT_TRUE(prefix == 14u || prefix == 15u);
            break;
        }
      }
      for (std::uint32_t type : got.getSupportedTerminalConfigurationTypes())
        EXPECT_TRUE(type == 10106 || type == 12529 || type == 10083 || type == 10078);
      EXPECT_EQ(got.getSupportedTerminalConfigurationTypes().empty(), entry.kind != nHolvar100::kChannelKindAI);
      if (entry.kind != nHolvar100::kChannelKindDigital) {
        EXPECT_TRUE(got.getAliases().empty());
        continue;
      }
      EXPECT_EQ(got.portWord, entry.portWord);
      EXPECT_EQ(got.isLine, entry.portWord == 0 ? 1u : 0u);
      std::vector<std::u16string> expansion;
      for (auto sub = entry.subEntries; sub != nullptr && *sub != nullptr; ++sub) expansion.push_back((*sub)->name);
      EXPECT_EQ(texts(got.getExpansionList()), expansion);
      std::vector<std::u16string> aliases;
      if (entry.portWord == 0) {
        EXPECT_EQ(got.position[1], line);
        const std::string number = std::to_string(line);
        aliases.push_back(u"line" + std::u16string(number.begin(), number.end()));
        ++line;
      }
      EXPECT_EQ(texts(got.getAliases()), aliases);
    }
  }
}

TEST_F(PhysicalChannelSupplierTest, PlexSupplierAnswersCastsToItsBase) {
  std::int32_t created = 0;
  auto* plex = nHolvar100::createByName<nHoldex100::tPlexPhysicalChannelSupplier>(
      "nHoldex100::tPlexPhysicalChannelSupplier", created);
  ASSERT_NE(plex, nullptr);
  EXPECT_EQ(nTrell100::cast<nHoldex100::tPhysicalChannelSupplier>(plex->___VlkGetTObject()), plex);
  EXPECT_NE(nTrell100::cast<nFerro100::iPhysicalChannelSupplier>(plex->___VlkGetTObject()), nullptr);
  delete plex;
  auto* plain =
      nHolvar100::createByName<nHoldex100::tPhysicalChannelSupplier>("nHoldex100::tPhysicalChannelSupplier", created);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(nTrell100::cast<nHoldex100::tPlexPhysicalChannelSupplier>(plain->___VlkGetTObject()), nullptr);
  delete plain;
}

TEST_F(PhysicalChannelSupplierTest, LookupFailuresAndErrorStatusSupplyNothing) {
  struct {
    std::uint32_t productNumber;
    std::int32_t before;
    std::int32_t expected;
  } cases[] = {
      {0x12345678u, 0, nHolvar100::kDeviceNotInDescriptionTable},
      {nHolvar100::kUnsupportedProductNumbers[0], 0, nHolvar100::kUnsupportedProduct},
      {29879, -1, -1},
  };
  for (const auto& c : cases) {
    nWenda100::tStatus2 status(c.before);
    auto list = supply("nHoldex100::tPhysicalChannelSupplier", c.productNumber, status);
    EXPECT_EQ(status.getCode(), c.expected);
    EXPECT_EQ(list.size(), 0u);
  }
}

// A supplier over a synthetic record, for codes the table never holds.
class tSyntheticSupplier : public nHoldex100::tPhysicalChannelSupplier {
 public:
  explicit tSyntheticSupplier(const nHolvar100::tDeviceDescription* record) { _deviceDescription = record; }
};

TEST_F(PhysicalChannelSupplierTest, BadCodesAndVisibilityAndMemory) {
  static constexpr std::uint32_t kCodes[] = {0u, 7u, 3u, 5u};
  static constexpr std::uint32_t kUsage[] = {0u, 50u, 42u};
  static constexpr std::uint32_t kGoodUsage[] = {1u, 42u};
  tPhysicalChannelEntry bad{};
  bad.kind = nHolvar100::kChannelKindAI;
  bad.name = u"ai0";
  bad.terminalConfigurations = kCodes;
  bad.usageCodes = kGoodUsage;
  tPhysicalChannelEntry badUsage = bad;
  badUsage.terminalConfigurations = nullptr;
  badUsage.usageCodes = kUsage;
  tPhysicalChannelEntry badVisibility = bad;
  badVisibility.terminalConfigurations = nullptr;
  badVisibility.visibility = 3;
  tPhysicalChannelEntry next = bad;
  next.name = u"ai1";
  struct tCase {
    const char* what;
    const tPhysicalChannelEntry* entry;
    std::int32_t expected;
    std::vector<std::uint32_t> configurations;
    std::vector<std::uint32_t> usage;
    std::uint32_t visibility;
    std::uint64_t failAllocation;
  } cases[] = {
      {"terminal configuration 7", &bad, nHolvar100::kUnhandledEnumValue, {10106, 0, 10078}, {1000010351u}, 0, 0},
      {"usage 50", &badUsage, nHolvar100::kUnhandledEnumValue, {}, {1000010134u, 0}, 0, 0},
      {"visibility 3", &badVisibility, nHolvar100::kInvalidArgument, {}, {1000010351u}, 0, 0},
      {"no memory for the object", &next, nHolvar100::kOutOfMemory, {}, {}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tPhysicalChannelEntry* entries[] = {c.entry, &next, nullptr};
    nHolvar100::tChannelDescription channels{};
    channels.aiChannels = entries;
    nHolvar100::tDeviceDescription record{};
    record.channels = &channels;
    tSyntheticSupplier supplier(&record);
    tPhysicalChannelInfoList list;
    nWenda100::tStatus2 status;
    if (c.failAllocation != 0) boskuControl::failAllocationAt(c.failAllocation);
    supplier.supplyAIChannels(device, list, status);
    supplier.supplyAOChannels(device, list, status);
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status.getCode(), c.expected);
    if (c.failAllocation != 0) {
      EXPECT_EQ(list.size(), 0u);
      continue;
    }
    ASSERT_EQ(list.size(), 1u);  // the list stops at the failure
    EXPECT_EQ(values(list[0].getSupportedTerminalConfigurationTypes()), c.configurations);
    EXPECT_EQ(values(list[0].getUsageTypes()), c.usage);
    EXPECT_EQ(list[0].visibility, c.visibility);
  }
}

}  // namespace
