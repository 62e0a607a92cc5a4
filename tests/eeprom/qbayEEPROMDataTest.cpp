#include "eeprom/qbayEEPROMData.h"

#include <gtest/gtest.h>

#include <memory>

#include "eeprom/qbayStatusCodes.h"
#include "nWenda100/description.h"
#include "qbayImageBuilder.h"

namespace {

using nHolsek100::tQBay_EEPROMDataRetriever;
using nHolsek100::tQBayVectorEEPROMData;
using nHolvaruTest::tQBayImageBuilder;
using nWenda100::tStatus2;

const nTrell100::tGUID kGUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
const std::uint8_t kCheck[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

TEST(QBayChecksums, CheckValuesOfBothAlgorithmsAndTheReference) {
  EXPECT_EQ(nHolsek100::crc16(kCheck, 9), 0x52AC);
  EXPECT_EQ(nHolvaruTest::referenceCRC16(kCheck, 9), 0x52AC);
  EXPECT_EQ(nHolvaruTest::referenceCRC16OneStep(kCheck, 9), 0xAEE7);
  EXPECT_EQ(nHolsek100::crc8(kCheck, 9), 0xFB);
  EXPECT_EQ(nHolvaruTest::referenceCRC8(kCheck, 9), 0xFB);
}

// One parsed image with its byte source.
struct tParsed {
  explicit tParsed(const std::vector<std::uint8_t>& image, std::uint32_t simulated = 0)
      : source(image.data(), image.size(), status), reader(&source, simulated, kGUID, status) {
    reader.parseLayout(status);
  }
  tStatus2 status;
  tQBayVectorEEPROMData source;
  tQBay_EEPROMDataRetriever reader;
};

void expectImageInvalid(const tStatus2& status) {
  ASSERT_EQ(status.getCode(), nHolvar100::kEEPROMImageInvalid);
  EXPECT_STREQ(status.getFile(), "tQBay_EEPROMDataRetriever");
  ASSERT_NE(status.getDescription(), nullptr);
  const auto& items = status.getDescription()->getReportItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].tag, 1);
}

TEST(QBayLayoutReader, VersionsGiveTheBasesAndSectionsOfTheFormat) {
  struct tCase {
    std::uint32_t version, n, e, s, h;
  };
  for (const tCase& c : {tCase{257, 64, 88, 88 + 12 + 64, 0xFFFFFFFF}, tCase{258, 64, 88, 104 + 64, 0xFFFFFFFF},
                         tCase{258, 0, 88, 104, 0xFFFFFFFF}, tCase{259, 32, 88, 104 + 32, 104 + 32 + 16 + 32}}) {
    SCOPED_TRACE(c.version);
    tQBayImageBuilder builder;
    builder.layout.version = c.version;
    builder.layout.n = c.n;
    tParsed parsed(builder.image());
    ASSERT_EQ(parsed.status.getCode(), 0);
    EXPECT_EQ(parsed.reader.calibrationBase(), 48u);
    EXPECT_EQ(parsed.reader.coefficientCount(), c.n);
    EXPECT_EQ(parsed.reader.externalBase(), c.e);
    EXPECT_EQ(parsed.reader.selfBase(), c.s);
    EXPECT_EQ(parsed.reader.thirdBase(), c.h);
    EXPECT_EQ(parsed.reader.informationBase(), builder.informationBase());
    EXPECT_EQ(parsed.reader.trailerBase(), builder.trailerBase());
    EXPECT_EQ(parsed.reader.productNumber(), 0x7368u);
    EXPECT_EQ(parsed.reader.getField(1, parsed.status), c.n);
    EXPECT_EQ(parsed.reader.getField(3, parsed.status), c.version);
    EXPECT_EQ(parsed.reader.getField(14, parsed.status), 0x7368);
    EXPECT_EQ(parsed.reader.getField(13, parsed.status), 0x0007);
    EXPECT_EQ(parsed.reader.getField(4, parsed.status), 0x1111);
    EXPECT_EQ(parsed.reader.getField(19, parsed.status), 0x2222);
    EXPECT_EQ(parsed.reader.getField(11, parsed.status), 0x3333);
    std::uint32_t length = 0, offset = 0;
    parsed.reader.getRegion(0, length, offset, parsed.status);
    EXPECT_EQ(offset, 50u);
    EXPECT_EQ(length, 10u);
    parsed.reader.getRegion(1, length, offset, parsed.status);
    EXPECT_EQ(offset, builder.informationBase() + 10);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(parsed.status.getCode(), 0);
  }
  // Version 258: section 0 at 48..85 with its CRC at 86.
  tQBayImageBuilder builder;
  const auto image = builder.image();
  tParsed parsed(image);
  EXPECT_EQ(parsed.reader.getField(2, parsed.status), std::uint16_t(image[86] << 8 | image[87]));
  EXPECT_EQ(parsed.reader.getField(2, parsed.status), nHolsek100::crc16(image.data() + 48, 38));
  EXPECT_EQ(parsed.reader.getField(16, parsed.status), 0);  // no third area
  expectImageInvalid(parsed.status);
}

