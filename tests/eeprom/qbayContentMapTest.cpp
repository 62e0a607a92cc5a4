#include "eeprom/qbayContentMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "eeprom/plexEEPROMRuntimeManager.h"
#include "eeprom/qbayStatusCodes.h"
#include "qbayImageBuilder.h"

namespace {

using nHolvar100::tQBayContentMap;
using nHolvar100::tQBayLocation;
using nHolvaruTest::tQBayImageBuilder;
using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;
namespace keys = nHolvar100::nQBayKeys;

const nTrell100::tGUID kGUID{0xC0FFEE, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
constexpr std::uint32_t kSelf = nHolvar100::kSelfCalibrationArea;
constexpr std::uint32_t kExternal = nHolvar100::kExternalCalibrationArea;
constexpr std::uint32_t kGain = 14684, kOffset = 14685;

const nHolvar100::tDeviceDescription* record(std::uint32_t product) {
  tStatus2 status;
  const auto* found = nHolvar100::findDeviceDescription(product, status);
  EXPECT_NE(found, nullptr) << product;
  return found;
}

// A record of the table with another capability record and layouts.
struct tRecordVariant {
  explicit tRecordVariant(std::uint32_t product, std::uint32_t bits) : base(*record(product)) {
    calibration = *base.calibration;
    capabilities = *calibration.capabilities;
    capabilities.capabilityBits = bits;
    calibration.capabilities = &capabilities;
    base.calibration = &calibration;
  }
  nHolvar100::tDeviceDescription base;
  nHolvar100::tCalibrationDescription calibration;
  nHolvar100::tAICalibrationDataBlock capabilities;
};

struct tMap {
  tMap(const nHolvar100::tDeviceDescription* rec, const std::vector<std::uint8_t>& bytes,
       std::uint32_t selector = kSelf)
      : image(bytes), map(selector, 0, kGUID, rec) {
    map.initialize(image.data(), image.size(), status);
    map.layoutReader()->parseLayout(status);
    EXPECT_EQ(status.getCode(), 0);
  }
  tQBayLocation locate(const tCalibrationContext& context, tStatus2& out) {
    return map.locateCoefficient(context, out);
  }
  std::vector<std::uint8_t> image;
  tStatus2 status;
  tQBayContentMap map;
};

tCalibrationContext context(std::uint32_t coefficient, const char16_t* channel) {
  tStatus2 status;
  tCalibrationContext c;
  c.setU32(keys::kCoefficient, coefficient, status);
  if (channel != nullptr) c.setWideString(keys::kChannelName, channel, status);
  EXPECT_EQ(status.getCode(), 0);
  return c;
}

void setRange(tCalibrationContext& c, double lower, double upper) {
  tStatus2 status;
  c.setF64(keys::kLowerLimit, lower, status);
  c.setF64(keys::kUpperLimit, upper, status);
}

TEST(QBayContentMap, PerChannelPairInTheSelfArea) {
  tQBayImageBuilder builder;  // version 258, N = 64
  const auto* rec = record(0x7368);
  ASSERT_EQ(rec->calibration->capabilities->capabilityBits, 0x1Bu);
  ASSERT_EQ(rec->calibration->aiLayout->gainType, 7u);
  ASSERT_EQ(rec->calibration->aiLayout->offsetType, 4u);
  tMap m(rec, builder.image());
  const std::uint32_t s = builder.layout.selfBase();
  tStatus2 status;
  tQBayLocation gain = m.locate(context(kGain, u"Dev1/ai3"), status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(gain.offset, s + 15 + 3 * 8 + 4);
  EXPECT_EQ(gain.length, 4u);
  EXPECT_EQ(gain.section, 4u);
  tQBayLocation offset = m.locate(context(kOffset, u"Dev1/ai3"), status);
  EXPECT_EQ(offset.offset, s + 15 + 3 * 8);
  m.map.contentSelector = kExternal;
  offset = m.locate(context(kOffset, u"ai0"), status);
  EXPECT_EQ(offset.offset, 88u + 15);
  EXPECT_EQ(offset.section, 2u);
  EXPECT_EQ(status.getCode(), 0);

  // Bit 0x80 and timing mode 10195 move the pair by 96 bytes.
  tRecordVariant variant(0x7368, 0x9B);
  tMap shifted(&variant.base, builder.image());
  tCalibrationContext c = context(kGain, u"Dev1/ai3");
  c.setU32(keys::kTimingMode, 10195, status);
  EXPECT_EQ(shifted.locate(c, status).offset, s + 15 + 3 * 8 + 4 + 96);
  c.setU32(keys::kTimingMode, 14712, status);
  EXPECT_EQ(shifted.locate(c, status).offset, s + 15 + 3 * 8 + 4);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(QBayContentMap, TwoRangeLayoutWithTheTimingModeShift) {
  tQBayImageBuilder builder;
  const auto* rec = record(0x7449);  // USB-K405
  ASSERT_EQ(rec->calibration->capabilities->capabilityBits, 0x2Du);
  ASSERT_NE(rec->ai->modeWord, nullptr);
  ASSERT_EQ(*rec->ai->modeWord, 7u);
  tMap m(rec, builder.image());
  const std::uint32_t block = builder.layout.selfBase() + 15;  // types 7 and 4: g + o = 8
  struct tCase {
    double lower, upper;
    std::uint32_t timing, coefficient, offset, length;
  };
  for (const tCase& c :
       {tCase{-0.08, 0.08, 10195, kOffset, block, 4}, tCase{-2.5, 2.5, 10195, kGain, block + 12, 4},
        tCase{-0.078125, 0.078125, 14712, kGain, block + 16 + 4, 4}, tCase{-2.5, 2.5, 14713, kGain, block, 64}}) {
    tStatus2 status;
    tCalibrationContext ctx = context(c.coefficient, nullptr);
    setRange(ctx, c.lower, c.upper);
    ctx.setU32(keys::kTimingMode, c.timing, status);
    const tQBayLocation at = m.locate(ctx, status);
    EXPECT_EQ(status.getCode(), 0) << c.upper << " " << c.timing;
    EXPECT_EQ(at.offset, c.offset) << c.upper << " " << c.timing;
    EXPECT_EQ(at.length, c.length) << c.upper << " " << c.timing;
  }
}

TEST(QBayContentMap, RangeIndexesMatchWithinTolerance) {
  tQBayImageBuilder builder;
  tMap m(record(0x7449), builder.image());
  struct tCase {
    double lower, upper;
    std::int32_t two, four;
  };
  for (const tCase& c :
       {tCase{-0.08, 0.08, 0, -1}, tCase{-0.078125, 0.078125, 0, -1}, tCase{-0.0800000001, 0.08, 0, -1},
        tCase{-2.5, 2.5, 1, -1}, tCase{-10, 10, -1, 0}, tCase{-5, 5, -1, 1}, tCase{-1, 1, -1, 2},
        tCase{-0.2, 0.2, -1, 3}, tCase{-0.0801, 0.08, -1, -1}, tCase{0, 2.5, -1, -1}}) {
    tCalibrationContext ctx;
    setRange(ctx, c.lower, c.upper);
    tStatus2 two, four;
    const std::uint32_t r2 = m.map.twoRangeIndex(ctx, two);
    const std::uint32_t r4 = m.map.fourRangeIndex(ctx, four);
    EXPECT_EQ(c.two < 0 ? two.getCode() : static_cast<std::int32_t>(r2), c.two < 0 ? -50003 : c.two) << c.lower;
    EXPECT_EQ(c.four < 0 ? four.getCode() : static_cast<std::int32_t>(r4), c.four < 0 ? -50003 : c.four) << c.lower;
  }
}

TEST(QBayContentMap, ChannelNumbers) {
  struct tCase {
    const char16_t* name;
    std::uint32_t value;
    std::int32_t code;
  };
  for (const tCase& c : {tCase{u"Dev1/ai007", 7, 0}, tCase{u"Dev1/ai", 0, 0}, tCase{u"ai000", 0, 0},
                         tCase{u"ai999999999", 999999999, 0}, tCase{u"ai0000000001234567891", 0, -50150},
                         tCase{u"1234", 0, -50150}, tCase{u"", 0, -50150}, tCase{u"x01234567890", 0, -50150}}) {
    tStatus2 status;
    EXPECT_EQ(tQBayContentMap::channelNumberFromName(c.name, status), c.value);
    EXPECT_EQ(status.getCode(), c.code);
  }
}

TEST(QBayContentMap, LargeChannelNumbersNeverWrapTheOffset) {
  tQBayImageBuilder builder;
  tMap pair(record(0x7368), builder.image());
  tStatus2 status;
  // 999999999 x 8 bytes lies beyond 32 bits.
  const tQBayLocation at = pair.locate(context(kGain, u"ai999999999"), status);
  EXPECT_EQ(status.getCode(), nHolvar100::kEEPROMImageInvalid);
  EXPECT_EQ(at.offset, 0u);
  // Inside 32 bits the position stays as computed, past the image.
  tStatus2 inside;
  EXPECT_EQ(pair.locate(context(kOffset, u"ai1000"), inside).offset, builder.layout.selfBase() + 15 + 8000);
  EXPECT_EQ(inside.getCode(), 0);
}

tCalibrationContext k408Context(std::uint32_t measurement, double lower, double upper, std::uint32_t wiring,
                                std::uint32_t bridge) {
  tStatus2 status;
  tCalibrationContext c;
  c.setU32(keys::kMeasurementType, measurement, status);
  setRange(c, lower, upper);
  if (wiring != 0) c.setU32(keys::kWiring, wiring, status);
  if (bridge != 0) c.setU32(keys::kBridgeConfiguration, bridge, status);
  return c;
}

TEST(QBayContentMap, K408SetOfAHalfBridgeChannel) {
  tQBayImageBuilder builder;
  builder.size = 2048;
  builder.layout.n = 400;
  const auto* rec = record(0x730C);
  ASSERT_EQ(rec->calibration->capabilities->capabilityBits, 0u);
  ASSERT_EQ(rec->calibration->aiLayout->kind, 1u);
  tMap m(rec, builder.image());
  tCalibrationContext c = k408Context(10300, -0.5, 0.5, 0, 10187);
  tStatus2 status;
  c.setU32(keys::kCoefficient, kGain, status);
  c.setWideString(keys::kChannelName, u"Dev1/ai2", status);
  const tQBayLocation at = m.locate(c, status);
  EXPECT_EQ(status.getCode(), 0);
  // Types 6 and 3: three bytes each.
  EXPECT_EQ(at.offset, builder.layout.selfBase() + 15 + 59 * 6 + 3);
  EXPECT_EQ(at.length, 3u);
}

// Every row of the K408 table, through both entry points.
TEST(QBayContentMap, K408IndexesAgreeThroughBothEntryPoints) {
  tQBayImageBuilder builder;
  tMap m(record(0x730C), builder.image());
  std::set<std::int32_t> indexes;
  for (const auto& entry : nHolsek100::kQBayK408Entries) {
    const double lower = nHolvar100::tPhysicalValue::toDouble(entry.range.low);
    const double upper = nHolvar100::tPhysicalValue::toDouble(entry.range.high);
    tStatus2 status;
    const std::uint32_t viaContext = m.map.k408CalibrationIndex(
        k408Context(entry.measurement, lower, upper, entry.wiring, entry.bridgeConfiguration), status);
    const std::int32_t viaCodes = nHolsek100::tQBayK408Enums::getCalibrationIndex(
        entry.mode == nHolsek100::kAnyMode ? 0 : entry.mode, &entry.range, entry.wiring, entry.typeCode, status);
    EXPECT_EQ(status.getCode(), 0) << entry.measurement << " " << entry.index;
    EXPECT_EQ(static_cast<std::int32_t>(viaContext), entry.index);
    EXPECT_EQ(viaCodes, entry.index);
    indexes.insert(entry.index);
  }
  EXPECT_EQ(indexes.size(), 20u);
  EXPECT_EQ(indexes.count(18), 0u);
  EXPECT_EQ(*indexes.rbegin(), 20);

  // Rows picked from the table: wiring and bridge selectors, units.
  const nHolvar100::tPhysicalInterval ohms{{0, 0, nHolvar100::nPhysicalUnits::kOhms},
                                           {505, 0, nHolvar100::nPhysicalUnits::kOhms}};
  const nHolvar100::tPhysicalInterval microVoltsPerVolt{{-7812500, -9, nHolvar100::nPhysicalUnits::kVoltsPerVolt},
                                                        {7812500, -9, nHolvar100::nPhysicalUnits::kVoltsPerVolt}};
  tStatus2 status;
  EXPECT_EQ(nHolsek100::tQBayK408Enums::getCalibrationIndex(0, &ohms, 3, 5, status), 14);
  EXPECT_EQ(nHolsek100::tQBayK408Enums::getCalibrationIndex(0, &ohms, 4, 5, status), 12);
  EXPECT_EQ(nHolsek100::tQBayK408Enums::getCalibrationIndex(0, &microVoltsPerVolt, 0, 18, status), 20);
  EXPECT_EQ(status.getCode(), 0);
  for (auto call :
       {+[](tStatus2& s) { return nHolsek100::tQBayK408Enums::getCalibrationIndex(0, nullptr, 3, 5, s); },
        +[](tStatus2& s) {
          const nHolvar100::tPhysicalInterval v{{0, 0, 1}, {505, 0, 1}};
          return nHolsek100::tQBayK408Enums::getCalibrationIndex(0, &v, 3, 5, s);
        },
        +[](tStatus2& s) { return nHolsek100::tQBayK408Enums::getCalibrationIndex(1, nullptr, 0, 99, s); }}) {
    tStatus2 failed;
    EXPECT_EQ(call(failed), -1);
    EXPECT_EQ(failed.getCode(), -50150);
    EXPECT_EQ(failed.getLine(), 172u);
  }
  tStatus2 context;
  EXPECT_EQ(m.map.k408CalibrationIndex(k408Context(10301, 0, 505, 2, 0), context), 0u);
  EXPECT_EQ(context.getCode(), -50003);
  tStatus2 type;
  m.map.k408CalibrationIndex(k408Context(99, 0, 505, 3, 0), type);
  EXPECT_EQ(type.getCode(), -50003);
  tStatus2 already(-1);
  EXPECT_EQ(nHolsek100::tQBayK408Enums::getCalibrationIndex(0, &ohms, 3, 5, already), -1);
  EXPECT_EQ(already.getCode(), -1);
}

TEST(QBayContentMap, ItemsTextsSectionsAndAreas) {
  tQBayImageBuilder builder;
  tMap m(record(0x7368), builder.image(), kExternal);
  const auto& layout = builder.layout;
  tStatus2 status;
  struct tItem {
    std::uint32_t item, selector, offset, length, section;
  };
  for (const tItem& c :
       {tItem{14687, kExternal, layout.date(0), 8, 1}, tItem{14688, kExternal, layout.temperature(0), 1, 1},
        tItem{14689, kSelf, layout.reference(1), 4, 3}, tItem{14687, kSelf, layout.date(1), 8, 3}}) {
    m.map.contentSelector = c.selector;
    const tQBayLocation at = m.map.locateItem(c.item, status);
    EXPECT_EQ(at.offset, c.offset) << c.item;
    EXPECT_EQ(at.length, c.length) << c.item;
    EXPECT_EQ(at.section, c.section) << c.item;
  }
  std::uint32_t units = 0;
  const tQBayLocation text = m.map.locateText(14692, units, status);
  EXPECT_EQ(text.offset, 60u);
  EXPECT_EQ(text.length, 10u);
  EXPECT_EQ(units, 4u);
  for (int s = 0; s < 5; ++s) {
    const auto expected = layout.section(s);
    const auto got = m.map.getSection(static_cast<std::uint32_t>(s), status);
    EXPECT_EQ(got.start, expected.start) << s;
    EXPECT_EQ(got.length, expected.length) << s;
    EXPECT_EQ(got.checksumOffset, expected.checksumAt) << s;
    EXPECT_EQ(got.checksumWidth, expected.width) << s;
  }
  std::uint32_t start = 0, length = 0;
  m.map.contentSelector = kSelf;
  m.map.getAreaExtent(start, length, status);
  EXPECT_EQ(start, layout.selfBase());
  EXPECT_EQ(length, layout.areaLength());
  EXPECT_EQ(m.map.readInformationWord(status), 0x0007);
  EXPECT_EQ(status.getCode(), 0);

  // Version 257 has no reference item.
  tQBayImageBuilder old;
  old.layout.version = 257;
  tMap v257(record(0x7368), old.image());
  tStatus2 absent;
  EXPECT_EQ(v257.map.locateItem(14689, absent).offset, 0u);
  EXPECT_EQ(absent.getCode(), nHolvar100::kEEPROMImageInvalid);
}

TEST(QBayContentMap, ErrorsOfSelectorsItemsSectionsTypesAndKeys) {
  tQBayImageBuilder builder;
  tMap pair(record(0x7368), builder.image());
  tMap k408(record(0x730C), builder.image());
  tMap lxxx(record(0x717A), builder.image());
  tRecordVariant unknownBits(0x7368, 0x1F);
  tMap other(&unknownBits.base, builder.image());
  struct tCase {
    const char* what;
    std::int32_t code;
    std::function<void(tStatus2&)> call;
  };
  std::uint32_t u = 0;
  const tCase cases[] = {
      {"coefficient selector", -200157,
       [&](tStatus2& s) {
         pair.map.contentSelector = 1;
         pair.locate(context(kGain, u"ai0"), s);
         pair.map.contentSelector = kSelf;
       }},
      {"area selector", -200157,
       [&](tStatus2& s) {
         pair.map.contentSelector = 0;
         pair.map.getAreaExtent(u, u, s);
         pair.map.contentSelector = kSelf;
       }},
      {"item selector", -200157,
       [&](tStatus2& s) {
         pair.map.contentSelector = 7;
         pair.map.locateItem(14688, s);
         pair.map.contentSelector = kSelf;
       }},
      {"item", -50003, [&](tStatus2& s) { pair.map.locateItem(14690, s); }},
      {"text item", -50003, [&](tStatus2& s) { pair.map.locateText(14687, u, s); }},
      {"text without capability record", -50150, [&](tStatus2& s) { lxxx.map.locateText(14690, u, s); }},
      {"coefficient without capability record", -50150, [&](tStatus2& s) { lxxx.locate(context(kGain, u"ai0"), s); }},
      {"section", -50003, [&](tStatus2& s) { pair.map.getSection(7, s); }},
      {"third-area section of 258", -200152, [&](tStatus2& s) { pair.map.getSection(5, s); }},
      {"item type", -50003, [&](tStatus2& s) { nHolvar100::itemTypeWidth(8, s); }},
      {"layout bits", -50003, [&](tStatus2& s) { other.locate(context(kGain, u"ai0"), s); }},
      {"no channel key", -50150, [&](tStatus2& s) { pair.locate(context(kGain, nullptr), s); }},
      {"no coefficient key", -50150, [&](tStatus2& s) { pair.locate(tCalibrationContext(), s); }},
      {"pair coefficient", -200157, [&](tStatus2& s) { pair.locate(context(14682, u"ai0"), s); }},
      {"channel key of another kind", -89000,
       [&](tStatus2& s) {
         tCalibrationContext c = context(kGain, nullptr);
         c.setU32(keys::kChannelName, 3, s);
         pair.locate(c, s);
       }},
      {"K408 coefficient", -50003,
       [&](tStatus2& s) {
         tCalibrationContext c = k408Context(10134, -0.025, 0.025, 0, 0);
         c.setU32(keys::kCoefficient, 14682, s);
         c.setWideString(keys::kChannelName, u"ai0", s);
         k408.locate(c, s);
       }},
      {"K408 range", -50003,
       [&](tStatus2& s) {
         tCalibrationContext c = k408Context(10134, -0.02, 0.02, 0, 0);
         c.setU32(keys::kCoefficient, kGain, s);
         c.setWideString(keys::kChannelName, u"ai0", s);
         k408.locate(c, s);
       }},
      {"second initialize", -50150, [&](tStatus2& s) { pair.map.initialize(builder.image().data(), 10, s); }},
  };
  for (const tCase& c : cases) {
    tStatus2 status;
    c.call(status);
    EXPECT_EQ(status.getCode(), c.code) << c.what;
  }
}

TEST(QBayContentMap, CorruptedSectionsGiveTheirWarnings) {
  struct tCase {
    std::uint32_t section;
    std::int32_t code;
  };
  for (std::uint32_t version : {258u, 259u}) {
    tQBayImageBuilder builder;
    builder.layout.version = version;
    builder.layout.n = 20;
    for (const tCase& c : {tCase{0, 200045}, tCase{1, 200046}, tCase{2, 200046}, tCase{3, 200047}, tCase{4, 200047},
                           tCase{5, -50003}, tCase{6, -50003}}) {
      if (static_cast<int>(c.section) >= builder.layout.sectionCount()) continue;
      SCOPED_TRACE(c.section);
      auto corrupted = builder;
      const auto sec = builder.layout.section(static_cast<int>(c.section));
      corrupted.corruptions.push_back({sec.start + 3, 0x40});
      const auto image = corrupted.image();
      tMap m(record(0x7368), image);
      for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(builder.layout.sectionCount()); ++s) {
        tStatus2 status;
        m.map.checkSection(s, image.data(), image.size(), status);
        EXPECT_EQ(status.getCode(), s == c.section ? c.code : 0) << s;
      }
      tStatus2 warned(1);
      m.map.checkSection(c.section, image.data(), image.size(), warned);
      EXPECT_EQ(warned.getCode(), c.code < 0 ? c.code : 1);
    }
  }
  // A section beyond a short image is refused before it is read.
  tQBayImageBuilder builder;
  const auto image = builder.image();
  tMap m(record(0x7368), image);
  tStatus2 status;
  m.map.checkSection(4, image.data(), builder.layout.section(4).checksumAt, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kEEPROMImageInvalid);
}

}  // namespace
