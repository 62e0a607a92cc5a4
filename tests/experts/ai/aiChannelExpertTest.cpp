#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "experts/ai/aiChannelExpert.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "nWenda100/description.h"
#include "runtime/core/deviceDescription.h"

namespace {

using namespace nHoldex100;
using halmuControl::tAttributeAccess;
using nHolvar100::tDeviceDescription;
using nWenda100::tStatus2;

const tDeviceDescription& record(std::size_t index) { return *nHolvar100::kDeviceDescriptions[index]; }

// A channel built the way the digitizer builds one, on a record of the table
// (or a copy), under a fake task and an optional parent channel expert.
struct tChannelFixture {
  explicit tChannelFixture(const tDeviceDescription& device, std::u16string name = u"ai0",
                           tAIChannelExpert* first = nullptr, bool withParent = true)
      : configuration(halmuControl::tPhysicalChannelChain::make(name)) {
    channel.reset(new (std::nothrow) tAIChannelExpert(facade, nullptr, withParent ? &parent : nullptr, first,
                                                      nArbo200::tString(u"Dev1/" + name), configuration, &device,
                                                      nullptr, 0, &identifier, status));
    if (channel == nullptr) status.setCode(-50352);
  }
  halmuControl::tFakeTaskFacade facade;
  halmuControl::tFakeChannelExpert parent;
  nArbo200::tString identifier{u"Dev1"};
  nArbo200::tPhysicalChannelConfiguration configuration;
  tStatus2 status;
  std::unique_ptr<tAIChannelExpert> channel;
};

std::vector<std::uint32_t> exportedIDs(const std::vector<std::uint8_t>& bytes) {
  // Each record: u16 kind, u32 ID, u32 byte count, the value (u32 here).
  nTrell100::tMemoryObjectReader reader(bytes);
  std::vector<std::uint32_t> ids;
  std::int32_t status = 0;
  while (reader.getBytesRemaining() > 0 && status == 0) {
    reader.readU16(status);
    ids.push_back(reader.readU32(status));
    reader.readU32(status);
    reader.readU32(status);
  }
  return ids;
}

// The own attributes every record answers itself.
constexpr std::uint32_t kAlwaysOwn[] = {6432, 6430,  6438, 6271, 7506, 6385, 9048, 6283, 104, 6392,
                                        6168, 10681, 80,   8922, 6448, 6436, 8552, 8586, 6284};

TEST(AIChannelExpert, ConstructionOnTheRecords) {
  for (std::size_t index : {20u, 25u, 16u, 13u, 4u}) {
    tChannelFixture f(record(index));
    ASSERT_EQ(f.status.getCode(), 0) << record(index).productName;
    tAIChannelExpert& channel = *f.channel;
    for (std::uint32_t id : kAlwaysOwn) {
      nArbo200::iAttribute* attribute = channel.getAttribute(id, f.status);
      ASSERT_NE(attribute, nullptr) << id;
      EXPECT_EQ(attribute->getID(), id);
    }
    // The map's own: family 4 offers the two transfer settings.
    for (std::uint32_t id : {10894u, 12288u, 6177u}) EXPECT_NE(channel.getAttribute(id, f.status), nullptr) << id;
    auto* coefficients =
        dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<double>>*>(channel.getAttribute(6448, f.status));
    ASSERT_NE(coefficients, nullptr);
    EXPECT_EQ(coefficients->valueState(), nArbo200::kValueStateDefault);
    EXPECT_TRUE(coefficients->getDefaultValue().empty());
    EXPECT_EQ(channel.scalingDirty(), 1u);
    EXPECT_FALSE(channel.rawCodeDivisor().isSet());
    EXPECT_EQ(f.status.getCode(), 0);
  }
}

TEST(AIChannelExpert, AnswersByDeviceAndKind) {
  tDeviceDescription digitalSensor = record(16);
  nHolvar100::tDeviceFamilyDescription family5 = *record(16).family;
  family5.familyCode = 5;
  digitalSensor.family = &family5;
  tDeviceDescription network = record(16);
  nHolvar100::tDeviceFamilyDescription family9 = *record(16).family;
  family9.familyCode = 9;
  network.family = &family9;

  enum tAnswer { kOwn, kParent, kNull };
  const struct {
    const tDeviceDescription* device;
    std::uint32_t id;
    bool withParent;
    tAnswer answer;
  } cases[] = {
      {&record(16), 10745, true, kOwn},      {&record(4), 10745, true, kParent},  // mode list on K408 only
      {&record(20), 6124, true, kParent},    {&record(20), 6124, false, kNull},   // no bridge front end
      {&digitalSensor, 10894, false, kNull}, {&digitalSensor, 12288, true, kParent},
      {&record(16), 10894, true, kOwn},      {&network, 6177, true, kParent},
      {&record(16), 8972, true, kParent},    {&record(16), 10760, true, kParent},  // never on a real record
      {&record(20), 8972, false, kNull},     {&record(13), 10748, true, kOwn},     // calibration flags set
      {&record(4), 10748, true, kParent},    {&record(16), 11976, true, kParent},  // nobody registers 11976
      {&record(20), 8649, true, kOwn},                                             // the wiring sub-expert's
  };
  for (const auto& c : cases) {
    tChannelFixture f(*c.device, u"ai0", nullptr, c.withParent);
    ASSERT_EQ(f.status.getCode(), 0);
    nArbo200::tAttribute<std::uint32_t> parentValue(c.id);
    f.parent.addAttribute(parentValue);
    nArbo200::iAttribute* answer = f.channel->getAttribute(c.id, f.status);
    switch (c.answer) {
      case kOwn:
        ASSERT_NE(answer, nullptr) << c.id;
        EXPECT_NE(answer, &parentValue) << c.id;
        break;
      case kParent:
        EXPECT_EQ(answer, &parentValue) << c.id << " on " << c.device->productName;
        break;
      case kNull:
        EXPECT_EQ(answer, nullptr) << c.id;
        break;
    }
    EXPECT_EQ(f.status.getCode(), 0);
    tStatus2 failed(-1);
    EXPECT_EQ(f.channel->getAttribute(6432, failed), nullptr);
  }
}

TEST(AIChannelExpert, ExportsInHashOrderThenTheParent) {
  tChannelFixture f(record(20));
  for (std::uint32_t id : {8586u, 104u, 6392u}) {
    auto* attribute = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(f.channel->getAttribute(id, f.status));
    ASSERT_NE(attribute, nullptr) << id;
    tAttributeAccess::hostSet(*attribute, attribute->getDefaultValue(), f.status);  // within its range
  }
  nArbo200::tAttribute<std::uint32_t> parentOwn(1);  // ahead of every channel ID
  tAttributeAccess::hostSet(parentOwn, 5u, f.status);
  f.parent.addAttribute(parentOwn);
  ASSERT_EQ(f.status.getCode(), 0);
  nTrell100::tMemoryObjectWriter writer;
  f.channel->exportChannelAttributes(writer, f.status);
  EXPECT_EQ(f.status.getCode(), 0);
  EXPECT_EQ(exportedIDs(writer.bytes()), (std::vector<std::uint32_t>{104, 6392, 8586, 1}));
  nTrell100::tMemoryObjectWriter untouched;
  tStatus2 failed(-2);
  f.channel->exportChannelAttributes(untouched, failed);
  EXPECT_TRUE(untouched.bytes().empty());
}

TEST(AIChannelExpert, LaterChannelsTakeTheFirstOnesDeviceWideValues) {
  tChannelFixture first(record(20));
  const struct {
    std::uint32_t id;
    std::int32_t value;
  } shared[] = {{6177, 12590}, {6284, 3}, {6283, 10241}, {10894, 2048}, {12288, 8}};
  for (const auto& s : shared) {
    nArbo200::iAttribute* a = first.channel->getAttribute(s.id, first.status);
    if (auto* e = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(a)) {
      tAttributeAccess::forceDesired(*e, s.value, 1);
    } else if (auto* u = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(a)) {
      tAttributeAccess::forceDesired(*u, static_cast<std::uint32_t>(s.value), 1);
    }
  }
  tChannelFixture second(record(20), u"ai1", first.channel.get());
  ASSERT_EQ(second.status.getCode(), 0);
  for (const auto& s : shared) {
    nArbo200::iAttribute* a = second.channel->getAttribute(s.id, second.status);
    if (auto* e = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(a)) {
      EXPECT_EQ(e->coerced(), s.value) << s.id;
    } else if (auto* u = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(a)) {
      EXPECT_EQ(u->coerced(), static_cast<std::uint32_t>(s.value)) << s.id;
    }
    EXPECT_NE(a->valueState(), nArbo200::kValueStateUserSet) << s.id;  // only the value travels
  }
}

TEST(AIChannelExpert, AFailedAllocationStopsConstructionCleanly) {
  // Every allocation of the construction fails once in turn: either the
  // channel is built, or construction stops with kOutOfMemory.
  bool built = false;
  for (std::uint64_t n = 1; n < 400 && !built; ++n) {
    boskuControl::failAllocationAt(n);
    tChannelFixture f(record(16));
    boskuControl::failAllocationAt(0);
    const std::int32_t code = f.status.getCode();
    ASSERT_TRUE(code == 0 || code == -50352) << "allocation " << n << ": " << code;
    built = code == 0 && boskuControl::allocationCount() > 0;
  }
  EXPECT_TRUE(built);
}

TEST(AIChannelExpert, TheBrokersExpertAnswersThroughItsParentOnly) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAIChannelExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t code = 0;
  nTrell100::tObject* object = cls->newInstance(code);
  ASSERT_NE(object, nullptr);
  auto* channel = nTrell100::cast<tAIChannelExpert>(object);
  ASSERT_NE(channel, nullptr);
  tStatus2 status;
  EXPECT_EQ(channel->getAttribute(6432, status), nullptr);
  nTrell100::tMemoryObjectWriter writer;
  channel->exportChannelAttributes(writer, status);
  EXPECT_TRUE(writer.bytes().empty());
  std::uint32_t first = 1;
  tAIChannelScanDescription description;
  tAIScanReferences references;
  channel->verifyChannel(first, description, references, tAIScanContext{}, tAIChannelVerifyOutputs{}, status);
  EXPECT_EQ(status.getCode(), -50004);
  EXPECT_EQ(nTrell100::cast<nCaddo200::iInputProviderExpert>(object) != nullptr, true);
  cls->deleteInstance(object, code);
}

