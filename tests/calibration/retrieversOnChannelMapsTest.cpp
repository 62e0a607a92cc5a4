// The retriever a record names, reached as the device experts reach it, on a channel expert whose attributes
// sit in its class's map and hold the product's initializer defaults: the retrievers find what they ask for
// there, of the kind they ask for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "experts/ai/aiChannelExpert.h"
#include "experts/framework/channelExpert.h"
#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"
#include "halmuControl/taskFacade.h"
#include "initializers/generated/initializerBodies.h"
#include "initializers/initializerDispatch.h"
#include "qbayImageBuilder.h"
#include "retrieverFixture.h"

namespace holvaruTest {
namespace {

using nWenda100::tStatus2;

// A channel expert answering slot 3 from its map. Each ID of the hash gets an attribute of the kind the
// product's initializer gives it; the name, usage and terminal configuration, which the channel expert
// itself keeps, are a string and two i32.
class tMappedChannelExpert final : public nHoldex100::tChannelExpert {
 public:
  tMappedChannelExpert(const nHoldex100::iAttributeHash& hash, const nHoldex100::tInitializerBodyEntry* body) {
    tStatus2 status;
    _map.initialize(nullptr, hash, status);
    for (const std::uint32_t* id = hash.begin(); id != hash.end(); ++id) {
      _attributes.push_back(attributeFor(body, *id));
      _map.addAttribute(*_attributes.back(), status);
    }
    EXPECT_EQ(status.getCode(), 0);
  }
  nHoldex100::tPlexAttributeMap& map() { return _map; }
  void setName(const char16_t* name) {
    tStatus2 status;
    auto* attribute = nTrell100::cast<nArbo200::tAttribute<nArbo200::tString>>(_map.getAttributePtr(6389, status));
    ASSERT_NE(attribute, nullptr);
    attribute->setDefaultValue(nArbo200::tString(name), status);
    EXPECT_EQ(status.getCode(), 0);
  }

  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString&,
                                                 tStatus2& status) override {
    return _map.getAttributePtr(id, status);
  }
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, tStatus2& status) override {
    return _map.getAttributePtr(id, status);
  }
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID&, tStatus2&) override { return nullptr; }
  void exportChannelAttributes(nTrell100::iObjectWriter&, tStatus2&) override {}

 private:
  static std::unique_ptr<nArbo200::iAttribute> attributeFor(const nHoldex100::tInitializerBodyEntry* body,
                                                            std::uint32_t id) {
    using nHoldex100::tStepKind;
    if (id == 6389) return std::make_unique<nArbo200::tAttribute<nArbo200::tString>>(id);
    if (id == 1685 || id == 4247) return std::make_unique<nArbo200::tAttribute<std::int32_t>>(id);
    tStepKind kind = tStepKind::kBits32;
    for (std::uint32_t i = 0; body != nullptr && i < body->stepCount; ++i)
      if (body->steps[i].id == id) kind = body->steps[i].kind;
    switch (kind) {
      case tStepKind::kF64:
        return std::make_unique<nArbo200::tAttribute<double>>(id);
      case tStepKind::kI32:
        return std::make_unique<nArbo200::tAttribute<std::int32_t>>(id);
      case tStepKind::kObservableI32:
        return std::make_unique<nArbo200::tAttributeObservable<std::int32_t>>(id);
      case tStepKind::kBits64:
      case tStepKind::kU64:
        return std::make_unique<nArbo200::tAttribute<std::uint64_t>>(id);
      case tStepKind::kString:
        return std::make_unique<nArbo200::tAttribute<nArbo200::tString>>(id);
      case tStepKind::kStringList:
        return std::make_unique<nArbo200::tAttribute<nArbo200::tVector<nArbo200::tString>>>(id);
      default:
        return std::make_unique<nArbo200::tAttribute<std::uint32_t>>(id);
    }
  }

  std::vector<std::unique_ptr<nArbo200::iAttribute>> _attributes;
  nHoldex100::tPlexAttributeMap _map;
};

const nHoldex100::tInitializerBodyEntry* bodyOf(nHoldex100::tInitializer initializer) {
  for (const auto& entry : nHoldex100::kInitializerBodies)
    if (entry.initializer == initializer) return &entry;
  return nullptr;
}