TEST(QBayLayoutReader, HeaderWithoutCalibrationAreaValidates) {
  tQBayImageBuilder builder;
  builder.layout.calibrationArea = false;
  tParsed parsed(builder.image());
  EXPECT_EQ(parsed.status.getCode(), 0);
  EXPECT_EQ(parsed.reader.informationBase(), 48u);
  EXPECT_EQ(parsed.reader.calibrationBase(), tQBay_EEPROMDataRetriever::kUnknown);
  parsed.reader.getField(1, parsed.status);
  expectImageInvalid(parsed.status);
}

TEST(QBayLayoutReader, UnknownVersionValidatesButHasNoPositions) {
  tQBayImageBuilder builder;
  builder.versionWord = 260;
  tParsed parsed(builder.image());
  ASSERT_EQ(parsed.status.getCode(), 0);
  for (std::uint32_t field : {1u, 2u, 7u, 8u, 16u}) {
    tStatus2 status;
    EXPECT_EQ(parsed.reader.getField(field, status), 0) << field;
    expectImageInvalid(status);
  }
  std::uint32_t length = 7, offset = 7;
  tStatus2 status;
  parsed.reader.getRegion(0, length, offset, status);
  expectImageInvalid(status);
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(parsed.reader.getField(3, parsed.status), 260);  // the version word itself is at C
}

TEST(QBayLayoutReader, BrokenHeadersFailWithTheDeviceNamed) {
  struct tCase {
    const char* what;
    void (*change)(tQBayImageBuilder&);
  };
  const tCase cases[] = {
      {"format word", [](tQBayImageBuilder& b) { b.formatWord = 0x0102; }},
      {"header signature", [](tQBayImageBuilder& b) { b.headerSignature = 0x3A28; }},
      {"trailer signature", [](tQBayImageBuilder& b) { b.trailerSignature = 0xC5D6; }},
      {"one-step header checksum", [](tQBayImageBuilder& b) { b.oneStepHeaderChecksum = true; }},
      {"corrupted header byte",
       [](tQBayImageBuilder& b) {
         b.corruptions.push_back({12, 0x01});
       }},
      {"information word",
       [](tQBayImageBuilder& b) {
         b.corruptions.push_back({b.informationBase() + 2, 0x80});
       }},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tQBayImageBuilder builder;
    c.change(builder);
    tParsed parsed(builder.image());
    expectImageInvalid(parsed.status);
  }
  // An earlier warning is replaced too.
  tQBayImageBuilder builder;
  builder.formatWord = 0;
  const auto image = builder.image();
  tStatus2 status;
  tQBayVectorEEPROMData source(image.data(), image.size(), status);
  tQBay_EEPROMDataRetriever reader(&source, 0, kGUID, status);
  status.setCode(200045);
  reader.parseLayout(status);
  expectImageInvalid(status);
}