TEST(AIChannelExpert, TrackHoldTimeIsStoredByTheExpert) {
  tChannelFixture f(record(16));
  auto* time = dynamic_cast<nArbo200::tAttribute<double>*>(f.channel->getAttribute(8552, f.status));
  ASSERT_NE(time, nullptr);
  f.channel->setTrackHoldTime(f64k(), f.status);
  EXPECT_EQ(time->getDesiredValue(), 0.0);
  EXPECT_EQ(time->valueState(), nArbo200::kValueStateExpertSet);
  f.channel->setTrackHoldTime(f64k(5e-6), f.status);
  EXPECT_EQ(time->coerced(), 5e-6);
  EXPECT_EQ(f.status.getCode(), 0);
}

TEST(AIChannelExpert, InputProviderAndExpression) {
  tChannelFixture f(record(20));
  nTrell100::tObject* provider =
      f.channel->queryChannelExpertInterface(nCaddo200::iInputProviderExpert::classID(), f.status);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(nTrell100::cast<nCaddo200::iInputProviderExpert>(provider),
            static_cast<nCaddo200::iInputProviderExpert*>(f.channel.get()));
  std::uint32_t changed = 0;
  f.channel->getScaledInputExpression(changed, f.status);
  EXPECT_EQ(changed, 1u);  // the construction's change, reported once
  changed = 0;
  f.channel->getScaledInputExpression(changed, f.status);
  EXPECT_EQ(changed, 0u);
}

}  // namespace
