#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The eight attributes a channel expert hands the sensor-channel initializer.
class tChannelProvider final : public nArbo200::iAttributeProvider {
 public:
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID, const tString&, tStatus2&) override { return nullptr; }
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) override {
    if (status.isFatal()) return nullptr;
    switch (id) {
      case 1685:
        return &usage;
      case 4247:
        return &terminal;
      case 6385:
        return &source;
      case 6436:
        return &sensor;
      case 100:
        return &coupling;
      case 7506:
        return &capability;
      case 6432:
        return &cjcChannel;
      case 6168:
        return &scale;
      default:
        return nullptr;
    }
  }
  static std::vector<std::int32_t> allowed(const nArbo200::tAttribute<std::int32_t>& a) {
    std::vector<std::int32_t> out;
    if (a.rangeObject() != nullptr)
      for (std::uint32_t i = 0; i < a.rangeObject()->count(); ++i) out.push_back(a.rangeObject()->values()[i]);
    return out;
  }
  nArbo200::tAttribute<std::int32_t> usage{1685}, terminal{4247}, source{6385}, coupling{100}, capability{7506};
  nArbo200::tAttribute<tString> sensor{6436}, cjcChannel{6432};
  nArbo200::tAttribute<double> scale{6168};
};

void runFor(const char* product, const char16_t* channel, tChannelProvider& provider) {
  const tPhysicalChannelEntry* entry = entryNamed(product, channel);
  ASSERT_NE(entry, nullptr) << product;
  tStatus2 status;
  nHoldex100::tInitializer initializer = nHoldex100::findSensorChannelInitializer(*entry, status);
  ASSERT_NE(initializer, nullptr) << product;
  initializer(provider, status);
  EXPECT_EQ(status.getCode(), 0) << product;
}

TEST(SensorChannelInitializers, ChannelsOfOneProductDiffer) {
  using tList = std::vector<std::int32_t>;
  tChannelProvider l502ai0, l502ai4, k412, k411, tqAi0, tqCJ, k405CJ;
  runFor("USB-L502", u"ai0", l502ai0);
  runFor("USB-L502", u"ai4", l502ai4);
  EXPECT_EQ(tChannelProvider::allowed(l502ai0.terminal), (tList{10106, 10083}));
  EXPECT_EQ(l502ai0.terminal.coerced(), 10106);
  EXPECT_EQ(tChannelProvider::allowed(l502ai4.terminal), (tList{10083}));

  runFor("USB-K412", u"ai0", k412);
  runFor("USB-K411", u"ai0", k411);
  EXPECT_EQ(tChannelProvider::allowed(k412.coupling), (tList{10045, 10050}));
  EXPECT_EQ(k412.coupling.coerced(), 10050);
  EXPECT_EQ(tChannelProvider::allowed(k411.coupling), (tList{10045}));
  EXPECT_EQ(k411.coupling.coerced(), 10045);

  runFor("USB-TQ07", u"ai0", tqAi0);
  runFor("USB-TQ07", u"_cjtemp", tqCJ);
  for (const tChannelProvider* p : {&tqAi0, &tqCJ}) {
    EXPECT_TRUE(p->sensor.coerced().view() == u"nHoldex100::nBrindleTempSensor::tSensorChannelARI");
    EXPECT_TRUE(p->cjcChannel.coerced().view() == u"_cjtemp");
    EXPECT_EQ(p->usage.coerced(), 10303);
  }
  EXPECT_EQ(tqAi0.terminal.coerced(), 10106);
  EXPECT_EQ(tqCJ.terminal.coerced(), 10083);

  runFor("USB-K405", u"_cjtemp", k405CJ);
  EXPECT_TRUE(k405CJ.cjcChannel.coerced().empty());
  EXPECT_EQ(k405CJ.source.coerced(), 10444);
  EXPECT_EQ(k405CJ.scale.coerced(), 1.0);
}

}  // namespace