void putU32(nHolvaruTest::tQBayImageBuilder& b, std::uint32_t at, std::uint32_t v) {
  b.putBytes(at, {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

using tRetrieversOnChannelMaps = tRetrieverTest;

TEST_F(tRetrieversOnChannelMaps, RecordsRetrieverScalesItsChannels) {
  struct tCase {
    const char* name;
    std::uint32_t product;
    bool output;
    const char16_t* channel;
    std::uint32_t pair;  // the channel's place in the self area's coefficient block
    std::uint32_t offset, gain;
    std::vector<double> expected;
  };
  const tCase cases[] = {
      // USB-K407: 16 bits, bipolar, offset and gain at 10^-9, the offset stored negated.
      {"USB-K407 ai0", 29146, false, u"Dev1/ai0", 0, 1000, 2000000000, {-0.000001 - 32768 * 2.0, 2.0}},
      // USB-K415: value = offset + gain x code, inverted.
      {"USB-K415 ao1", 0x70A7, true, u"Dev1/ao1", 1, 0xFFFFFC18u, 500000000, {0.000001 / 0.5, 1.0 / 0.5}},
  };
  const nHoldex100::tAIChannelExpertAttributeHash aiHash;
  const nHoldex100::tAORefactorChannelExpertAttributeHash aoHash;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const nHolvar100::tDeviceDescription* record = tableRecord(c.product);
    ASSERT_NE(record->calibration, nullptr);
    tStatus2 status;
    const nHoldex100::tDeviceInitializerEntry* row = nHoldex100::findDeviceInitializerEntry(*record, status);
    ASSERT_NE(row, nullptr);
    tMappedChannelExpert channel(c.output ? static_cast<const nHoldex100::iAttributeHash&>(aoHash) : aiHash,
                                 bodyOf(c.output ? row->aoChannel : row->aiChannel));
    if (c.output)
      nHoldex100::initializeAOChannelAttributes(*record, channel.map(), status);
    else
      nHoldex100::initializeAIChannelAttributes(*record, channel.map(), status);
    ASSERT_EQ(status.getCode(), 0);
    channel.setName(c.channel);

    nHolvaruTest::tQBayImageBuilder image;
    image.product = static_cast<std::uint16_t>(c.product);
    const std::uint32_t at = image.layout.coefficients(1) + 8 * c.pair;
    putU32(image, at, c.offset);
    putU32(image, at + 4, c.gain);
    const char* className = c.output ? record->calibration->aoRetrieverClass : record->calibration->aiRetrieverClass;
    tRetrieverPtr retriever = loaded(className, device(0, image.image()), record, status);
    ASSERT_EQ(status.getCode(), 0) << className;
    nArbo200::tVector<double> coefficients;
    retriever->getScalingCoefficients(coefficients, &channel, status);
    EXPECT_EQ(status.getCode(), 0);
    ASSERT_EQ(coefficients.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(coefficients[i], c.expected[i], 1e-9) << i;
  }
}

// The AI channel expert itself, built as the digitizer builds it with the record's retriever, asks for its
// coefficients when it compiles its scaling: the seeded image's pair reaches the channel's polynomial and 6448.
TEST_F(tRetrieversOnChannelMaps, TheAIChannelExpertCompilesWithItsRecordsRetriever) {
  const nHolvar100::tDeviceDescription* record = tableRecord(29146);  // USB-K407
  ASSERT_NE(record->calibration, nullptr);
  const struct {
    const char16_t* physical;
    std::uint32_t pair;
  } cases[] = {{u"ai0", 0}, {u"ai3", 3}};
  for (const auto& c : cases) {
    nHolvaruTest::tQBayImageBuilder image;
    image.product = static_cast<std::uint16_t>(record->productNumber);
    const std::uint32_t at = image.layout.coefficients(1) + 8 * c.pair;
    putU32(image, at, 1000);
    putU32(image, at + 4, 2000000000);
    tStatus2 status;
    tRetrieverPtr retriever = loaded(record->calibration->aiRetrieverClass, device(0, image.image()), record, status);
    ASSERT_EQ(status.getCode(), 0);

    halmuControl::tFakeTaskFacade facade;
    nArbo200::tString identifier{u"Dev1"};
    // An endpoint of Dev1, so the channel's 6389 names Dev1/<physical> as the retriever reads it.
    const nArbo200::tPhysicalChannelConfiguration configuration =
        halmuControl::tPhysicalChannelChain::make(c.physical, u"Dev1");
    nHoldex100::tAIChannelExpert channel(facade, nullptr, nullptr, nullptr,
                                         nArbo200::tString(std::u16string(u"Dev1/") + c.physical), configuration,
                                         record, retriever.get(), 0, &identifier, status);
    ASSERT_EQ(status.getCode(), 0);
    std::uint32_t primitive = 7, position = 0;
    double offset = 0.0;
    channel.computeScaling(primitive, position, offset, status);
    ASSERT_EQ(status.getCode(), 0) << status.getFile() << " " << status.getLine();
    const std::vector<double> expected = {-0.000001 - 32768 * 2.0, 2.0};
    ASSERT_EQ(channel.coefficients().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(channel.coefficients()[i], expected[i], 1e-9) << i;
    // The same through the interface the channel calls, with the expert as the caller.
    nArbo200::tVector<double> direct;
    retriever->getScalingCoefficients(direct, &channel, status);
    EXPECT_EQ(status.getCode(), 0);
    ASSERT_EQ(direct.size(), expected.size());
    EXPECT_EQ(direct[1], channel.coefficients()[1]);
  }
}

}  // namespace
}  // namespace holvaruTest
