// The output scaling chain, the external reference and offset sources and
// the channel's attribute lookup and DAC record.
#include <cstring>

#include "aoChannelFixture.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/outputScaling.h"
#include "qbayImageBuilder.h"

namespace nHoldex100Test {
namespace {

using namespace nHoldex100;
using nHolvar100::kInvalidAttributeValue;
using nWenda100::tStatus2;

// A retriever with coefficients of the test's choice.
class tFixedRetriever final : public iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tFixedRetriever, iCalibrationDataRetriever, nTrell100::tObject);
  explicit tFixedRetriever(std::vector<double> c) : coefficients(std::move(c)) {}
  void initialize(ItessaObjectEZPtr, const nHolvar100::tDeviceDescription*, tStatus2&) override {}
  void loadCalibrationData(tStatus2&) override {}
  // It appends to the vector it is given and ignores the channel, so each channel gets the same
  // coefficients. An error already in the status means no values and no count.
  void getScalingCoefficients(nArbo200::tVector<double>& out, nArbo200::iChannelExpert*, tStatus2& status) override {
    if (status.isFatal()) return;
    ++calls;
    for (double c : coefficients) out.push_back(c);
  }
  void getInfoBlock(nArbo200::tVector<std::uint8_t>&, tStatus2&) override {}
  std::vector<double> coefficients;
  // Counts the requests that were answered, which lets a test tell a repeated fetch from a
  // repeated write.
  int calls = 0;
};
HOLVARU_DEFINE_BROKER_CLASS_WITH(tFixedRetriever, "holvaruTest::tFixedRetriever", nullptr);

// Copies the attribute's desired value into a standard vector, so that it can be compared with a
// literal list; an attribute without coefficients gives an empty one.
std::vector<double> held(const tAORefactorChannelExpert& c) {
  const auto& v = c.deviceScalingCoefficients.getDesiredValue();
  return {v.begin(), v.end()};
}

// Joins two bytes with the low one first: 0x0C followed by 0xA0 gives 0xA00C, which is 40972. Both
// at and at + 1 must lie inside the frames, as nothing checks them here.
std::uint16_t codeAt(const std::vector<std::uint8_t>& frames, std::size_t at) {
  return static_cast<std::uint16_t>(frames[at] | (frames[at + 1] << 8));
}

// Brings a channel to the state that buildOutputScaling() needs, with its limits settled by a
// successful verification. It uses EXPECT because the ASSERT macros return without a value and so
// do not compile in a function that returns one.
tAORefactorChannelExpert& verified(AOChannel& t, eAORecord r, double minimum, double maximum) {
  t.useRecord(r);
  tAORefactorChannelExpert& c = t.make();
  EXPECT_EQ(AOChannel::set(c.outputMinimum, minimum), 0);
  EXPECT_EQ(AOChannel::set(c.outputMaximum, maximum), 0);
  tStatus2 status;
  c.verifyChannel(status);
  EXPECT_EQ(status.getCode(), 0);
  return c;
}

