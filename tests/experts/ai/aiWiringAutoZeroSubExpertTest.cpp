/*
 * Runs the wiring and auto-zero sub-experts, mostly through whole AI channels built on the device
 * records. The wiring tests set attributes on a channel first and then read the terminal, name and
 * completion texts, because the description is made at the first request that succeeds and is kept
 * from then on. The auto-zero tests put K405 channels on one fake task facade; writing the mode
 * makes a channel join or leave the owners of a shared ground channel, whose samples are
 * subtracted in the scaling chain. Failures are pinned by status code and, in places, by the
 * reported file and line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "aiChannelFixture.h"
#include "aiSubExpertFixture.h"
#include "halmuControl/scaling.h"
#include "scriptedRetriever.h"

namespace nHoldex100Test {
namespace {

using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;
using tString = nArbo200::tString;

// Position i here belongs to terminals[i] in tWiringCase, so an ID added or moved means changing
// that column in the table and the array size of 7.
constexpr std::uint32_t kTerminalIDs[] = {8654, 8655, 8659, 8660, 8657, 8658, 8677};

// One channel set-up and the texts expected from it. A zero setting is skipped rather than
// written, so a row cannot ask for the value 0 itself. An empty terminal text means the attribute
// exists but names nothing, while null means getAttribute returns no attribute.
struct tWiringCase {
  const char* label;
  eRecord device;
  const char16_t* physical;
  std::int32_t measurement;  // 0: the record's default
  std::int32_t bridge;       // 0: default
  std::int32_t wires;        // 0: none set
  std::int32_t terminalConfiguration;
  // Equal ends select nothing: {0, 0} skips selectInterval, while {0, 10000} and {-0.001, 0.001}
  // call it.
  double low, high;  // an interval to select when low < high
  // 8654, 8655, 8659, 8660, 8657, 8658, 8677 (null: not offered)
  const char16_t* terminals[7];
  const char16_t* name;        // 8649
  const char16_t* completion;  // 8650
};

TEST(AIWiringSubExpert, DescribesTheWiringThroughTheChannel) {
  const tWiringCase cases[] = {
      {"K413 quarter bridge",
       kK413,
       u"ai2",
       0,
       10270,
       0,
       0,
       0,
       0,
       {u"CH2/IN+", u"", u"CH2/EX+", u"", u"", u"", u"CH2/QTR"},
       u"",
       u"QV-K413_qtr"},
      {"K413 full bridge",
       kK413,
       u"ai1",
       0,
       0,
       0,
       0,
       0,
       0,
       {u"CH1/2", u"CH1/3", u"CH1/6", u"CH1/7", u"", u"", u""},
       u"",
       u""},
      {"K408 index 6", kK408, u"ai0", 10278, 0, 4, 0, 0, 10000, {u"4", u"6", u"3", u"5", u"", u"", nullptr}, u"", u""},
      {"K408 bridge",
       kK408,
       u"ai0",
       10323,
       10182,
       0,
       0,
       -0.001,
       0.001,
       {u"4", u"6", u"3", u"5", u"", u"", nullptr},
       u"Full Bridge NoSC",
       u""},
      {"K408 cold junction", kK408, u"_cjtemp0", 0, 0, 0, 0, 0, 0, {u"", u"", u"", u"", u"", u"", nullptr}, u"", u""},
      {"K402 ground reference",
       kK402,
       u"ai3",
       0,
       0,
       0,
       10083,
       0,
       0,
       {u"3", u"AIGND/3", u"", u"", u"", u"", nullptr},
       u"",
       u""},
      {"K411 without a terminal map",
       kK411,
       u"ai0",
       0,
       0,
       0,
       0,
       0,
       0,
       {u"", u"", u"", u"", u"", u"", nullptr},
       u"",
       u""},
  };
  for (const auto& c : cases) {
    // A fresh channel per row: the wiring is described once per channel, so a reused one would
    // keep the texts of an earlier row.
    tAIChannel f(record(c.device), c.physical);
    ASSERT_EQ(f.status.getCode(), 0) << c.label;
    // The settings go in before the first getAttribute below, which is when the wiring gets
    // described; written after it, they would not show in the texts.
    if (c.measurement != 0) f.set<std::int32_t>(1685, c.measurement);
    if (c.bridge != 0) f.set<std::int32_t>(135, c.bridge);
    if (c.wires != 0) f.set<std::int32_t>(6273, c.wires);
    if (c.terminalConfiguration != 0) f.set<std::int32_t>(4247, c.terminalConfiguration);
    if (c.low < c.high) f.selectInterval(c.low, c.high);
    for (std::size_t i = 0; i < std::size(kTerminalIDs); ++i) {
      tStatus2 status;
      nArbo200::iAttribute* attribute = f.channel->getAttribute(kTerminalIDs[i], status);
      EXPECT_EQ(status.getCode(), 0) << c.label;
      // An ID that is not offered gives null with status 0, so absence is not reported as an
      // error. The loop moves on because there is no text to read.
      if (c.terminals[i] == nullptr) {
        EXPECT_EQ(attribute, nullptr) << c.label << " " << kTerminalIDs[i];
        continue;
      }
      ASSERT_NE(attribute, nullptr) << c.label << " " << kTerminalIDs[i];
      EXPECT_EQ(f.text(kTerminalIDs[i]), c.terminals[i]) << c.label << " " << kTerminalIDs[i];
    }
    EXPECT_EQ(f.text(8649), c.name) << c.label;
    EXPECT_EQ(f.text(8650), c.completion) << c.label;
    EXPECT_EQ(f.text(8853), u"") << c.label;  // the maps name no terminal
  }
}

TEST(AIWiringSubExpert, NamesTheStrainGageArrangementOnceAndOffersExternalExcitationWhereItExists) {
  // Both rows share measurement, bridge and interval, so the value in 2434 alone decides between a
  // name and an empty text.
  for (const auto& [type, expected] : std::vector<std::pair<std::int32_t, std::u16string>>{
           {10271, u"Strain Gage Quarter Bridge 1 NoQBC"}, {10183, u""}}) {
    tAIChannel f(record(kK408));
    f.set<std::int32_t>(1685, 10300);
    f.set<std::int32_t>(135, 10187);
    f.set<std::int32_t>(2434, type);
    f.selectInterval(-0.001, 0.001);
    EXPECT_EQ(f.text(8649), expected);
    // Set up once: a later change is not described.
    f.set<std::int32_t>(2434, 10184);
    f.set<std::int32_t>(135, 10182);
    // The type is now 10184 and the bridge 10182, yet both rows must keep their first text. That
    // includes the empty one: finding no name is a finished set-up too, not a reason to try again.
    EXPECT_EQ(f.text(8649), expected);
  }
  // On the K413 the source in 6132 decides the texts, not whether the attributes exist: with 10200
  // both can still be read, but are empty.
  for (const auto& [source, plus, minus] : std::vector<std::tuple<std::int32_t, std::u16string, std::u16string>>{
           {10167, u"EX+", u"EX-"}, {10200, u"", u""}}) {
    tAIChannel f(record(kK413));
    f.set<std::int32_t>(6132, source);
    EXPECT_EQ(f.text(10676), plus);
    EXPECT_EQ(f.text(10677), minus);
  }
  tAIChannel combicon(record(kK402));
  // The K402 does not offer the two at all: null for each, with the status still 0.
  EXPECT_EQ(combicon.channel->getAttribute(10676, combicon.status), nullptr);
  EXPECT_EQ(combicon.channel->getAttribute(10677, combicon.status), nullptr);
  EXPECT_EQ(combicon.status.getCode(), 0);
}

// A failed set-up must not count as done, or the second request would find no terminals.
// Measurement and wires are those of the "K408 index 6" row; just the interval is held back at
// first.
TEST(AIWiringSubExpert, AFailedSetUpIsRetriedAtTheNextRequest) {
  tAIChannel f(record(kK408));
  f.set<std::int32_t>(1685, 10278);
  f.set<std::int32_t>(6273, 4);
  // No interval chosen yet: no calibration index.
  tStatus2 status;
  EXPECT_EQ(f.channel->getAttribute(8654, status), nullptr);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_STREQ(status.getFile(), "tQBayK408Enums");
  // File and line are matched literally along with the code, so a change to the reported position
  // has to be followed here.
  EXPECT_EQ(status.getLine(), 172u);
  f.selectInterval(0, 10000);
  // The same texts as in the "K408 index 6" row, now from the channel whose first request failed.
  EXPECT_EQ(f.text(8654), u"4");
  EXPECT_EQ(f.text(8655), u"6");
}

// A channel routed through an accessory keeps the preset "none" as its
// input: its further keys stay none instead of wrapping onto key 7.
TEST(AIWiringSubExpert, AChannelWithoutAnInputHasNoFurtherTerminals) {
  // Key 7 is there to catch a wrapped sum: with p = 0xFFFFFFFF, p + 8 is 7 in 32 bits, and the map
  // would answer 9 where an empty text is expected. For p = 0 the keys 0, 8 and 400 give 4, 5 and
  // 3.
  const nHolvar100::tTerminalMapEntry entries[] = {{0, u"", 4}, {7, u"", 9}, {8, u"", 5}, {400, u"", 3}};
  const nHolvar100::tTerminalMap terminals{std::begin(entries), std::end(entries)};
  // Copies of the descriptions take the test's own map, which leaves the shared K408 record
  // unchanged. They are linked by address, device to channels to terminals, so these locals have
  // to outlive the wiring objects made in the loop.
  nHolvar100::tChannelDescription channels = *record(kK408).channels;
  channels.terminalMap = &terminals;
  nHolvar100::tDeviceDescription device = record(kK408);
  device.channels = &channels;
  tChannelMap channel;
  nArbo200::tAttributeEnum<nZundra100::tResistanceConfiguration> wires(6273);
  tStatus2 status;
  channel.map.addAttribute(wires, status);
  wires.setDefaultValue(4, status);
  const nHolvar100::tPhysicalInterval ohms{{0, 0, nHolvar100::nPhysicalUnits::kOhms},
                                           {10500, 0, nHolvar100::nPhysicalUnits::kOhms}};
  for (const std::uint32_t p : {0u, 0xFFFFFFFFu}) {
    // One sub-expert per p, since a finished set-up is kept. It is driven directly through
    // initialize and setUp, without a channel expert around it.
    nHoldex100::tAIWiringSubExpert wiring;
    wiring.initialize(channel.map, &channel.facade, &device, status);
    wiring.setUp(p, 0xFFFFFFFFu, 2, 4, &ohms, 0, status);  // calibration index 6
    ASSERT_EQ(status.getCode(), 0);
    // The cast to a reference throws std::bad_cast if the attribute is not a string attribute, so
    // a wrong type cannot pass as an empty text.
    auto text = [&](std::uint32_t id) {
      return dynamic_cast<nArbo200::tAttribute<tString>&>(*wiring.getAttributePtr(id, status)).coerced().toU16String();
    };
    EXPECT_EQ(text(8654), p == 0 ? u"4" : u"");
    // Without 6134 in the channel's map the excitation is a current's.
    EXPECT_EQ(text(8657), p == 0 ? u"3" : u"");
    EXPECT_EQ(text(8658), p == 0 ? u"5" : u"");  // p + 8
  }
}

// ------------------------------------------------------------------ auto-zero

constexpr char16_t kGround[] = u"_Dev1/_aignd_vs_aignd";

// K405 channels and the device's ground channel on one task, all scaled by
// the identity polynomial.
struct tK405Task {
  // Facade and retriever come before ground, whose initializer takes their addresses. Members are
  // destroyed in reverse order, so ground is gone before either of them.
  halmuControl::tFakeTaskFacade facade;
  tScriptedK405Retriever retriever;
  tAIChannel ground{record(kK405), u"_aignd_vs_aignd", &facade, nullptr, &retriever};

  tK405Task() {
    retriever.coefficients = {0.0, 1.0};
    // The lambda keeps this, so a tK405Task has to stay where it was built. It ignores the
    // specification and answers with the expert of ground, which is why the tests can compare
    // autoZeroChannelExpert() with that pointer.
    facade.setLocalChannelHook([this](const nArbo200::tLocalChannelSpecification&) -> nArbo200::iChannelExpert* {
      return ground.channel.get();
    });
  }
  // Gives the shared ground channel's entry, or null while no channel owns one. The pointer leads
  // into the facade's list, so the tests ask again after a change instead of keeping it.
  const halmuControl::tLocalChannel* local() const {
    for (const auto& channel : facade.localChannels())
      if (channel.name == std::u16string_view(kGround)) return &channel;
    return nullptr;
  }
};

// Writes the mode the way a host does, so that the sub-expert is notified and adds or gives up the
// ground channel. forceDesired, used further down, skips that step.
void hostSetMode(tAIChannel& channel, std::int32_t mode, tStatus2& status) {
  tAttributeAccess::hostSet(channel.channel->autoZero().modeAttribute(), mode, status);
}

// Follows the ground channel through its owners: one after the first channel, two after the
// second, and one again when the second turns auto-zero off.
TEST(AIAutoZeroSubExpert, AddsTheGroundChannelOnceAndSharesItAcrossChannels) {
  tK405Task task;
  // The ground channel itself is measured without auto-zero.
  EXPECT_EQ(task.ground.channel->autoZero().modeAttribute().coerced(), 10230);
  EXPECT_EQ(task.local(), nullptr);

  tAIChannel first(record(kK405), u"ai0", &task.facade, nullptr, &task.retriever);
  ASSERT_EQ(first.status.getCode(), 0);  // the default 10164 added it
  const halmuControl::tLocalChannel* local = task.local();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->physicalChannelNames, std::vector<std::u16string>{u"_aignd_vs_aignd"});
  EXPECT_EQ(local->scaleNames, std::vector<std::u16string>{u"_AICustomScale"});
  EXPECT_EQ(local->endpointDeviceIdentifier, u"Dev1");
  ASSERT_EQ(local->owners.size(), 1u);
  nArbo200::tAttribute<tString>& name = first.channel->autoZero().channelNameAttribute();
  EXPECT_EQ(name.coerced(), kGround);
  // The state tells an expert's value from a user's; the name was filled in by the sub-expert
  // along with the ground channel.
  EXPECT_EQ(name.valueState(), nArbo200::kValueStateExpertSet);
  EXPECT_EQ(first.channel->autoZero().autoZeroChannelExpert(), task.ground.channel.get());

  tStatus2 status;
  // Writing the mode already in force must not register the same owner twice, since a single 10230
  // later has to be enough to give the ground up.
  hostSetMode(first, 10164, status);  // again: nothing added
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(task.facade.localChannels().size(), 1u);
  EXPECT_EQ(task.local()->owners.size(), 1u);

  tAIChannel second(record(kK405), u"ai1", &task.facade, nullptr, &task.retriever);
  ASSERT_EQ(second.status.getCode(), 0);
  EXPECT_EQ(task.facade.localChannels().size(), 1u);
  EXPECT_EQ(task.local()->owners.size(), 2u);  // reused
  EXPECT_EQ(second.channel->autoZero().channelNameAttribute().coerced(), kGround);

  // Raw blocks of channel and ground come out as their difference.
  for (tAIChannel* channel : {&task.ground, &first, &second}) {
    std::uint32_t primitive = 7, position = 0;
    double offset = 0.0;
    channel->channel->computeScaling(primitive, position, offset, status);
  }
  ASSERT_EQ(status.getCode(), 0);
  std::uint32_t changed = 0;
  const nCaddo200::iInputExpression* chain = first.channel->getScaledInputExpression(changed, status);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(changed, 1u);
  const std::vector<std::int32_t> codes = {100, -5, 70000};
  const std::vector<std::int32_t> groundCodes = {3, -7, 69999};
  halmuControl::tScalingContext context;
  // Each raw block is filed under its channel's data specification, so one chain can read both.
  // With the identity polynomial the results are 100 - 3 = 97, -5 - (-7) = 2 and 70000 - 69999 =
  // 1.
  context.setRawBlock(first.channel->dataSpecification(), codes);
  context.setRawBlock(task.ground.channel->dataSpecification(), groundCodes);
  EXPECT_EQ(halmuControl::runScaler(*chain, context, codes.size(), status), (std::vector<double>{97, 2, 1}));

  // 10230 on the second gives up its ownership; the first keeps its ground.
  hostSetMode(second, 10230, status);
  EXPECT_EQ(status.getCode(), 0);
  ASSERT_NE(task.local(), nullptr);
  EXPECT_EQ(task.local()->owners.size(), 1u);
  EXPECT_EQ(second.channel->autoZero().channelNameAttribute().coerced(), u"");
  EXPECT_EQ(second.channel->autoZero().autoZeroChannelExpert(), nullptr);
  // The same expression object has to come back: the second channel leaving does not rebuild the
  // first one's chain.
  EXPECT_EQ(first.channel->getScaledInputExpression(changed, status), chain);
  EXPECT_EQ(halmuControl::runScaler(*chain, context, codes.size(), status), (std::vector<double>{97, 2, 1}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST(AIAutoZeroSubExpert, ASubtrahendWithoutAKnownExpertIsLookedUpByName) {
  tK405Task task;
  tAIChannel first(record(kK405), u"ai0", &task.facade, nullptr, &task.retriever);
  tAIChannel second(record(kK405), u"ai1", &task.facade, nullptr, &task.retriever);
  tStatus2 status;
  // Turning the mode off drops the expert pointer, so the one found later can come from nothing
  // but the lookup.
  hostSetMode(second, 10230, status);
  nHoldex100::tAIAutoZeroSubExpert& autoZero = second.channel->autoZero();
  ASSERT_EQ(autoZero.autoZeroChannelExpert(), nullptr);
  // 10164 and a name arrive without the observer (a copied channel).
  tAttributeAccess::forceDesired(autoZero.modeAttribute(), 10164, nArbo200::kValueStateUserSet);
  tAttributeAccess::forceDesired(autoZero.channelNameAttribute(), tString(kGround), nArbo200::kValueStateExpertSet);
  std::uint32_t primitive = 7, position = 0;
  double offset = 0.0;
  // The ground's own scaling comes first, so that there is an expression to subtract once its
  // expert is found.
  task.ground.channel->computeScaling(primitive, position, offset, status);
  std::uint32_t changed = 0;
  // With mode 10164 and no expert, the call resolves the name to the ground's expert and connects
  // that channel's expression as the subtrahend.
  autoZero.refreshSubtrahend(changed, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(autoZero.autoZeroChannelExpert(), task.ground.channel.get());
  EXPECT_NE(autoZero.subtraction().subtrahend(), nullptr);

  tAIChannel third(record(kK405), u"ai2", &task.facade, nullptr, &task.retriever);
  hostSetMode(third, 10230, status);
  tAttributeAccess::forceDesired(third.channel->autoZero().modeAttribute(), 10164, nArbo200::kValueStateUserSet);
  // No channel on this task has that name, so the lookup has to end in an error rather than go on
  // without a subtrahend.
  tAttributeAccess::forceDesired(third.channel->autoZero().channelNameAttribute(), tString(u"_Dev9/_aignd_vs_aignd"),
                                 nArbo200::kValueStateExpertSet);
  third.channel->autoZero().refreshSubtrahend(changed, status);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_EQ(status.getLine(), 307u);
  for (tAIChannel* channel : {&first, &second}) {
    // A new status for each channel, because the shared one still holds the -50150 of the failed
    // lookup.
    tStatus2 own;
    hostSetMode(*channel, 10230, own);
  }
}

// The value state decides: 10164 marked as set by an expert is put back to 10230, while the same
// value written by the host holds.
TEST(AIAutoZeroSubExpert, ReferenceChannelsStayOffUnlessTheUserAsks) {
  tK405Task task;
  tAIChannel& ground = task.ground;
  tStatus2 status;
  // An unasked change stays off.
  tAttributeAccess::forceDesired(ground.channel->autoZero().modeAttribute(), 10164, nArbo200::kValueStateExpertSet);
  // Called by hand because forceDesired did not notify the sub-expert.
  ground.channel->autoZero().applyAutoZeroMode(ground.channel->autoZero().modeAttribute(),
                                               ground.channel->autoZero().modeAttribute(), status);
  EXPECT_EQ(ground.channel->autoZero().modeAttribute().coerced(), 10230);
  EXPECT_EQ(task.local(), nullptr);
  // The user's value stays.
  hostSetMode(ground, 10164, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(ground.channel->autoZero().modeAttribute().coerced(), 10164);
  EXPECT_NE(task.local(), nullptr);
  hostSetMode(ground, 10230, status);  // before the hook's channel goes
  // The ground was the sole owner, so the local channel disappears with it; with two owners, as in
  // the sharing test, it stays for the one that remains.
  EXPECT_EQ(task.local(), nullptr);
}

TEST(AIAutoZeroSubExpert, ModesMustAgreeAcrossTheChannelsOfTheK405) {
  const struct {
    std::int32_t first, second;
    std::int32_t code;
  } cases[] = {
      {10244, 10164, -201098}, {10164, 10244, -201098}, {10230, 10164, 0}, {10164, 10230, 0}, {10164, 10164, 0}};
  for (const auto& c : cases) {
    tK405Task task;
    tAIChannel first(record(kK405), u"ai0", &task.facade, nullptr, &task.retriever);
    tAIChannel second(record(kK405), u"ai1", &task.facade, nullptr, &task.retriever);
    tStatus2 status;
    hostSetMode(first, c.first, status);
    hostSetMode(second, c.second, status);
    ASSERT_EQ(status.getCode(), 0);
    // Carries the mode from one call to the next: the first channel stores its own here and the
    // second is compared with it. 10244 followed by 10164 clashes, while 10230 on either side gets
    // along with 10164.
    std::int32_t taskMode = 0;
    first.channel->autoZero().verifyAcrossChannels(1, taskMode, status);
    EXPECT_EQ(taskMode, c.first);
    second.channel->autoZero().verifyAcrossChannels(0, taskMode, status);
    EXPECT_EQ(status.getCode(), c.code) << c.first << " " << c.second;
    if (c.code != 0) {
      EXPECT_EQ(status.getLine(), 126u);
      // The error lists both modes: counting from 0, the items tagged 83 stand at 3 and 6 and hold
      // the first and the second channel's mode.
      EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{86, 0, 166, 83, 0, 166, 83}));
      EXPECT_EQ(item(status, 3).integers.at(0), c.first);
      EXPECT_EQ(item(status, 6).integers.at(0), c.second);
    }
    for (tAIChannel* channel : {&first, &second}) hostSetMode(*channel, 10230, status);
  }
  // Another converter kind is not checked.
  tAIChannel k404(record(kK404));
  tStatus2 status;
  // Preset to 10244, one half of the clashing pair above, to show that the K404 does not compare
  // its mode with it.
  std::int32_t taskMode = 10244;
  k404.channel->autoZero().verifyAcrossChannels(0, taskMode, status);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(AIAutoZeroSubExpert, OnlyTheK405RecordActsAndAForeignAttributeIsRefused) {
  for (std::size_t index = 0; index < nHolvar100::kDeviceDescriptionCount; ++index) {
    const nHolvar100::tDeviceDescription& device = *nHolvar100::kDeviceDescriptions[index];
    if (device.ai == nullptr) continue;
    tAIChannel f(device);
    // kK405 is also the position of that record in the table, so the loop proves that it alone is
    // able among the records that have AI.
    EXPECT_EQ(f.channel->autoZero().deviceIsAble(), index == kK405) << device.productName;
  }
  tAIChannel k404(record(kK404));
  tStatus2 status;
  // The K404 accepts the write with status 0, but no local channel, no name and no scaling step
  // may follow from it.
  hostSetMode(k404, 10164, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(k404.facade.localChannels().empty());
  EXPECT_EQ(k404.channel->autoZero().channelNameAttribute().coerced(), u"");
  const nCaddo200::iInputExpression* head = nullptr;
  k404.channel->autoZero().applyToScaling(head, status);
  EXPECT_EQ(head, nullptr);

  tAIChannel k405(record(kK405));
  nArbo200::tAttributeObservable<std::int32_t> other(6431);
  // The sub-expert is handed an attribute it does not handle. The status was 0 until here, so the
  // error comes from this call.
  k405.channel->autoZero().onAttributeChanged(other, other, status);
  EXPECT_EQ(status.getCode(), -50256);
  EXPECT_EQ(status.getLine(), 239u);
  EXPECT_STREQ(status.getFile(), "tAIAutoZeroSubExpert");
}

}  // namespace
}  // namespace nHoldex100Test