TEST(QBayLayoutReader, ReadsPastTheImageFail) {
  tQBayImageBuilder builder;
  const auto image = builder.image();
  tParsed parsed(image);
  tStatus2 status;
  EXPECT_EQ(parsed.reader.readU16(static_cast<std::uint32_t>(image.size() - 1), status), 0);
  expectImageInvalid(status);

  tStatus2 direct;
  std::uint8_t bytes[2];
  parsed.source.read(static_cast<std::uint32_t>(image.size() - 1), 2, bytes, direct);
  EXPECT_EQ(direct.getCode(), nHolvar100::kReadBeyondImage);
  tStatus2 wrap;
  parsed.source.read(0xFFFFFFFFu, 2, bytes, wrap);
  EXPECT_EQ(wrap.getCode(), nHolvar100::kReadBeyondImage);
  tStatus2 null;
  parsed.source.read(0, 2, nullptr, null);
  EXPECT_EQ(null.getCode(), nHolvar100::kNullPointer);

  // A trailer offset beyond a short image.
  tQBayImageBuilder shortImage;
  auto cut = shortImage.image();
  cut.resize(shortImage.trailerBase() + 2);
  tParsed truncated(cut);
  expectImageInvalid(truncated.status);
}

TEST(QBayLayoutReader, SimulatedDeviceParsesNothing) {
  tQBayImageBuilder builder;
  tParsed parsed(builder.image(), 1);
  EXPECT_EQ(parsed.status.getCode(), 0);
  EXPECT_EQ(parsed.reader.headerLayout(), nullptr);
  parsed.reader.getField(14, parsed.status);
  expectImageInvalid(parsed.status);
}

TEST(QBayLayoutReader, TwoProductsKeepTheBlockLengthInOneByte) {
  tQBayImageBuilder builder;
  builder.product = 0x70A5;
  builder.oneByteBlockLength = true;
  builder.informationBlock = {1, 2, 3, 4, 5};
  const auto image = builder.image();
  ASSERT_EQ(image[builder.informationBase() + 8], 0x05);
  ASSERT_EQ(image[builder.informationBase() + 9], 0x01);  // block starts where the word's low byte would be
  tParsed parsed(image);
  ASSERT_EQ(parsed.status.getCode(), 0);
  std::uint32_t length = 0, offset = 0;
  parsed.reader.getRegion(1, length, offset, parsed.status);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(offset, builder.informationBase() + 9);
  EXPECT_EQ(parsed.reader.getField(10, parsed.status), builder.informationLength() - 1);
  EXPECT_EQ(parsed.status.getCode(), 0);

  // The same word on another product is a 1280-byte block at I + 10.
  tQBayImageBuilder other;
  other.informationBlock = {};
  auto otherImage = other.image();
  otherImage[other.informationBase() + 8] = 0x05;
  otherImage[other.informationBase() + 9] = 0x00;
  tParsed otherParsed(otherImage);
  tStatus2 status;
  otherParsed.reader.getRegion(1, length, offset, status);
  EXPECT_EQ(length, 1280u);
  EXPECT_EQ(offset, other.informationBase() + 10);
}

TEST(QBayLayoutReader, ConstructionAndIdErrors) {
  tStatus2 status;
  tQBay_EEPROMDataRetriever reader(nullptr, 0, kGUID, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kInvalidArgument);

  tStatus2 empty;
  const std::uint8_t byte = 0;
  tQBayVectorEEPROMData none(&byte, 0, empty);
  EXPECT_EQ(empty.getCode(), nHolvar100::kInvalidArgument);

  tQBayImageBuilder builder;
  tParsed parsed(builder.image());
  tStatus2 field;
  parsed.reader.getField(20, field);
  expectImageInvalid(field);
  tStatus2 region;
  std::uint32_t length = 0, offset = 0;
  parsed.reader.getRegion(4, length, offset, region);
  expectImageInvalid(region);

  tStatus2 bigEndian;
  const std::uint8_t word[2] = {0x12, 0x34};
  EXPECT_EQ(tQBay_EEPROMDataRetriever::readBigEndianU16(word, 2, bigEndian), 0x1234);
  EXPECT_EQ(tQBay_EEPROMDataRetriever::readBigEndianU16(word, 1, bigEndian), 0);
  EXPECT_EQ(bigEndian.getCode(), nHolvar100::kEEPROMImageInvalid);
}

}  // namespace