TEST_F(AOChannel, NominalCoefficientsArePublishedWithTheCodeOffset) {
  tAORefactorChannelExpert& unipolar = verified(*this, kUSBL503, 0.0, 5.0);
  tStatus2 status;
  // The two numbers come back below as the primitive ID and the byte offset of the data
  // specification.
  unipolar.buildOutputScaling(7, 2, status);
  ASSERT_EQ(status.getCode(), 0);
  // With no calibration the coefficients are the identity, offset 0 and gain 1, plus the code
  // offset, which is 0 for a unipolar range.
  EXPECT_EQ(held(unipolar), (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(unipolar.deviceScalingCoefficients.valueState(), 2u);
  EXPECT_EQ(unipolar.dataSpecification().primitiveID(), 7u);
  EXPECT_EQ(unipolar.dataSpecification().byteOffset(), 2u);
  EXPECT_EQ(unipolar.dataSpecification().formatCode(), 3u);
  EXPECT_EQ(unipolar.limitExpression().coercedHigh(), 5.0);

  tAORefactorChannelExpert& bipolar = verified(*this, kUSBK415, -5.0, 5.0);
  bipolar.buildOutputScaling(7, 0, status);
  // A bipolar range puts zero in the middle of the 65536 codes, so 32768 is added to the first
  // coefficient and the gain stays 1.
  EXPECT_EQ(held(bipolar), (std::vector<double>{32768.0, 1.0}));
}

TEST_F(AOChannel, CalibratedValuesReachTheFramesWithinLimits) {
  // The retriever is declared before the channel that holds its address, so it is destroyed after
  // it.
  tFixedRetriever qbay({12.0, 3276.8});
  useRecord(kUSBK415);
  nWenda100::tStatus2 made;
  tAORefactorChannelExpert c(facade, &record, terminals.dev1, nullptr, nullptr, nArbo200::tString(u"a"),
                             nArbo200::tString(u"ao1"), 1, &qbay, terminals.utilities.get(), nArbo200::tString(u"Dev1"),
                             made);
  ASSERT_EQ(made.getCode(), 0);
  ASSERT_EQ(set(c.outputMinimum, -5.0), 0);
  ASSERT_EQ(set(c.outputMaximum, 5.0), 0);
  tStatus2 status;
  c.verifyChannel(status);
  c.buildOutputScaling(9, 2, status);
  ASSERT_EQ(status.getCode(), 0);
  // The code offset is added to the calibrated offset, 32768 + 12 = 32780, and the gain passes
  // unchanged.
  EXPECT_EQ(held(c), (std::vector<double>{32780.0, 3276.8}));
  std::uint32_t flag = 0;
  const nCaddo200::iOutputExpression* head = c.getScaledOutputExpression(flag, status);
  EXPECT_EQ(flag, 1u);
  // The chain starts with the limit check, so a value is tested in the user's units before it is
  // scaled to a code.
  ASSERT_EQ(head, &c.limitExpression());
  // Two frames of 4 bytes are written with the channel at byte 2, so the codes stand at 2 and at 4
  // + 2 = 6. The first is 2.5 * 3276.8 + 32780 = 40972, the second -5 * 3276.8 + 32780 = 16396.
  const auto frames = halmuControl::pushBlock(*head, {2.5, -5.0}, 4, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(codeAt(frames, 2), 40972);
  EXPECT_EQ(codeAt(frames, 6), 16396);
  // The value 6.0 lies inside the DAC's range of 10 but above the requested maximum of 5, and the
  // requested limit is the one that counts.
  halmuControl::pushBlock(*head, {6.0}, 4, status);
  EXPECT_EQ(status.getCode(), nCaddo200::kOutputValueBeyondLimits);

  // Unchanged coefficients are not written again.
  tStatus2 again;
  // The odd status word serves as a marker that a write would replace.
  c.deviceScalingCoefficients.setStatusWord(5);
  c.buildOutputScaling(9, 2, again);
  EXPECT_EQ(c.deviceScalingCoefficients.statusWord(), 5u);
  // The retriever is asked on both builds; what the second one saves is the write to the
  // attribute.
  EXPECT_EQ(qbay.calls, 2);
}

// The carrier's own retriever over an EEPROM whose self area holds offset
// -3662112 and gain 305176 nano-units for ao0 and ao1: c0 12, c1 1e9 / 305176,
// with the bipolar code offset; each channel writes at its own byte offset.
TEST_F(AOChannel, StoredCalibrationReachesTheFramesOfBothChannels) {
  // The configuration objects outlive a single test, so they are cleared here and again at the
  // end.
  ferrouControl::clearConfigurationObjects();
  nHolvaruTest::tQBayImageBuilder image;
  image.product = 0x70A7;
  const std::uint32_t block = image.layout.coefficients(1);
  // The same 8 bytes go to both halves of the 16-byte block, one entry for each channel, so both
  // channels should end with equal coefficients.
  for (std::uint32_t at = block; at < block + 16; at += 8)
    image.putBytes(at, {0xFF, 0xC8, 0x1E, 0xE0, 0x00, 0x04, 0xA8, 0x18});
  ferrouControl::tObjectSeed seed;
  seed.guid = terminals.dev1;
  seed.u32Properties = {{0x58C00023u, 1}, {0x58C00025u, 0}, {0x5AC00024u, 0}};
  nFerro100::ItessaObject* object = ferrouControl::addConfigurationObject(seed);
  ferrouControl::tEEPROMCapabilitySeed capability;
  capability.contents = image.image();
  // The EEPROM contents have to be in place before the retriever is loaded from the object.
  ferrouControl::setEEPROMCapability(object, capability);
  useRecord(kUSBK415);
  tStatus2 status;
  // The retriever is found by its class name, and the unique_ptr takes ownership of it.
  std::unique_ptr<iCalibrationDataRetriever> stored(
      newCalibrationDataRetriever("nHoldex100::tBaseQBay_AOCalibrationDataRetriever", status));
  ASSERT_NE(stored, nullptr);
  // The retriever must be initialized and loaded before a channel asks it for coefficients in
  // buildOutputScaling().
  stored->initialize(ItessaObjectEZPtr(object), &record, status);
  stored->loadCalibrationData(status);
  ASSERT_EQ(status.getCode(), 0);
  std::vector<std::unique_ptr<tAORefactorChannelExpert>> channels;
  for (const char16_t* physical : {u"ao0", u"ao1"}) {
    // The size is read before the new element is added, so ao0 gets index 0 and ao1 gets index 1.
    channels.emplace_back(new (std::nothrow) tAORefactorChannelExpert(
        facade, &record, terminals.dev1, nullptr, nullptr, nArbo200::tString(u"a"), nArbo200::tString(physical),
        static_cast<std::uint32_t>(channels.size()), stored.get(), terminals.utilities.get(),
        nArbo200::tString(u"Dev1"), status));
    ASSERT_EQ(status.getCode(), 0);
    ASSERT_NE(channels.back(), nullptr);
    tAORefactorChannelExpert& c = *channels.back();
    ASSERT_EQ(set(c.outputMinimum, -5.0), 0);
    ASSERT_EQ(set(c.outputMaximum, 5.0), 0);
    c.verifyChannel(status);
    // By now the vector has grown by one, hence the minus 1: the byte offsets are 0 for ao0 and 2
    // for ao1.
    c.buildOutputScaling(9, static_cast<std::uint32_t>(2 * (channels.size() - 1)), status);
    ASSERT_EQ(status.getCode(), 0);
    const std::vector<double> coefficients = held(c);
    ASSERT_EQ(coefficients.size(), 2u);
    // The stored offset divided by the gain, with its sign turned, gives 3662112 / 305176 = 12,
    // and the bipolar offset of 32768 brings it to 32780.
    EXPECT_DOUBLE_EQ(coefficients[0], 32780.0);
    EXPECT_DOUBLE_EQ(coefficients[1], 1e9 / 305176.0);
  }
  // The frames are checked after both channels are built, so a second build that disturbed the
  // first channel's chain would show up here.
  for (std::size_t i = 0; i < channels.size(); ++i) {
    std::uint32_t flag = 0;
    const nCaddo200::iOutputExpression* head = channels[i]->getScaledOutputExpression(flag, status);
    ASSERT_NE(head, nullptr);
    const auto frames = halmuControl::pushBlock(*head, {2.5}, 4, status);
    ASSERT_EQ(status.getCode(), 0);
    // The gain is about 3276.7976, so 2.5 scales to about 40971.994. The expected 40972 therefore
    // needs rounding; cutting off the fraction would give 40971.
    EXPECT_EQ(codeAt(frames, 2 * i), 40972);
    // The expected refusal goes into its own status, which keeps the shared one free of errors for
    // the next channel.
    tStatus2 refused;
    halmuControl::pushBlock(*head, {6.0}, 4, refused);
    EXPECT_EQ(refused.getCode(), nCaddo200::kOutputValueBeyondLimits);
  }
  // The channels hold a plain pointer to the retriever, so they go first. The references are
  // counted after both are gone and before the objects are cleared.
  channels.clear();
  stored.reset();
  EXPECT_EQ(ferrouControl::unbalancedReferences(), std::vector<std::string>{});
  ferrouControl::clearConfigurationObjects();
}

TEST_F(AOChannel, ScalingRefusals) {
  {
    tAORefactorChannelExpert& c = make();
    tStatus2 status;
    c.buildOutputScaling(1, 0, status);  // never verified
    EXPECT_EQ(status.getCode(), nHolvar100::kOptionalValueNotSet);
  }
  {
    // The mode is changed in the fixture's data and stays changed, which is why the next block
    // puts it back to 0.
    ao.codeOffsetMode = 2;
    tAORefactorChannelExpert& c = make();
    ASSERT_EQ(set(c.outputMaximum, 1.0), 0);
    tStatus2 status;
    c.verifyChannel(status);
    c.buildOutputScaling(1, 0, status);
    EXPECT_EQ(status.getCode(), nHolvar100::kInvalidSelector);
    // A refused build publishes nothing, so no coefficients are left half made.
    EXPECT_TRUE(held(c).empty());
  }
  {
    ao.codeOffsetMode = 0;
    // One coefficient is too few for a line, which takes an offset and a gain.
    tFixedRetriever one({5.0});
    nWenda100::tStatus2 made;
    tAORefactorChannelExpert c(facade, &record, terminals.dev1, nullptr, nullptr, nArbo200::tString(u"short"),
                               nArbo200::tString(u"ao0"), 0, &one, terminals.utilities.get(),
                               nArbo200::tString(u"Dev1"), made);
    ASSERT_EQ(set(c.outputMaximum, 1.0), 0);
    tStatus2 status;
    c.verifyChannel(status);
    c.buildOutputScaling(1, 0, status);
    EXPECT_EQ(status.getCode(), nHolvar100::kInvalidArgument);
    EXPECT_TRUE(held(c).empty());
    // The limit expression stays unconnected after the refusal, so no partly built chain can be
    // run.
    EXPECT_EQ(c.limitExpression().output(), nullptr);
    ASSERT_NE(status.getDescription(), nullptr);
    // The description carries the channel's name, so a user can tell which channel of a task
    // failed.
    EXPECT_NE(status.getDescription()->toString().find("short"), std::string::npos);
  }
}

// One code is worth the DAC's span over 65536, here 20 / 65536. The limits of -1 to 1 do not
// enter; they would have given 2 / 65536.
TEST_F(AOChannel, DACCodeScalingUsesTheDACRange) {
  tAORefactorChannelExpert& c = verified(*this, kUSBK415, -1.0, 1.0);
  tStatus2 status;
  EXPECT_DOUBLE_EQ(c.scaleValue(1.0, 0, 0, nullptr, status), 20.0 / 65536.0);
  EXPECT_DOUBLE_EQ(c.unscaleValue(20.0 / 65536.0, 0, 0, nullptr, status), 1.0);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(AOChannel, DACRecordAndLookups) {
  tAORefactorChannelExpert& c = verified(*this, kUSBL503, 0.0, 5.0);
  tStatus2 status;
  halmuControl::tAttributeAccess::forceDesired(c.option307, 3u, 1);
  c.option307.setCoercedValue(3u, status);
  const nHolvar100::tDACChannelRecord* r = c.fillDACChannelRecord(0, status);
  EXPECT_EQ(r->dacIndex, 0u);
  EXPECT_EQ(r->transferKind, 0);
  EXPECT_EQ(r->bipolar, 0);
  // The record holds 1 although the attribute was coerced to 3, so the value is not copied as it
  // stands.
  EXPECT_EQ(r->option307, 1);
  // These are the codes the verification settled for this range: reference code 1 and offset code
  // 7.
  EXPECT_EQ(r->referenceSelect, 1);
  EXPECT_EQ(r->offsetSelect, 7);
  EXPECT_EQ(std::string(r->identifier.getName()), "AO_DAC");
  EXPECT_EQ(c.physicalChannelNameAttribute.getDefaultValue().toU16String(), u"Dev1/ao0");

  // One offset value and family 4: these go to the parent (none here).
  EXPECT_EQ(c.queryChannelAttributePtr(kAttrAOOffsetValue, status), nullptr);
  EXPECT_EQ(c.queryChannelAttributePtr(kAttrAOFamilyTransfer10895, status), &c.familyTransfer10895);
  EXPECT_EQ(c.queryChannelAttributePtr(kAttrAOReferenceValue, status), &c.referenceValue);
  EXPECT_EQ(c.queryChannelAttributePtr(kAttrAO11976, status), nullptr);
  // The lookup reads the count when it is called: the same expert hides the offset value with one
  // entry and shows it with two.
  ao.offsetValueCount = 2;
  EXPECT_EQ(c.queryChannelAttributePtr(kAttrAOOffsetValue, status), &c.offsetValue);
  EXPECT_NE(nTrell100::cast<nCaddo200::iOutputProviderExpert>(
                c.queryChannelExpertInterface(nCaddo200::iOutputProviderExpert::classID(), status)),
            nullptr);
}

TEST_F(AOChannel, LaterChannelsTakeTheFirstOnesTransfer) {
  tAORefactorChannelExpert& first = make();
  tStatus2 status;
  // Both values are set before the second channel is made, because it takes them over while it is
  // being constructed.
  first.groundingAllowed.setCoercedValue(1u, status);
  first.transferMechanism.setCoercedValue(kTransferUSBBulk, status);
  tAORefactorChannelExpert& second = make(u"ao1", 1, &first);
  EXPECT_EQ(second.groundingAllowed.coerced(), 1u);
  EXPECT_EQ(second.transferMechanism.coerced(), kTransferUSBBulk);
}

TEST_F(AOChannel, Attribute6287ExcludesTheBufferedMechanisms) {
  for (std::int32_t mechanism : {kTransferProgrammedIO, kTransferDMA}) {
    tAORefactorChannelExpert& c = make();
    ASSERT_EQ(set(c.outputMaximum, 1.0), 0);
    halmuControl::tAttributeAccess::forceDesired(c.attribute6287, 1u, 1);
    halmuControl::tAttributeAccess::forceDesired(c.transferMechanism, mechanism, 1);
    tStatus2 status;
    c.transferMechanism.setCoercedValue(mechanism, status);
    c.verifyChannel(status);
    // Of the two mechanisms only DMA clashes with the attribute; programmed I/O passes.
    EXPECT_EQ(status.getCode(), mechanism == kTransferDMA ? kTransferMechanismExcludedBy6287 : 0) << mechanism;
  }
}

// External sources on a copy of the K415's data that allows some terminals.
struct AOSources : AOChannel {
  // The data is edited in the constructor, before a test body makes its first channel.
  AOSources() {
    ao.referenceSourceNames = kNames;
    ao.externalReferenceLow = 0.0;
    ao.externalReferenceHigh = 10.0;
  }
  // Runs the source check alone, so no output limits have to be set first. With valueSet false it
  // leaves the reference value as it is, so a test of the missing value needs a channel that was
  // not given one earlier.
  std::int32_t verifyReference(tAORefactorChannelExpert& c, const char16_t* name, bool valueSet = true) {
    halmuControl::tAttributeAccess::forceDesired(c.referenceSource, kSourceExternal, 1);
    tStatus2 ignored;
    c.referenceSource.setCoercedValue(kSourceExternal, ignored);
    halmuControl::tAttributeAccess::forceDesired(c.referenceSourceName, nArbo200::tString(name), 1);
    if (valueSet) halmuControl::tAttributeAccess::forceDesired(c.referenceValue, 5.0, 1);
    tStatus2 status;
    c.verifyExternalReferenceSource(status);
    last = status.getCode();
    lastText = status.getDescription() != nullptr ? status.getDescription()->toString() : "";
    return last;
  }
  // The list ends with a null pointer and is static, since the record keeps its address.
  static constexpr const char* kNames[] = {"EXTREF", "ao1", nullptr};
  std::int32_t last = 0;
  std::string lastText;
};

TEST_F(AOSources, AllowedTerminalsGiveTheirCodes) {
  tAORefactorChannelExpert& c = make();
  // The match ignores case: "extref" finds "EXTREF" in the list, and the coerced name keeps the
  // case that was typed.
  EXPECT_EQ(verifyReference(c, u"extref"), 0);
  EXPECT_EQ(c.referenceCode(), 2u);
  // The terminal utilities' full name of the terminal as it was resolved.
  EXPECT_EQ(c.referenceSourceName.coerced().toU16String(), u"/Dev1/extref");
  // A channel used as a source is named without a leading slash, unlike a terminal.
  EXPECT_EQ(verifyReference(c, u"ao1"), 0);
  EXPECT_EQ(c.referenceCode(), 9u);
  EXPECT_EQ(c.referenceSourceName.coerced().toU16String(), u"Dev1/ao1");
  // A name that already carries the device is not given it a second time.
  EXPECT_EQ(verifyReference(c, u"Dev1/ao1"), 0);
  EXPECT_EQ(c.referenceSourceName.coerced().toU16String(), u"Dev1/ao1");
}

TEST_F(AOSources, RefusedTerminals) {
  tAORefactorChannelExpert& own = make(u"ao1", 1);
  // A channel may not be its own reference, even though ao1 is on the list.
  EXPECT_EQ(verifyReference(own, u"ao1"), kInvalidAttributeValue);
  EXPECT_EQ(own.referenceCode(), 9u);  // the code is set all the same
  // The fresh ao2 passes the own-channel rule, so the missing reference value is what gets
  // reported.
  EXPECT_EQ(verifyReference(make(u"ao2", 2), u"ao1", false), kExternalReferenceWithoutValue);
  tAORefactorChannelExpert& c = make();
  // The terminal's name is on the list but belongs to another device. The message names the
  // permitted sources in full, with their device.
  EXPECT_EQ(verifyReference(c, u"/Dev2/EXTREF"), kInvalidAttributeValue);
  EXPECT_NE(lastText.find("Dev1/ao1"), std::string::npos) << lastText;
  EXPECT_EQ(verifyReference(c, u"APFI0"), kInvalidAttributeValue);
  EXPECT_EQ(c.referenceCode(), 0u);

  ao.referenceSourceNames = nullptr;  // every record of the table
  EXPECT_EQ(verifyReference(c, u"EXTREF"), kInvalidAttributeValue);
  // With no list there is nothing to offer, so the message no longer mentions the channel.
  EXPECT_EQ(lastText.find("ao1"), std::string::npos) << lastText;
}

TEST_F(AOSources, ExternalReferenceValueMustLieInTheExternalRange) {
  tAORefactorChannelExpert& c = make();
  ASSERT_EQ(set(c.outputMaximum, 1.0), 0);
  halmuControl::tAttributeAccess::forceDesired(c.referenceSource, kSourceExternal, 1);
  halmuControl::tAttributeAccess::forceDesired(c.referenceSourceName, nArbo200::tString(u"EXTREF"), 1);
  // The external range set up by the fixture is 0 to 10, so 12 is refused, and the report names
  // the value and not the source.
  halmuControl::tAttributeAccess::forceDesired(c.referenceValue, 12.0, 1);
  tStatus2 status;
  c.referenceSource.setCoercedValue(kSourceExternal, status);
  c.verifyChannel(status);
  EXPECT_EQ(status.getCode(), kInvalidAttributeValue);
  EXPECT_EQ(reportedIDs(status), (std::vector<std::int64_t>{kAttrAOReferenceValue}));
}

TEST(AOSourceCodes, TerminalTableIsExact) {
  tStatus2 status;
  EXPECT_EQ(tAORefactorChannelExpert::sourceTerminalCode("APFI1", 0, status), 4u);
  EXPECT_EQ(tAORefactorChannelExpert::sourceTerminalCode("AOGND", 1, status), 7u);
  EXPECT_EQ(status.getCode(), 0);
  // The lookup is exact here, with case counting. The returned 7 is also the code of AOGND, so
  // callers have to look at the status to tell a failure from a match.
  EXPECT_EQ(tAORefactorChannelExpert::sourceTerminalCode("extref", 0, status), 7u);
  EXPECT_EQ(status.getCode(), nHolvar100::kInvalidArgument);
  tStatus2 codes;
  EXPECT_EQ(tAORefactorChannelExpert::referenceValueCode(2.0, codes), 5u);
  // A difference of 1e-8 still counts as the listed value 1.
  EXPECT_EQ(tAORefactorChannelExpert::referenceValueCode(1.00000001, codes), 6u);
  EXPECT_EQ(tAORefactorChannelExpert::offsetValueCode(5.0, codes), 1u);
  EXPECT_EQ(codes.getCode(), 0);
  // An unlisted value also yields 7 together with an error, so the code alone does not tell.
  EXPECT_EQ(tAORefactorChannelExpert::referenceValueCode(3.0, codes), 7u);
  EXPECT_EQ(codes.getCode(), nHolvar100::kInvalidArgument);
}

}  // namespace
}  // namespace nHoldex100Test
