#include <gtest/gtest.h>

#include <string>

#include "initializers/initializerDispatch.h"
#include "initializers/sensorChannelInitializers.h"
#include "nArbo200/tAttribute.h"
#include "runtime/core/deviceDescription.h"

namespace {

using nArbo200::tString;
using nHolvar100::kDeviceDescriptions;
using nHolvar100::tPhysicalChannelEntry;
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

TEST(SensorChannelInitializers, EveryAIChannelOfTheTableHasARow) {
  std::size_t entries = 0;
  forEachAIEntry([&](const nHolvar100::tDeviceDescription& device, const tPhysicalChannelEntry& entry) {
    ++entries;
    tStatus2 status;
    EXPECT_NE(nHoldex100::findSensorChannelInitializer(entry, status), nullptr)
        << device.productName << " "
        << std::string(entry.name, entry.name + std::char_traits<char16_t>::length(entry.name));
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

}  // namespace
