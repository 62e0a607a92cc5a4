#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "expertMap.h"
#include "initializers/initializerDispatch.h"
#include "initializers/sensorChannelInitializers.h"
#include "nArbo200/tAttribute.h"
#include "runtime/core/deviceDescription.h"
#include "stepChecks.h"

namespace {

using nArbo200::tString;
using nHolvar100::kDeviceDescriptions;
using nHolvar100::tPhysicalChannelEntry;
using nInitializerExpectations::tJson;
using nWenda100::tStatus2;

std::ptrdiff_t rowOf(nHoldex100::tInitializer initializer) {
  for (std::size_t i = 0; i < nHoldex100::kSensorChannelInitializerCount; ++i)
    if (nHoldex100::kSensorChannelInitializers[i].initializer == initializer) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

template <class F>
void forEachAIEntry(F&& f) {
  for (const auto* device : kDeviceDescriptions) {
    tStatus2 status;
    const auto* row = nHoldex100::findDeviceInitializerEntry(*device, status);
    if (row == nullptr || row->aiChannel == nullptr || device->channels == nullptr) continue;
    for (auto list : {device->channels->aiChannels, device->channels->internalAIChannels})
      for (auto p = list; p != nullptr && *p != nullptr; ++p) f(*device, **p);
  }
}

// The rows whose keys are the entry's, compared here rather than through the
// lookup: lists by address, selector, sensor class with case, internal channel.
std::vector<std::size_t> rowsMatching(const tPhysicalChannelEntry& entry) {
  std::vector<std::size_t> rows;
  const std::string sensor = entry.sensorRangeInitializerClass != nullptr ? entry.sensorRangeInitializerClass : "";
  const std::uint32_t kind = entry.internalChannel != nullptr ? entry.internalChannel->kind : 0;
  const std::u16string internal =
      entry.internalChannel != nullptr && entry.internalChannel->name != nullptr ? entry.internalChannel->name : u"";
  for (std::size_t i = 0; i < nHoldex100::kSensorChannelInitializerCount; ++i) {
    const auto& row = nHoldex100::kSensorChannelInitializers[i];
    if (row.terminalConfigurations == entry.terminalConfigurations && row.usageTypes == entry.usageCodes &&
        row.selector == entry.selector && sensor == row.sensorRangeInitializerClass &&
        kind == row.internalChannelKind &&
        internal == (row.internalChannelName != nullptr ? row.internalChannelName : u""))
      rows.push_back(i);
  }
  return rows;
}

std::string narrow(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

TEST(SensorChannelInitializers, EveryAIChannelOfTheTableHasExactlyOneRow) {
  std::size_t entries = 0;
  forEachAIEntry([&](const nHolvar100::tDeviceDescription& device, const tPhysicalChannelEntry& entry) {
    ++entries;
    const std::vector<std::size_t> rows = rowsMatching(entry);
    ASSERT_EQ(rows.size(), 1u) << device.productName << " " << narrow(entry.name);
    tStatus2 status;
    EXPECT_EQ(rowOf(nHoldex100::findSensorChannelInitializer(entry, status)), static_cast<std::ptrdiff_t>(rows[0]))
        << device.productName << " " << narrow(entry.name);
    EXPECT_EQ(status.getCode(), 0);
  });
  EXPECT_GT(entries, 100u);
}

const tPhysicalChannelEntry* entryNamed(const char* product, const char16_t* name) {
  for (const auto* device : kDeviceDescriptions) {
    if (std::string(device->productName) != product) continue;
    for (auto list : {device->channels->aiChannels, device->channels->internalAIChannels})
      for (auto p = list; p != nullptr && *p != nullptr; ++p)
        if (std::u16string_view((*p)->name) == name) return *p;
  }
  return nullptr;
}

TEST(SensorChannelInitializers, RowsOfNamedChannels) {
  struct tCase {
    const char* product;
    const char16_t* channel;
    std::ptrdiff_t row;
  };
  const tCase cases[] = {
      {"USB-K408", u"ai2", 7},      {"USB-K408", u"_cjtemp2", 13},
      {"USB-L502", u"ai0", 0},      {"USB-L502", u"ai4", 11},
      {"USB-K411", u"ai0", 9},      {"USB-K412", u"ai1", 10},
      {"USB-TQ07", u"ai0", 4},      {"USB-TQ07", u"_cjtemp", 16},
      {"USB-K405", u"_cjtemp", 14}, {"USB-K405", u"_aignd_vs_aignd", 15},
  };
  for (const auto& c : cases) {
    const tPhysicalChannelEntry* entry = entryNamed(c.product, c.channel);
    ASSERT_NE(entry, nullptr) << c.product;
    tStatus2 status;
    EXPECT_EQ(rowOf(nHoldex100::findSensorChannelInitializer(*entry, status)), c.row) << c.product;
  }
}

TEST(SensorChannelInitializers, CopiesAndOtherCaseMatchNothing) {
  const tPhysicalChannelEntry* ai0 = entryNamed("USB-L502", u"ai0");
  ASSERT_NE(ai0, nullptr);
  // An equal copy of the channel's terminal-configuration list (ended by 5).
  std::uint32_t terminals[8] = {};
  std::size_t n = 0;
  for (; n < 7 && ai0->terminalConfigurations[n] != 5; ++n) terminals[n] = ai0->terminalConfigurations[n];
  terminals[n] = 5;
  tPhysicalChannelEntry copy = *ai0;
  copy.terminalConfigurations = terminals;
  tStatus2 status;
  EXPECT_EQ(nHoldex100::findSensorChannelInitializer(copy, status), nullptr);
  EXPECT_EQ(status.getCode(), -223747);
  EXPECT_EQ(status.getLine(), 722u);

  const tPhysicalChannelEntry* k413 = entryNamed("USB-K413", u"ai0");
  ASSERT_NE(k413, nullptr);
  tPhysicalChannelEntry otherCase = *k413;
  otherCase.sensorRangeInitializerClass = "nHoldex100::nQBayK413NormalSensor::tsensorChannelARI";
  tStatus2 second;
  EXPECT_EQ(nHoldex100::findSensorChannelInitializer(otherCase, second), nullptr);
  EXPECT_EQ(second.getCode(), -223747);
}

constexpr std::uint32_t kSensorIDs[] = {1685, 4247, 6385, 6436, 100, 7506, 6432, 6168};

bool isSensorID(std::uint32_t id) {
  return std::find(std::begin(kSensorIDs), std::end(kSensorIDs), id) != std::end(kSensorIDs);
}

// Value state, value and range contents of an attribute, so two maps can be
// compared whatever flyweights their bodies point at.
std::string describe(nArbo200::iAttribute& a) {
  using nArbo200::tAttribute;
  std::ostringstream out;
  out << a.valueState() << " form " << static_cast<int>(a.rangeForm()) << ":";
  const void* record = a.rangeRecordAddress();
  if (auto* i = nTrell100::cast<tAttribute<std::int32_t>>(&a)) {
    out << i->coerced();
    if (record != nullptr && a.rangeForm() == nArbo200::tRangeForm::kDiscrete) {
      const auto* r = static_cast<const nArbo200::tDiscreteRangeFlyweight<std::int32_t>*>(record);
      for (std::uint32_t k = 0; k < r->count; ++k) out << ' ' << r->values[k];
    }
  } else if (auto* d = nTrell100::cast<tAttribute<double>>(&a)) {
    out << nInitializerFixtures::bits(d->coerced());
    if (record != nullptr && a.rangeForm() == nArbo200::tRangeForm::kContinuous) {
      const auto* r = static_cast<const nArbo200::tContinuousRangeFlyweight<double>*>(record);
      out << ' ' << nInitializerFixtures::bits(r->minimum) << ' ' << nInitializerFixtures::bits(r->maximum);
    }
  } else if (auto* t = nTrell100::cast<tAttribute<tString>>(&a)) {
    const std::u16string_view v = t->coerced().view();
    out << std::string(v.begin(), v.end());
    if (record != nullptr && a.rangeForm() == nArbo200::tRangeForm::kDiscrete) {
      const auto* r = static_cast<const nArbo200::tDiscreteRangeFlyweight<const char16_t*>*>(record);
      for (std::uint32_t k = 0; k < r->count; ++k) out << ' ' << narrow(r->values[k]);
    }
  } else {
    out << (record != nullptr);
  }
  return out.str();
}

// A channel on a map of its expert's real hash (the AI channel expert; the
// thermocouple device's own), attributes of the kinds the product body and
// the sensor body write.
struct tChannelMap {
  tChannelMap(const nHolvar100::tDeviceDescription& device, std::size_t deviceIndex, std::size_t sensorRow) {
    const char* expert =
        device.productNumber == 0x74B7 ? "nHoldex100::tBrindleAIChannelExpert" : "nHoldex100::tAIChannelExpert";
    const nHoldex100::iAttributeHash* hash = nHoldex100::nStepChecks::hashOf(expert);
    if (hash == nullptr) std::abort();
    const tJson& product = nInitializerExpectations::load()["dispatch"][deviceIndex]["aiChannel"];
    for (const tJson& step : nInitializerExpectations::load()["bodies"][product.text].items)
      kinds[static_cast<std::uint32_t>(step["id"].integer())] = &step;
    for (const tJson& step : sensorSteps(sensorRow).items)
      kinds[static_cast<std::uint32_t>(step["id"].integer())] = &step;
    map = std::make_unique<nHoldex100::nStepChecks::tExpertMap>(*hash, kinds);
  }
  static const tJson& sensorSteps(std::size_t row) {
    return nInitializerExpectations::loadSensors()["sensorChannels"][row];
  }
  nArbo200::iAttribute* at(std::uint32_t id) {
    for (auto& a : map->attributes)
      if (a->getID() == id) return a.get();
    return nullptr;
  }
  std::map<std::uint32_t, std::string> described() {
    std::map<std::uint32_t, std::string> out;
    for (auto& a : map->attributes) out[a->getID()] = describe(*a);
    return out;
  }
  std::map<std::uint32_t, const tJson*> kinds;
  std::unique_ptr<nHoldex100::nStepChecks::tExpertMap> map;
};

std::size_t indexOf(const nHolvar100::tDeviceDescription& device) {
  for (std::size_t i = 0; i < std::size(kDeviceDescriptions); ++i)
    if (kDeviceDescriptions[i] == &device) return i;
  std::abort();
}

// Every AI entry: the product-wide initializer leaves the eight unset (state
// 3), the sensor body then gives them its row's values and leaves the rest.
TEST(SensorChannelInitializers, ProductThenSensorOnTheExpertsRealMap) {
  std::size_t entries = 0;
  forEachAIEntry([&](const nHolvar100::tDeviceDescription& device, const tPhysicalChannelEntry& entry) {
    const std::string where = std::string(device.productName) + " " + narrow(entry.name);
    tStatus2 status;
    const std::ptrdiff_t row = rowOf(nHoldex100::findSensorChannelInitializer(entry, status));
    ASSERT_GE(row, 0) << where;
    tChannelMap channel(device, indexOf(device), static_cast<std::size_t>(row));
    nHoldex100::initializeAIChannelAttributes(device, channel.map->map, status);
    ASSERT_EQ(status.getCode(), 0) << where;
    for (std::uint32_t id : kSensorIDs) {
      const nArbo200::iAttribute* attribute = channel.at(id);
      ASSERT_NE(attribute, nullptr) << where << " " << id;
      EXPECT_EQ(attribute->valueState(), nArbo200::kValueStateConstructed) << where << " " << id;
    }
    const auto productOnly = channel.described();
    nHoldex100::kSensorChannelInitializers[row].initializer(channel.map->map, status);
    EXPECT_EQ(status.getCode(), 0) << where;
    for (const tJson& step : tChannelMap::sensorSteps(static_cast<std::size_t>(row)).items) {
      const auto id = static_cast<std::uint32_t>(step["id"].integer());
      nHoldex100::nStepChecks::checkStep(*channel.at(id), step, where + " attribute " + std::to_string(id));
    }
    for (const auto& [id, before] : channel.described())
      if (!isSensorID(id)) {
        EXPECT_EQ(before, productOnly.at(id)) << where << " attribute " << id;
      }
    ++entries;
  });
  EXPECT_GT(entries, 100u);
}

// The sensor attributes of a channel after both bodies.
std::map<std::uint32_t, std::string> sensorAttributesOf(const char* product, const char16_t* name) {
  const tPhysicalChannelEntry* entry = entryNamed(product, name);
  if (entry == nullptr) return {};
  const nHolvar100::tDeviceDescription* device = nullptr;
  for (const auto* d : kDeviceDescriptions)
    if (std::string(d->productName) == product) device = d;
  tStatus2 status;
  const std::ptrdiff_t row = rowOf(nHoldex100::findSensorChannelInitializer(*entry, status));
  if (row < 0) return {};
  tChannelMap channel(*device, indexOf(*device), static_cast<std::size_t>(row));
  nHoldex100::initializeAIChannelAttributes(*device, channel.map->map, status);
  nHoldex100::kSensorChannelInitializers[row].initializer(channel.map->map, status);
  return channel.described();
}

TEST(SensorChannelInitializers, ChannelsOfOneProductDiffer) {
  // state, range form (1 discrete), coerced value, allowed values
  struct tCase {
    const char* product;
    const char16_t* channel;
    std::uint32_t id;
    const char* expected;
  };
  const tCase cases[] = {
      {"USB-L502", u"ai0", 4247, "0 form 1:10106 10106 10083"},
      {"USB-L502", u"ai4", 4247, "0 form 1:10083 10083"},
      {"USB-K412", u"ai0", 100, "0 form 1:10050 10045 10050"},
      {"USB-K411", u"ai0", 100, "0 form 1:10045 10045"},
      {"USB-TQ07", u"ai0", 6436,
       "0 form 1:nHoldex100::nBrindleTempSensor::tSensorChannelARI nHoldex100::nBrindleTempSensor::tSensorChannelARI"},
      {"USB-TQ07", u"ai0", 6432, "0 form 1:_cjtemp _cjtemp"},
      {"USB-TQ07", u"ai0", 1685, "0 form 1:10303 10311 10303 10322"},
      {"USB-K405", u"_cjtemp", 6432, "0 form 1: "},
      {"USB-K405", u"_cjtemp", 6385, "0 form 1:10444 10444"},
  };
  for (const auto& c : cases) {
    const auto attributes = sensorAttributesOf(c.product, c.channel);
    ASSERT_TRUE(attributes.contains(c.id)) << c.product << " " << narrow(c.channel);
    EXPECT_EQ(attributes.at(c.id), c.expected) << c.product << " " << narrow(c.channel) << " " << c.id;
  }
  // The two thermocouple channels differ in the terminal configuration only.
  const auto ai0 = sensorAttributesOf("USB-TQ07", u"ai0");
  const auto cj = sensorAttributesOf("USB-TQ07", u"_cjtemp");
  ASSERT_EQ(ai0.size(), cj.size());
  std::vector<std::uint32_t> differing;
  for (const auto& [id, text] : ai0)
    if (cj.at(id) != text) differing.push_back(id);
  EXPECT_EQ(differing, std::vector<std::uint32_t>{4247});
}

}  // namespace
