/*
 * Builds analog-input channel experts on device records, or on altered copies of them, and checks
 * attribute lookup, export, scan verification, scaling and the protocols they hand out.
 * tChannelFixture holds one expert with the fakes it is given. tScan links several experts into a
 * list and verifies them in order, passing one first-channel flag and one set of references along.
 * Values are planted through tAttributeAccess, and results are read from the status, its report
 * items and the output structures. The skarvuControl scripts and the allocation hook live outside
 * the fixtures, so tests that use them set them before the step they steer and reset them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "aiSubExpertFixture.h"
#include "boskuControl/control.h"
#include "experts/ai/aiChannelExpert.h"
#include "experts/ai/aiChannelRecord.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "nWenda100/description.h"
#include "runtime/core/deviceDescription.h"
#include "scriptedRetriever.h"
#include "skarvuControl/protocols.h"

namespace {

using namespace nHoldex100;
using halmuControl::tAttributeAccess;
using nHolvar100::tDeviceDescription;
using nWenda100::tStatus2;

// Hands out the table entry itself with no range check on the index. Tests that need a different
// device copy the entry and change the copy.
const tDeviceDescription& record(std::size_t index) { return *nHolvar100::kDeviceDescriptions[index]; }

// A channel built the way the digitizer builds one, on a record of the table
// (or a copy), under a fake task and an optional parent channel expert.
struct tChannelFixture {
  // The short name goes into the physical channel chain and, with "Dev1/" in front, becomes the
  // full name that failures report. The device is handed on by address, so an altered copy has to
  // be declared before the fixture that uses it.
  explicit tChannelFixture(const tDeviceDescription& device, std::u16string name = u"ai0",
                           tAIChannelExpert* first = nullptr, bool withParent = true)
      : configuration(halmuControl::tPhysicalChannelChain::make(name)) {
    channel.reset(new (std::nothrow) tAIChannelExpert(facade, nullptr, withParent ? &parent : nullptr, first,
                                                      nArbo200::tString(u"Dev1/" + name), configuration, &device,
                                                      &retriever, 0, &identifier, status));
    // A failed nothrow allocation gives null and skips the constructor, so nothing has written the
    // status yet. Setting the code here makes this case look the same as an allocation that fails
    // inside the constructor.
    if (channel == nullptr) status.setCode(-50352);
  }
  halmuControl::tFakeTaskFacade facade;
  halmuControl::tFakeChannelExpert parent;
  nArbo200::tString identifier{u"Dev1"};
  nArbo200::tPhysicalChannelConfiguration configuration;
  nHoldex100Test::tScriptedK405Retriever retriever;  // offers the hardware words too
  tStatus2 status;
  // Declared last so that it is destroyed first, while the facade, parent, configuration,
  // retriever and status it was given still exist.
  std::unique_ptr<tAIChannelExpert> channel;
};

// Returns the IDs in the order they were written. The byte count is read but not used, so this
// works for 4-byte values only: a record is then 2 + 4 + 4 + 4 = 14 bytes, while an 8-byte double
// would leave 4 bytes to be misread as the start of the next record.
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
    // The cast checks the value type along with the presence: it gives null if 6448 is registered
    // with another element type.
    auto* coefficients =
        dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<double>>*>(channel.getAttribute(6448, f.status));
    ASSERT_NE(coefficients, nullptr);
    // The default state, not just an empty vector, is what matters here: an attribute that
    // construction never reached also exists, but stays in the constructed state.
    EXPECT_EQ(coefficients->valueState(), nArbo200::kValueStateDefault);
    EXPECT_TRUE(coefficients->getDefaultValue().empty());
    // The product's channel initializer gave the participation flag its default.
    auto* participation = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(channel.getAttribute(8586, f.status));
    ASSERT_NE(participation, nullptr);
    EXPECT_EQ(participation->valueState(), nArbo200::kValueStateDefault);
    EXPECT_EQ(participation->coerced(), 1u);
    // A new channel counts as changed before anything has been verified.
    EXPECT_EQ(channel.scalingDirty(), 1u);
    // None of these five records gives a divisor; the test on left-justified samples covers those
    // that do.
    EXPECT_FALSE(channel.rawCodeDivisor().isSet());
    EXPECT_EQ(f.status.getCode(), 0);
  }
}

// Looks each ID up in the map itself instead of through getAttribute, so neither the parent nor
// the choice by device can affect the answer.
TEST(AIChannelExpert, EveryHashIDButOneIsRegisteredByItsMember) {
  for (std::size_t index : {20u, 25u, 16u, 13u, 4u}) {
    tChannelFixture f(record(index));
    ASSERT_EQ(f.status.getCode(), 0) << record(index).productName;
    tAIChannelExpert& channel = *f.channel;
    tPlexAttributeMap& map = channel.attributeMap();
    const iAttributeHash& hash = tAIChannelExpert::attributeHash();
    // Pins the size of the hash, so adding or removing an ID fails here and the exception for
    // 11976 gets looked at again.
    ASSERT_EQ(hash.getCount(), 57u);
    for (const std::uint32_t* id = hash.begin(); id != hash.end(); ++id) {
      nArbo200::iAttribute* registered = map.getAttributePtr(*id, f.status);
      if (*id == 11976) {
        EXPECT_EQ(registered, nullptr);
        continue;
      }
      ASSERT_NE(registered, nullptr) << *id << " on " << record(index).productName;
      EXPECT_EQ(registered->getID(), *id);
      EXPECT_EQ(registered->owner(), &f.facade) << *id;
    }
    // The sub-experts' attributes are their own, not copies.
    nArbo200::iAttribute* const members[] = {&channel.autoZero().modeAttribute(),
                                             &channel.terminal().terminalConfigurationAttribute(),
                                             &channel.terminal().measurementTypeAttribute(),
                                             &channel.coupling().couplingAttribute(),
                                             &channel.resistance().configurationAttribute(),
                                             &channel.bridge().configurationAttribute(),
                                             &channel.bridge().completionResistanceAttribute(),
                                             &channel.filter().enableAttribute(),
                                             &channel.filter().cutoffAttribute(),
                                             &channel.excitation().sourceAttribute(),
                                             &channel.excitation().valueAttribute(),
                                             &channel.interval().rangeLowAttribute(),
                                             &channel.interval().rangeHighAttribute()};
    // Compares addresses. A copy with the same ID would pass the check on getID, but a value set
    // through the map would then not reach the sub-expert that works with it.
    for (nArbo200::iAttribute* member : members)
      EXPECT_EQ(map.getAttributePtr(member->getID(), f.status), member) << member->getID();
    EXPECT_EQ(f.status.getCode(), 0);
  }
}

// Each row names a device, an attribute ID, whether the channel gets a parent, and who has to
// answer: the channel, the parent or nobody.
TEST(AIChannelExpert, AnswersByDeviceAndKind) {
  // Two copies of record 16 that differ from it in the family code alone, 5 and 9. Each points to
  // a family structure local to this test, which therefore has to stay in scope while the cases
  // run.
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
    // The parent fake offers the same ID in every case, so the returned address tells who
    // answered. With withParent false the fake still holds the attribute, but the channel was not
    // given the fake, so an ID it does not answer itself has to come back null.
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
    // An ID that nobody offers gives null without an error, so callers have to test the pointer
    // and not the status.
    EXPECT_EQ(f.status.getCode(), 0);
    // A status that has already failed makes the lookup return null even for 6432, which the
    // channel answers on every record.
    tStatus2 failed(-1);
    EXPECT_EQ(f.channel->getAttribute(6432, failed), nullptr);
  }
}

// Three channel attributes are set in the order 8586, 104, 6392 and have to come out as 104, 6392,
// 8586, so the export follows the hash and not the order of setting. The parent's ID 1 comes last
// although it is the smallest, which shows that the two lists are not merged by ID.
TEST(AIChannelExpert, ExportsInHashOrderThenTheParent) {
  tChannelFixture f(record(20));
  for (std::uint32_t id : {8586u, 104u, 6392u}) {
    auto* attribute = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(f.channel->getAttribute(id, f.status));
    ASSERT_NE(attribute, nullptr) << id;
    // Writing the default back leaves the value as it was but marks the attribute as set, and that
    // is enough to export it. The attributes left alone do not appear in the output.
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
  // With a failed status the export has to write nothing at all, not even a partial record.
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
    // The shared IDs hold either signed or unsigned 32-bit values, so both types are tried. The
    // values in the table are small and positive and mean the same in either type.
    if (auto* e = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(a)) {
      tAttributeAccess::forceDesired(*e, s.value, 1);
    } else if (auto* u = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(a)) {
      tAttributeAccess::forceDesired(*u, static_cast<std::uint32_t>(s.value), 1);
    }
  }
  // Built only after the first channel holds its forced values, because the second one has to show
  // them as soon as it is constructed.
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
  // n is the allocation that fails. It rises until a construction succeeds, which ends the loop;
  // the limit of 400 only stops a run in which that does not happen, and built then stays false
  // and fails the test.
  for (std::uint64_t n = 1; n < 400 && !built; ++n) {
    boskuControl::failAllocationAt(n);
    tChannelFixture f(record(16));
    // Disarmed straight after the construction so that the planned failure cannot hit an
    // allocation made by the checks below.
    boskuControl::failAllocationAt(0);
    const std::int32_t code = f.status.getCode();
    ASSERT_TRUE(code == 0 || code == -50352) << "allocation " << n << ": " << code;
    // A success counts only if the hook saw allocations. Without this condition a hook that counts
    // nothing would let n = 1 pass at once, and the test would prove nothing.
    built = code == 0 && boskuControl::allocationCount() > 0;
  }
  EXPECT_TRUE(built);
}

// An expert made through its class has been given no task, device or parent. Lookup and export
// then find nothing, while verification and scaling report -50004.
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
  // Each call that is expected to fail gets a fresh status, because calls on this class return
  // early when the status they receive has already failed.
  tStatus2 scaling;
  std::uint32_t primitive = 1, position = 0;
  double offset = 0.0;
  channel->computeScaling(primitive, position, offset, scaling);
  EXPECT_EQ(scaling.getCode(), -50004);
  tStatus2 scaled;
  // The value comes back unscaled together with the error, so the result alone does not show that
  // scaling failed.
  EXPECT_EQ(channel->scaleValue(3.0, 0, 1, nullptr, scaled), 3.0);
  EXPECT_EQ(scaled.getCode(), -50004);
  EXPECT_NE(nTrell100::cast<nCaddo200::iInputProviderExpert>(object), nullptr);
  // The class created the object, so the class takes it back.
  cls->deleteInstance(object, code);
}

TEST(AIChannelExpert, TrackHoldTimeIsStoredByTheExpert) {
  tChannelFixture f(record(16));
  auto* time = dynamic_cast<nArbo200::tAttribute<double>*>(f.channel->getAttribute(8552, f.status));
  ASSERT_NE(time, nullptr);
  // An f64k without a value is still stored: the attribute becomes 0.0 and counts as set by the
  // expert. The next call, with a value, replaces it.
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
  // The channel answers this interface itself: the object returned is the channel seen through
  // another base, not a helper made for the query.
  EXPECT_EQ(nTrell100::cast<nCaddo200::iInputProviderExpert>(provider),
            static_cast<nCaddo200::iInputProviderExpert*>(f.channel.get()));
  std::uint32_t changed = 0;
  f.channel->getScaledInputExpression(changed, f.status);
  EXPECT_EQ(changed, 1u);  // the construction's change, reported once
  // Cleared by hand so that the 1 left by the first call cannot be taken for a new report.
  changed = 0;
  f.channel->getScaledInputExpression(changed, f.status);
  EXPECT_EQ(changed, 0u);
}

}  // namespace

namespace {

TEST(AIChannelExpert, ProtocolsAreMadeOnceAndUsed) {
  skarvuControl::reset();
  skarvuControl::scriptTrackHoldProtocols({{1, 2.5e-6}});
  {
    // The enclosing block ends this fixture's life before the live counts are read again. That
    // they drop to 0 shows that the channel owns both protocols and releases them.
    tChannelFixture f(record(16));
    nTrell100::tObject* scanning =
        f.channel->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), f.status);
    ASSERT_NE(scanning, nullptr);
    EXPECT_EQ(f.channel->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), f.status),
              scanning);
    auto* protocol = nTrell100::cast<nSkarv100::iSynchronousScanningProtocol>(scanning);
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(skarvuControl::recordOf(protocol)->channelName, u"Dev1/ai0");
    nTrell100::tObject* hold =
        f.channel->queryChannelExpertInterface(nSkarv100::iTrackHoldProtocol::classID(), f.status);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(f.channel->queryChannelExpertInterface(nSkarv100::iTrackHoldProtocol::classID(), f.status), hold);
    // Each protocol has been queried twice by now, yet one object of each kind exists: the second
    // query returned the stored one.
    EXPECT_EQ(skarvuControl::liveScanningProtocols(), 1u);
    EXPECT_EQ(skarvuControl::liveTrackHoldProtocols(), 1u);
    // The protocol's own time wins over the digitizer's.
    f.channel->setTrackHoldTime(f64k(1e-6), f.status);
    auto* time = dynamic_cast<nArbo200::tAttribute<double>*>(f.channel->getAttribute(8552, f.status));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->coerced(), 2.5e-6);
    EXPECT_EQ(f.status.getCode(), 0);
  }
  EXPECT_EQ(skarvuControl::liveScanningProtocols(), 0u);
  EXPECT_EQ(skarvuControl::liveTrackHoldProtocols(), 0u);

  // A protocol that cannot be made is not kept.
  skarvuControl::scriptScanningProtocols({{0, -50352}});
  // A new channel is needed, since a stored protocol would be returned without making another. The
  // failed creation has to give null, pass its code on through the status and leave no live object
  // behind.
  tChannelFixture f(record(16));
  EXPECT_EQ(f.channel->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), f.status),
            nullptr);
  EXPECT_EQ(f.status.getCode(), -50352);
  EXPECT_EQ(skarvuControl::liveScanningProtocols(), 0u);
  skarvuControl::reset();
}

// The channel name a failure carries (tag 0), or "" without one.
std::u16string channelNameItem(const tStatus2& status) {
  // A status without a description, such as one that has not failed, gives an empty name, so a
  // test that expects a name fails in its comparison instead of following a null pointer.
  if (status.getDescription() == nullptr) return u"";
  for (const auto& item : status.getDescription()->getReportItems())
    if (item.tag == 0 && !item.strings.empty()) return item.strings[0];
  return u"";
}

// One verification pass over a scan of channels, as the digitizer runs it.
struct tScan {
  explicit tScan(std::vector<tAIChannelExpert*> channels, double rate = 100.0) {
    // Sized once, before any link is made: next and context.channels point into this vector, so
    // growing it later, or copying the whole scan, would leave them pointing at the wrong nodes.
    nodes.resize(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i) {
      nodes[i].channel = channels[i];
      nodes[i].next = i + 1 < channels.size() ? &nodes[i + 1] : nullptr;
    }
    context.channels = nodes.empty() ? nullptr : nodes.data();
    context.sampleRate = f64k(rate);
    context.channelCount = static_cast<std::uint32_t>(channels.size());
  }
  // Each pass starts with the first-channel flag at 1, but keeps the references and adds to
  // firstFlags. A caller that runs several passes has to reset both between them.
  void verify(tStatus2& status) {
    std::uint32_t first = 1;
    descriptions.resize(nodes.size());
    // Stops at the first fatal status, so the descriptions of the channels behind the failing one
    // keep their defaults and firstFlags is shorter than the scan.
    for (std::size_t i = 0; i < nodes.size() && !status.isFatal(); ++i) {
      descriptions[i] = tAIChannelScanDescription();
      nodes[i].channel->verifyChannel(first, descriptions[i], references, context, tAIChannelVerifyOutputs{}, status);
      // Stored after the call, so an entry of 0 means that this channel or an earlier one has
      // taken the role of first channel.
      firstFlags.push_back(first);
    }
  }
  std::vector<tAIChannelListNode> nodes;
  tAIScanContext context;
  tAIScanReferences references;
  std::vector<tAIChannelScanDescription> descriptions;
  std::vector<std::uint32_t> firstFlags;
};

TEST(AIChannelVerification, ChoosesTheADCTimingModeAndFillsTheDescription) {
  // At 12e6 ticks per second, a single channel has 2400000 ticks per sample at 5 S/s, 1333333 at 9
  // S/s and 120000 at 100 S/s. The last is exactly what the fastest mode, 14712, needs, so it just
  // fits; slower rates leave room for the other modes.
  const struct {
    double rate;
    std::int32_t mode;
  } cases[] = {{5.0, 14713}, {9.0, 14714}, {100.0, 14712}};
  for (const auto& c : cases) {
    tChannelFixture f(record(16));
    tScan scan({f.channel.get()}, c.rate);
    scan.verify(f.status);
    ASSERT_EQ(f.status.getCode(), 0) << c.rate;
    auto* mode = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(f.channel->getAttribute(10745, f.status));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->coerced(), c.mode) << c.rate;
    EXPECT_EQ(scan.references.adcTimingMode, static_cast<std::uint32_t>(c.mode));
    EXPECT_EQ(scan.firstFlags, std::vector<std::uint32_t>{0});
    const tAIChannelScanDescription& d = scan.descriptions[0];
    EXPECT_EQ(d.bridgeIndex, 4);
    EXPECT_EQ(d.bridgeWords[0], 0u);
    EXPECT_EQ(d.bridgeWords[1], 0u);
    EXPECT_NE(d.selectedRange, nullptr);
    // Every attribute the channel holds is verified.
    for (std::uint32_t id : tAIChannelExpert::attributeHash()) {
      // IDs that this record does not offer come back null, because the parent fake holds no
      // attributes here, and are skipped.
      if (nArbo200::iAttribute* a = f.channel->getAttribute(id, f.status); a != nullptr && id != 11976) {
        EXPECT_TRUE(a->isVerified()) << id;
      }
    }
  }
  // 101 S/s leaves 118811 ticks, under the fastest mode's 120000.
  tChannelFixture f(record(16));
  tScan scan({f.channel.get()}, 101.0);
  scan.verify(f.status);
  EXPECT_EQ(f.status.getCode(), -201208);
  // The place recorded in the status tells apart checks that share a code: in these tests -200106
  // and -200077 each come from two different checks.
  EXPECT_EQ(f.status.getLine(), 1029u);
  EXPECT_EQ(channelNameItem(f.status), u"Dev1/ai0");
  // The fastest mode, and the rate at which the ticks left would fit it.
  ASSERT_GE(nHoldex100Test::itemTags(f.status).size(), 4u);
  EXPECT_EQ(nHoldex100Test::item(f.status, 0).attributeID, 10745u);
  EXPECT_EQ(nHoldex100Test::item(f.status, 1).integers.at(0), 14712);
  EXPECT_EQ(nHoldex100Test::item(f.status, 2).attributeID, 4932u);
  // The ticks were rounded down from 118811.88, so the rate reported is about 101.0007 S/s and not
  // the 101 that was asked for.
  EXPECT_DOUBLE_EQ(nHoldex100Test::item(f.status, 3).doubles.at(0), 12e6 / 118811);
}

TEST(AIChannelVerification, DeviceWideAttributesMustMatch) {
  tChannelFixture first(record(20));
  tChannelFixture second(record(20), u"ai1", first.channel.get());
  auto* transfer = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(second.channel->getAttribute(6177, second.status));
  ASSERT_NE(transfer, nullptr);
  // Picks whichever of the two values the channel does not hold now. The second channel took its
  // current value from the first, so the result differs from the first channel's whatever the
  // default is.
  const std::int32_t other = transfer->coerced() == 10204 ? 10264 : 10204;
  tAttributeAccess::forceDesired(*transfer, other, 1);
  tScan scan({first.channel.get(), second.channel.get()});
  tStatus2 status;
  scan.verify(status);
  EXPECT_EQ(status.getCode(), -200106);
  EXPECT_EQ(status.getLine(), 707u);
  // The items are, in order, the attribute, the value that did not match, and the channel. The
  // second channel is blamed, since the first one set the reference.
  EXPECT_EQ(nHoldex100Test::itemTags(status), (std::vector<std::int32_t>{43, 83, 0}));
  EXPECT_EQ(nHoldex100Test::item(status, 0).attributeID, 6177u);
  EXPECT_EQ(nHoldex100Test::item(status, 1).integers.at(0), other);
  EXPECT_EQ(channelNameItem(status), u"Dev1/ai1");
  // The first channel's mode is recorded as an explicit reference although this test never set it
  // on that channel.
  EXPECT_EQ(scan.references.transferMode.explicitlySet, 1u);
}

// Uses two ways to be exempt: the first channel has a scanning protocol scripted with 1, the
// second has its participation flag 8586 at 0. Neither fixture is given a first channel, so no
// values travel between them.
TEST(AIChannelVerification, AnExemptChannelLeavesTheFirstChannelFlag) {
  skarvuControl::reset();
  skarvuControl::scriptScanningProtocols({{1, 0}});
  tChannelFixture routed(record(20));
  ASSERT_NE(
      routed.channel->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), routed.status),
      nullptr);
  tChannelFixture exempt(record(20), u"ai1");
  tChannelFixture checked(record(20), u"ai2");
  auto* participation =
      dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(exempt.channel->getAttribute(8586, exempt.status));
  ASSERT_NE(participation, nullptr);
  tAttributeAccess::forceDesired(*participation, 0u, 1);
  // Both exempt ones would fail the match; the checked channel sets the reference.
  for (tChannelFixture* f : {&routed, &exempt}) {
    auto* transfer = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(f->channel->getAttribute(6177, f->status));
    ASSERT_NE(transfer, nullptr);
    tAttributeAccess::forceDesired(*transfer, 10264, 1);
  }
  tScan scan({routed.channel.get(), exempt.channel.get(), checked.channel.get()});
  tStatus2 status;
  scan.verify(status);
  EXPECT_EQ(status.getCode(), 0);
  // Both exempt channels pass the flag on as 1 and the third clears it. Had an exempt channel set
  // the reference, the third would have been compared with its 10264 and failed with -200106.
  EXPECT_EQ(scan.firstFlags, (std::vector<std::uint32_t>{1, 1, 0}));
  skarvuControl::reset();
}

}  // namespace

namespace {

TEST(AIChannelVerification, ColdJunctionChannelsOfTheScan) {
  // A cold-junction conversion takes the fastest mode's ticks: at 100 S/s
  // nothing is left for any mode.
  {
    tChannelFixture input(record(16), u"ai0");
    tChannelFixture junction(record(16), u"_cjtemp0");
    // At 100 S/s a sample period has 120000 ticks. The junction channel, which differs from the
    // input in its name alone, uses up all of them, so 0 remain for the input; without it this
    // rate fits, as the test on timing modes shows.
    tScan scan({input.channel.get(), junction.channel.get()});
    tStatus2 status;
    scan.verify(status);
    EXPECT_EQ(status.getCode(), -201208);
    EXPECT_EQ(status.getLine(), 1029u);
  }
  // "_cjtemp3" serves "ai3", which must then measure a thermocouple.
  tChannelFixture input(record(16), u"ai3");
  tChannelFixture junction(record(16), u"_cjtemp3");
  // 5 S/s gives 2400000 ticks per sample, enough for both conversions. The timing check therefore
  // passes and verification gets as far as the check on the junction's partner.
  tScan scan({input.channel.get(), junction.channel.get()}, 5.0);
  tStatus2 status;
  scan.verify(status);
  EXPECT_EQ(status.getCode(), -201187);
  EXPECT_EQ(status.getLine(), 868u);
  // The report names the input that is measured wrongly first, with the attribute at fault, and
  // after a line break the junction channel that needs it.
  ASSERT_EQ(nHoldex100Test::itemTags(status).size(), 4u);
  EXPECT_EQ(nHoldex100Test::item(status, 0).tag, 0);
  EXPECT_EQ(nHoldex100Test::item(status, 0).strings.at(0), u"Dev1/ai3");
  EXPECT_EQ(nHoldex100Test::item(status, 1).tag, 238);
  EXPECT_EQ(nHoldex100Test::item(status, 1).attributeID, 1685u);
  EXPECT_EQ(nHoldex100Test::item(status, 2).kind, nWenda100::tReportKind::kLineBreak);
  EXPECT_EQ(nHoldex100Test::item(status, 3).tag, 148);
  EXPECT_EQ(nHoldex100Test::item(status, 3).strings.at(0), u"Dev1/_cjtemp3");
}

}  // namespace

namespace {

// The divisor undoes the shift of left-justified samples: it is 2 to the power of the unused low
// bits. 24 bits in 4 bytes leave 8 bits, so 256; in 2 bytes, 12 bits leave 4, so 16, and 16 bits
// leave none, so 1.
TEST(AIChannelExpert, RawCodeDivisorOfLeftJustifiedSamples) {
  tChannelFixture k404(record(12));
  ASSERT_EQ(k404.status.getCode(), 0);
  EXPECT_TRUE(k404.channel->rawCodeDivisor().isSet());
  EXPECT_EQ(k404.channel->rawCodeDivisor().value, 256.0);  // 24 bits in 4 bytes

  const struct {
    std::uint32_t resolution;
    double divisor;
  } cases[] = {{12, 16.0}, {16, 1.0}};
  for (const auto& c : cases) {
    // Record 20 itself gives no divisor. The converter and format blocks are replaced by local
    // copies, declared before the fixture so that they outlive the channel that reads them.
    nHoldex100Test::tRecordCopy copy(record(20));
    nHolvar100::tADCDescription adc = *copy.converter.adc;
    adc.attribute9025Word = c.resolution;
    copy.converter.adc = &adc;
    nHolvar100::tAISampleFormatBlock format = *copy.ai.sampleFormat;
    format.bytesPerSample = 2;
    format.leftJustifiedFlag = 1;
    copy.ai.sampleFormat = &format;
    tChannelFixture f(copy.device);
    ASSERT_EQ(f.status.getCode(), 0);
    // A divisor of 1 changes no value but still has to count as set, so callers cannot take "not
    // set" and 1 as the same thing.
    EXPECT_TRUE(f.channel->rawCodeDivisor().isSet()) << c.resolution;
    EXPECT_EQ(f.channel->rawCodeDivisor().value, c.divisor) << c.resolution;
  }
}

}  // namespace

namespace {

using nHoldex100Test::item;
using nHoldex100Test::tRecordCopy;

template <class T>
nArbo200::tAttribute<T>& attributeOf(tChannelFixture& f, std::uint32_t id) {
  auto* attribute = dynamic_cast<nArbo200::tAttribute<T>*>(f.channel->getAttribute(id, f.status));
  if (attribute != nullptr) return *attribute;
  // A gtest ASSERT needs a function that returns void, so the failure is recorded here without
  // stopping the test.
  ADD_FAILURE() << "no attribute " << id;
  // Gives the caller something valid to refer to after a failed lookup. There is one such object
  // per value type, shared by all calls, so a value written to it stays there.
  static nArbo200::tAttribute<T> none;
  return none;
}

// No record sets the FIFO-threshold field: a K410 copy with one, whose FIFO
// holds 128 samples of 4 bytes.
struct tThresholdCopy : tRecordCopy {
  nHolvar100::tAITransferCapabilities capabilities{};
  nHolvar100::tAISampleFormatBlock format;
  std::uint32_t fifoBytes = 512;
  // The base is initialized before the members, so ai.sampleFormat still points to the record's
  // own block when format copies it. Only afterwards is the pointer turned to the changed copy.
  tThresholdCopy() : tRecordCopy(record(20)), format(*ai.sampleFormat) {
    capabilities.capField9 = 1;
    ai.transferCapabilities = &capabilities;
    // The format points to the member and holds no size of its own, so a test can change fifoBytes
    // later and affect channels built after that. A copy of this object would still point to the
    // original's members.
    format.fifoSizeInBytes = &fifoBytes;
    format.bytesPerSample = 4;
    ai.sampleFormat = &format;
  }
};

TEST(AIChannelVerification, SampleCountAgainstTheFIFOWhenTheThresholdApplies) {
  tThresholdCopy copy;
  {
    tChannelFixture f(copy.device);
    ASSERT_EQ(f.status.getCode(), 0);
    auto& count = attributeOf<std::uint32_t>(f, 8972);  // own once the field is set
    // The channel asks for 256 samples while the FIFO holds 512 / 4 = 128, so the default alone is
    // enough to make verification fail.
    ASSERT_EQ(count.coerced(), 256u);
    tScan scan({f.channel.get()});
    tStatus2 status;
    scan.verify(status);
    EXPECT_EQ(status.getCode(), -200077);
    EXPECT_EQ(status.getLine(), 826u);
    const auto& items = status.getDescription()->getReportItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].tag, 0);
    EXPECT_EQ(items[0].strings.at(0), u"Dev1/ai0");
    EXPECT_EQ(items[1].kind, nWenda100::tReportKind::kLineBreak);
    EXPECT_EQ(items[2].tag, 43);
    EXPECT_EQ(items[2].attributeID, 8972u);
    EXPECT_EQ(items[3].tag, 36);
    EXPECT_EQ(items[3].integers.at(0), 256);
    EXPECT_EQ(items[4].tag, 115);
    EXPECT_EQ(items[4].integers.at(0), 128);
    // The failing channel leaves the flag at 1: it is cleared only after the sample count has been
    // accepted.
    EXPECT_EQ(scan.firstFlags, std::vector<std::uint32_t>{1});
  }
  // A FIFO that takes it; the second channel must then agree.
  copy.fifoBytes = 8192;
  tChannelFixture first(copy.device);
  tChannelFixture second(copy.device, u"ai1", first.channel.get());
  tAttributeAccess::forceDesired(attributeOf<std::uint32_t>(second, 8972), 512u, 1);
  tScan scan({first.channel.get(), second.channel.get()});
  tStatus2 status;
  scan.verify(status);
  EXPECT_EQ(status.getCode(), -200106);
  EXPECT_EQ(status.getLine(), 831u);
  EXPECT_EQ(item(status, 0).attributeID, 8972u);
  EXPECT_EQ(item(status, 1).integers.at(0), 512);
  EXPECT_EQ(scan.references.sampleCount.value, 256u);
  EXPECT_EQ(scan.references.sampleCount.explicitlySet, 1u);
}

TEST(AIChannelVerification, HardwareCalibrationWordsOfADCKind6) {
  // K408: ADC kind 6 with an AI calibration data block.
  ASSERT_TRUE(nAIChannelRecord::hasCalibrationFlagWord(&record(16)));
  tChannelFixture f(record(16));
  f.retriever.hardwareWords = {0xC0DE, 7};
  tScan scan({f.channel.get()}, 5.0);
  scan.verify(f.status);
  ASSERT_EQ(f.status.getCode(), 0);
  // Comparing the whole list shows both that the retriever was asked exactly once and that the
  // channel passed itself as the caller.
  EXPECT_EQ(f.retriever.hardwareCallers, std::vector<nArbo200::iChannelExpert*>{f.channel.get()});
  const auto& words = scan.descriptions[0].calibrationWords;
  EXPECT_EQ(std::vector<std::uint32_t>(words.begin(), words.end()), (std::vector<std::uint32_t>{0xC0DE, 7}));

  // A retriever without the hardware interface.
  nHoldex100Test::tScriptedRetriever plain;
  tStatus2 status;
  const nArbo200::tPhysicalChannelConfiguration configuration = halmuControl::tPhysicalChannelChain::make(u"ai0");
  // Built by hand because the fixture has a fixed type of retriever. It borrows the facade and
  // identifier of f, which was declared earlier and so outlives it.
  tAIChannelExpert channel(f.facade, nullptr, nullptr, nullptr, nArbo200::tString(u"Dev1/ai0"), configuration,
                           &record(16), &plain, 0, &f.identifier, status);
  // Construction accepts a retriever without the hardware interface; the lack of it shows only
  // when verification needs the words.
  ASSERT_EQ(status.getCode(), 0);
  tScan without({&channel}, 5.0);
  without.verify(status);
  EXPECT_EQ(status.getCode(), -89000);
  EXPECT_EQ(channelNameItem(status), u"Dev1/ai0");
}

TEST(AIChannelVerification, AChannelRoutedThroughAnAccessoryHasNoInput) {
  skarvuControl::reset();
  skarvuControl::scriptScanningProtocols({{1, 0}});
  tChannelFixture f(record(20));
  ASSERT_NE(f.channel->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), f.status),
            nullptr);
  tScan scan({f.channel.get()});
  scan.verify(f.status);
  ASSERT_EQ(f.status.getCode(), 0);
  const tAIChannelScanDescription& d = scan.descriptions[0];
  EXPECT_EQ(d.positiveMux, 271);
  EXPECT_EQ(d.negativeMux, 271);
  EXPECT_EQ(d.muxIndex, 0u);
  EXPECT_EQ(f.channel->hasNoInput(), 1u);
  // No input, no scaling: nothing is compiled or handed out.
  std::uint32_t primitive = 3, position = 0, changed = 0;
  double offset = 0.0;
  f.channel->computeScaling(primitive, position, offset, f.status);
  EXPECT_EQ(f.channel->dataSpecification().getPrimitiveID(), 0u);
  EXPECT_EQ(f.channel->getScaledInputExpression(changed, f.status), nullptr);
  // A channel with an input would report 1 here, since construction counts as a change; one
  // without an input reports nothing.
  EXPECT_EQ(changed, 0u);
  EXPECT_EQ(f.status.getCode(), 0);
  skarvuControl::reset();
}

TEST(AIChannelExpert, ScanCompatibility) {
  // The same input twice in a task; another input never matches.
  tChannelFixture a(record(20));
  tChannelFixture b(record(20));
  tChannelFixture other(record(20), u"ai1");
  EXPECT_FALSE(a.channel->isScanCompatibleWith(*other.channel, a.status));
  tStatus2 failed(-1);
  // The pair does match, as the next check shows, so this false comes from the failed status
  // alone.
  EXPECT_FALSE(a.channel->isScanCompatibleWith(*b.channel, failed));
  EXPECT_TRUE(a.channel->isScanCompatibleWith(*b.channel, a.status));
  tAttributeAccess::forceDesired(attributeOf<std::uint32_t>(b, 104), 1u, 1);
  EXPECT_FALSE(a.channel->isScanCompatibleWith(*b.channel, a.status));
  // Giving back the same value is enough to match again, although the attribute has been forced
  // twice by now: the comparison goes by value.
  tAttributeAccess::forceDesired(attributeOf<std::uint32_t>(b, 104), attributeOf<std::uint32_t>(a, 104).coerced(), 1);
  EXPECT_TRUE(a.channel->isScanCompatibleWith(*b.channel, a.status));

  // Routed through an accessory: both together always, one alone never.
  skarvuControl::reset();
  // One entry for each of the two channels, used up in the order in which they ask for their
  // protocol.
  skarvuControl::scriptScanningProtocols({{1, 0}, {1, 0}});
  ASSERT_NE(a.channel->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), a.status),
            nullptr);
  EXPECT_FALSE(a.channel->isScanCompatibleWith(*b.channel, a.status));
  ASSERT_NE(b.channel->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), b.status),
            nullptr);
  // Made to differ on purpose: this same difference broke the match above, but does not count once
  // both channels are routed.
  tAttributeAccess::forceDesired(attributeOf<std::uint32_t>(b, 104), 1u, 1);
  EXPECT_TRUE(a.channel->isScanCompatibleWith(*b.channel, a.status));
  EXPECT_EQ(a.status.getCode(), 0);
  skarvuControl::reset();
}

TEST(AIChannelExpert, ConstructionStopsWhereTheProductHasNoInitializers) {
  tRecordCopy unknown(record(20));
  unknown.device.productNumber = 0x0001;
  tChannelFixture f(unknown.device);
  EXPECT_EQ(f.status.getCode(), -223747);
  // Nothing after the initializers ran: 6448 never got its empty default.
  tStatus2 status;
  auto* coefficients =
      dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<double>>*>(f.channel->getAttribute(6448, status));
  ASSERT_NE(coefficients, nullptr);
  // The attribute can be found although construction stopped, but its state shows that no default
  // was given to it.
  EXPECT_EQ(coefficients->valueState(), nArbo200::kValueStateConstructed);
}

// Raw codes are worked out backwards from value = gain * raw + offset. With gain 2, offset 0 and a
// high limit of 10, for example, inside would be 2.5 and give 5, and above would be 10 and give
// 20, twice the limit.
TEST(AIChannelExpert, SingleValuesThroughTheChannelsLimits) {
  tChannelFixture f(record(20));
  double gain = 0.0, offset = 0.0;
  tRange limits;
  // Null stands for the outputs this test does not need. The gain is checked below before it is
  // divided by.
  f.channel->computeInputRange(nullptr, &gain, &offset, nullptr, &limits, f.status);
  ASSERT_EQ(f.status.getCode(), 0);
  ASSERT_GT(gain, 0.0);
  const double high = limits.high.getValue(f.status);
  const double inside = (high / 2 - offset) / gain;
  EXPECT_DOUBLE_EQ(f.channel->scaleValue(inside, 0, 0, nullptr, f.status), high / 2);
  EXPECT_DOUBLE_EQ(f.channel->unscaleValue(high / 2, 0, 0, nullptr, f.status), inside);
  const double above = (2 * high - offset) / gain;
  // With the third argument at 1 a value above the range is cut to the limit and no error is
  // reported.
  EXPECT_DOUBLE_EQ(f.channel->scaleValue(above, 0, 1, nullptr, f.status), high);
  EXPECT_EQ(f.status.getCode(), 0);
  const double unclamped = gain * above + offset;
  // With the third argument at 0 the full value is returned, but with an error. This call comes
  // last because it leaves the status failed.
  EXPECT_DOUBLE_EQ(f.channel->scaleValue(above, 0, 0, nullptr, f.status), unclamped);
  EXPECT_EQ(f.status.getCode(), -200077);
  EXPECT_EQ(f.status.getLine(), 556u);
  EXPECT_EQ(channelNameItem(f.status), u"Dev1/ai0");
}

}  // namespace

namespace {

TEST(AIChannelVerification, OptionalOutputsAndTheAlternateResolution) {
  // A Lumenkit copy whose converter has an 11-bit alternate resolution.
  tRecordCopy copy(record(2));
  nHolvar100::tADCDescription adc = *copy.converter.adc;
  adc.oneResolutionFlag = 0;
  adc.alternateResolution = 11;
  copy.converter.adc = &adc;
  tChannelFixture f(copy.device);
  ASSERT_EQ(f.status.getCode(), 0);
  tAttributeAccess::forceDesired(f.channel->terminal().terminalConfigurationAttribute(), 10083, 1);
  tScan scan({f.channel.get()});
  // The outputs start from values that verification is not expected to give, so one that was not
  // written would show up below.
  std::uint32_t first = 1, muxIndex = 99;
  std::int32_t coupling = -1;
  const nHolvar100::tPhysicalInterval* selected = nullptr;
  nArbo200::iChannelExpertScaler* child = &*f.channel;  // overwritten: the channel has no child
  tRange limits;
  // The initializers go by position: child, limits, mux index, coupling, selected range. tScan
  // passes an empty structure instead, which is why verifyChannel is called directly here, with
  // the references and context of the scan.
  const tAIChannelVerifyOutputs outputs{&child, &limits, &muxIndex, &coupling, &selected};
  tAIChannelScanDescription description;
  f.channel->verifyChannel(first, description, scan.references, scan.context, outputs, f.status);
  ASSERT_EQ(f.status.getCode(), 0);
  // The alternate resolution has replaced the converter's normal one.
  EXPECT_EQ(f.channel->interval().resolutionAttribute().coerced(), 11.0);
  EXPECT_EQ(muxIndex, description.muxIndex);
  EXPECT_EQ(selected, description.selectedRange);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(coupling, attributeOf<std::int32_t>(f, 100).coerced());
  EXPECT_EQ(child, nullptr);
  EXPECT_TRUE(limits.high.isSet());
}

TEST(AIChannelComputeScaling, OnlyAChangeSinceTheLastVerificationRebuildsTheChain) {
  tChannelFixture f(record(20));
  f.retriever.coefficients = {0.0, 1.0};
  tScan scan({f.channel.get()});
  std::uint32_t primitive = 7, position = 0, changed = 0;
  double offset = 0.0;
  // One round in the order a task needs: verify, compute the scaling, then ask for the expression.
  // The references are cleared first so that each round starts like a new scan and is not compared
  // with the one before.
  const auto commit = [&] {
    scan.references = tAIScanReferences();
    scan.firstFlags.clear();
    scan.verify(f.status);
    f.channel->computeScaling(primitive, position, offset, f.status);
    changed = 0;
    f.channel->getScaledInputExpression(changed, f.status);
  };
  commit();
  EXPECT_EQ(changed, 1u);
  commit();
  EXPECT_EQ(changed, 0u);
  // Still one call after two rounds: the second found nothing changed and did not ask the
  // retriever for coefficients again.
  EXPECT_EQ(f.retriever.coefficientCalls, 1u);
  // Changing one channel attribute between rounds is enough for the next round to fetch the
  // coefficients again and report a changed expression.
  tAttributeAccess::hostSet(attributeOf<double>(f, 6430), 1.5, f.status);
  commit();
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(f.retriever.coefficientCalls, 2u);
  EXPECT_EQ(f.status.getCode(), 0);
}

}  // namespace
