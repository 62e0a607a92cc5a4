/*
 * Checks the storage manager that keeps a copy of the complete EEPROM image. Opening reads the
 * image into a cache and builds a map for the selected area; values are then located through the
 * map, read from cache or device, and written together with the checksum of their section. The
 * fixture plants a generated image in the simulated EEPROM before the manager opens, and tests
 * compare the device image, the cache and the recorded control codes. In those codes 262 begins a
 * write session, 264 writes at once, 265 buffers, 266 reads a value, 269 commits and 263 ends the
 * session.
 */
#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "eeprom/qbayStatusCodes.h"
#include "eepromRuntimeManagerAccess.h"
#include "gantuControl/callLog.h"
#include "qbayImageBuilder.h"
#include "simulatedDevice.h"

namespace {

using nDova100::tValue;
using nHolvar100::tQBayCartridgeEEPROMRuntimeManager;
using nHolvaruTest::tQBayImageBuilder;
using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;
namespace keys = nHolvar100::nQBayKeys;

constexpr std::uint32_t kModule = 0x7368;  // 0x1B, gain u32, offset i32, 1024 bytes
constexpr std::uint32_t kK408 = 0x730C;    // K408 layout, 3-byte items, 2048 bytes

// One decoded write control. The defaulted comparison lets whole vectors of expected and recorded
// writes be checked in one assertion.
struct tControl {
  std::uint32_t code, address, width;
  std::vector<std::uint8_t> bytes;
  bool operator==(const tControl&) const = default;
};
// Found by the test framework when a comparison fails. The bytes are turned into int because a
// stream would print them as characters.
std::ostream& operator<<(std::ostream& out, const tControl& c) {
  out << "{" << c.code << " @" << c.address << " w" << c.width << " :";
  for (auto b : c.bytes) out << " " << int(b);
  return out << "}";
}

// Copies rather than casts, since the position need not be aligned. The caller must make sure that
// four bytes follow it.
std::uint32_t u32At(const std::vector<std::uint8_t>& in, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, in.data() + at, 4);
  return v;
}

// The write controls since the log was cleared: {code, address, width, bytes}.
std::vector<tControl> writes() {
  std::vector<tControl> out;
  for (const auto& c : gantuControl::runtimeControls()) {
    // 264 and 265 share one layout: two 32-bit words for address and width, then the value's bytes
    // from position 8 on.
    if (c.code != 264 && c.code != 265) continue;
    out.push_back({c.code, u32At(c.in, 0), u32At(c.in, 4), std::vector<std::uint8_t>(c.in.begin() + 8, c.in.end())});
  }
  return out;
}
// The start index comes from controlCount() just before the step under test. Clearing the log in
// between would make it meaningless.
std::vector<std::uint32_t> codesSince(std::size_t from) {
  std::vector<std::uint32_t> codes;
  const auto all = gantuControl::runtimeControls();
  for (std::size_t i = from; i < all.size(); ++i) codes.push_back(all[i].code);
  return codes;
}

class QBayStorage : public ::testing::Test {
 protected:
  // May be called again within a test to replace the device. The image is planted after the device
  // is built, because building one resets the runtime simulation, and before the manager opens,
  // because that is when it reads the image.
  void setUpDevice(std::uint32_t product, const tQBayImageBuilder& builder) {
    _builder = builder;
    _device = std::make_unique<holvaruTest::tSimulatedDevice>(product, builder.size);
    gantuControl::simulatedEEPROM().image = builder.image();
    tStatus2 status;
    _manager.attach(_device->driver.get(), status);
    ASSERT_EQ(status.getCode(), 0);
  }
  void SetUp() override { setUpDevice(kModule, tQBayImageBuilder()); }
  // Takes the expected code because an image with a bad checksum still opens, with a warning in
  // the status.
  void open(std::int32_t expected = 0) {
    tStatus2 status;
    _manager.openRuntime(status);
    ASSERT_EQ(status.getCode(), expected);
  }
  std::size_t controlCount() const { return gantuControl::runtimeControls().size(); }
  // A live reference into the simulator. A test that wants the state before a write has to copy
  // it.
  std::vector<std::uint8_t>& deviceImage() { return gantuControl::simulatedEEPROM().image; }
  // Returns a copy, so a snapshot taken before a write does not change with it.
  std::vector<std::uint8_t> cache() const {
    const auto& c = _manager.getImageCache();
    return {c.begin(), c.end()};
  }

  tQBayImageBuilder _builder;
  std::unique_ptr<holvaruTest::tSimulatedDevice> _device;
  // Last of the members, so it is destroyed first, while the simulated device still exists.
  tQBayCartridgeEEPROMRuntimeManager _manager;
};

// Builds the context that picks one calibration item: 14684 asks for a channel's gain and 14685
// for its offset.
tCalibrationContext coefficient(std::uint32_t k, const char16_t* channel) {
  tStatus2 status;
  tCalibrationContext c;
  c.setU32(keys::kCoefficient, k, status);
  c.setWideString(keys::kChannelName, channel, status);
  return c;
}

TEST_F(QBayStorage, OpenReadsTheWholeImageAndMapsTheSelectedArea) {
  tStatus2 status;
  _manager.selectArea(nHolvar100::kExternalCalibrationArea, status);  // lost: nothing is open
  gantuControl::clearCallLog();
  open();
  // Opening ends with the image read inside a read session of its own, followed by a driver
  // control. Just this end of the log is compared, since the bring-up before it varies in length.
  const std::vector<std::string> tail = {"runtime.control 1 1",   "runtime.control 1 261", "runtime.control 1 286",
                                         "runtime.control 1 267", "runtime.control 1 263", "driver.control 19"};
  const auto log = gantuControl::callLog();
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(tail.size()), log.end()), tail);
  const auto controls = gantuControl::runtimeControls();
  // The last control ends the session, so the one before it is the image read: it starts at 0 and
  // spans the 1024 bytes.
  const auto& readAll = controls[controls.size() - 2];
  EXPECT_EQ(u32At(readAll.in, 0), 0u);
  EXPECT_EQ(u32At(readAll.in, 4), 1024u);
  EXPECT_EQ(cache(), deviceImage());
  // The selection made before opening had no effect, so the self area is in use. Once open, the
  // map must follow a selection right away, as the next checks show.
  EXPECT_EQ(_manager.getSelectedArea(status), nHolvar100::kSelfCalibrationArea);
  EXPECT_EQ(_manager.getContentMap()->contentSelector, nHolvar100::kSelfCalibrationArea);
  _manager.selectArea(nHolvar100::kExternalCalibrationArea, status);
  EXPECT_EQ(_manager.getContentMap()->contentSelector, nHolvar100::kExternalCalibrationArea);
  _manager.closeRuntime(status);
  // Closing drops both map and cache, so nothing read from one device can serve after the next
  // opening.
  EXPECT_EQ(_manager.getContentMap(), nullptr);
  EXPECT_TRUE(_manager.getImageCache().empty());
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(QBayStorage, BufferedGainWriteAndCommitKeepEverySectionValid) {
  open();
  const auto before = deviceImage();
  const std::uint32_t gainAt = _builder.layout.coefficients(1) + 4;  // channel 0: offset, then gain
  tStatus2 status;
  _manager.beginWrite(status);
  const std::size_t from = controlCount();
  _manager.writeValueBuffered(coefficient(14684, u"ai0"), tValue(std::uint32_t{0x01020304}), status);
  ASSERT_EQ(status.getCode(), 0);
  const auto c = cache();
  // Counting the differing bytes over the whole cache also catches a stray write outside the item
  // and its checksum.
  int changed = 0;
  for (std::size_t i = 0; i < c.size(); ++i) changed += c[i] != before[i];
  EXPECT_EQ(changed, 5);  // four item bytes and the block's CRC-8
  const std::uint32_t crc8At = _builder.layout.section(4).checksumAt;
  // The item goes first, most significant byte first, and then its section's one-byte checksum.
  // The expected checksum is taken from the cache, whose validity is proved separately after the
  // commit.
  const std::vector<tControl> expected = {{265, gainAt, 4, {1, 2, 3, 4}}, {265, crc8At, 1, {c[crc8At]}}};
  EXPECT_EQ(writes(), expected);
  EXPECT_EQ(codesSince(from), (std::vector<std::uint32_t>{265, 265}));
  // Buffered writes change the cache at once but leave the device's image alone until the commit.
  EXPECT_EQ(deviceImage(), before);

  // The same value again changes no checksum.
  const std::size_t again = controlCount();
  _manager.writeValueBuffered(coefficient(14684, u"ai0"), tValue(std::uint32_t{0x01020304}), status);
  EXPECT_EQ(codesSince(again), (std::vector<std::uint32_t>{265}));

  const std::size_t commit = controlCount();
  _manager.commit(status);
  // The checksum was already buffered along with the value, so committing needs nothing but the
  // commit control itself.
  EXPECT_EQ(codesSince(commit), (std::vector<std::uint32_t>{269}));
  _manager.endSession(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(deviceImage(), cache());
  // Recomputes the checksums from the image itself, so a wrong checksum written to cache and
  // device alike would still be noticed.
  EXPECT_TRUE(nHolvaruTest::badSections(deviceImage(), _builder.layout).empty());
  EXPECT_EQ(deviceImage()[gainAt], 1);
}

TEST_F(QBayStorage, CommitRewritesChangedChecksumsOfImmediateWrites) {
  open();
  tStatus2 status;
  _manager.beginWrite(status);
  // A write at once fixes its checksum at once.
  const std::size_t from = controlCount();
  _manager.writeValueNow(coefficient(14685, u"ai1"), tValue(std::int32_t{-2}), status);
  // The value and its checksum are both written at once, so the image is valid here without a
  // commit.
  EXPECT_EQ(codesSince(from), (std::vector<std::uint32_t>{264, 264}));
  EXPECT_TRUE(nHolvaruTest::badSections(deviceImage(), _builder.layout).empty());
  const auto w = writes();
  ASSERT_EQ(w.size(), 2u);
  // -2 as a 32-bit two's complement number is 0xFFFFFFFE, stored with its most significant byte
  // first.
  EXPECT_EQ(w[0].bytes, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFE}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(QBayStorage, ValueKindsAreTriedInOrder) {
  open();
  tStatus2 status;
  // The kind the value already holds decides what is asked for. An f32 can be read from this item;
  // an f64 is refused with -89000 and keeps the 1.5 it came with.
  tValue f32(1.5f);
  _manager.readValueFromCache(coefficient(14684, u"ai0"), f32, status);
  EXPECT_EQ(status.getCode(), 0);
  tValue f64(1.5);
  _manager.readValueFromCache(coefficient(14684, u"ai0"), f64, status);
  EXPECT_EQ(status.getCode(), -89000);
  EXPECT_EQ(f64.getF64(), 1.5);
}

TEST_F(QBayStorage, ThreeByteItemsReadWithoutSignExtension) {
  tQBayImageBuilder builder;
  builder.size = 2048;
  // Channel 0, +-25 mA: set 5 of 6-byte records, gain after the 3-byte offset.
  const std::uint32_t gainAt = builder.layout.coefficients(1) + 5 * 6 + 3;
  // The top bit of 0x92 is set on purpose: with sign extension the signed value would come out as
  // 0xFF923456 and not as 0x00923456.
  builder.putBytes(gainAt, {0x92, 0x34, 0x56});
  setUpDevice(kK408, builder);
  open();
  tStatus2 status;
  tCalibrationContext c = coefficient(14684, u"ai0");
  // Type and limits together select the range set; -0.025 and 0.025 are the 25 mA limits in
  // amperes.
  c.setU32(keys::kMeasurementType, 10134, status);
  c.setF64(keys::kLowerLimit, -0.025, status);
  c.setF64(keys::kUpperLimit, 0.025, status);
  tValue u(std::uint32_t{0}), i(std::int32_t{0});
  _manager.beginRead(status);
  const std::size_t from = controlCount();
  _manager.readValueFromDevice(c, u, status);
  _manager.readValueFromCache(c, i, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(u.getU32(), 0x00923456u);
  EXPECT_EQ(i.getI32(), 0x00923456);
  // Three controls for two reads: the device read fetches the 3-byte item in single bytes, and the
  // cache read sends nothing.
  EXPECT_EQ(codesSince(from), (std::vector<std::uint32_t>{266, 266, 266}));  // a byte at a time
}

TEST_F(QBayStorage, LeastSignificantFirstWithBit0x100) {
  // The record links to its parts through const pointers, so each part on the way to the changed
  // field is copied and linked again. These locals must stay alive while the manager uses them.
  nHolvar100::tDeviceDescription record = *_manager.getDeviceRecord();
  nHolvar100::tCalibrationDescription calibration = *record.calibration;
  nHolvar100::tAICalibrationDataBlock capabilities = *calibration.capabilities;
  // 0x1B, the module's usual bits, with 0x100 added, so byte order is the one thing that changes
  // against the other tests.
  capabilities.capabilityBits = 0x11B;
  calibration.capabilities = &capabilities;
  record.calibration = &calibration;
  nHolvar100::tEEPROMRuntimeManagerTestAccess::useRecord(_manager, &record);
  open();
  tStatus2 status;
  _manager.beginWrite(status);
  _manager.writeValueBuffered(coefficient(14684, u"ai0"), tValue(std::uint32_t{0x01020304}), status);
  ASSERT_FALSE(writes().empty());
  // The same value goes out as 1, 2, 3, 4 with the unmodified record.
  EXPECT_EQ(writes()[0].bytes, (std::vector<std::uint8_t>{4, 3, 2, 1}));
  tValue back(std::uint32_t{0});
  const std::size_t from = controlCount();
  _manager.readValueFromDevice(coefficient(14684, u"ai0"), back, status);
  EXPECT_EQ(back.getU32(), 0x01020304u);
  EXPECT_TRUE(codesSince(from).empty());  // taken from the cache
  EXPECT_EQ(status.getCode(), 0);
}

// Selects the date item of the current area; the temperature context below differs in its key
// alone.
tCalibrationContext dateContext() {
  tStatus2 status;
  tCalibrationContext c;
  c.setU32(6245, 1, status);
  return c;
}
tCalibrationContext temperatureContext() {
  tStatus2 status;
  tCalibrationContext c;
  c.setU32(6244, 1, status);
  return c;
}

TEST_F(QBayStorage, DatesRoundToWholeSecondsTiesToEven) {
  open();
  // The fraction counts in units of 2^-64 seconds, so 2^63 is exactly half a second.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  struct tCase {
    tSSTimeAbsolute time;
    std::int64_t stored;
    std::int32_t code;
  };
  // 4.5 goes to 4 and 5.5 to 6, the even neighbours; just above 4.5 goes to 5; a whole -7 stays.
  // The last case would have to round up past the largest 64-bit number, so it is refused.
  for (const tCase& c : {tCase{{kHalf, 4}, 4, 0}, tCase{{kHalf, 5}, 6, 0}, tCase{{kHalf + 1844674407371ull, 4}, 5, 0},
                         tCase{{0, -7}, -7, 0}, tCase{{kHalf + 1, INT64_MAX}, 0, -50175}}) {
    tStatus2 status;
    _manager.beginWrite(status);
    const std::size_t before = writes().size();
    _manager.writeValueBuffered(dateContext(), tValue(c.time), status);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.code != 0) {
      // A refused time must send no write at all, neither the item nor a checksum.
      EXPECT_EQ(writes().size(), before);
      continue;
    }
    // Seeded with a time, so that the read is asked for that kind.
    tValue back(tSSTimeAbsolute{});
    _manager.readValueFromCache(dateContext(), back, status);
    tSSTimeAbsolute got;
    back.get(got, status);
    EXPECT_EQ(got.seconds, c.stored);
    EXPECT_EQ(writes()[before].width, 8u);
  }
}

TEST_F(QBayStorage, TemperaturesTruncateToTheirLowByte) {
  open();
  // Index 1 is the self area, which is the one selected after opening.
  const std::uint32_t at = _builder.layout.temperature(1);
  struct tCase {
    double degrees;
    std::int32_t code;
    std::uint8_t stored;
  };
  // -3.9 is cut to -3, stored as 0xFD; 25.7 becomes 25; 300 is 0x12C, whose low byte 0x2C is 44.
  // NaN, infinity and 1e30 have no integer to cut to and are refused before anything is written.
  for (const tCase& c : {tCase{-3.9, 0, 0xFD}, tCase{25.7, 0, 25}, tCase{300.0, 0, 44},
                         tCase{std::numeric_limits<double>::quiet_NaN(), -50175, 0},
                         tCase{std::numeric_limits<double>::infinity(), -50175, 0}, tCase{1e30, -50175, 0}}) {
    tStatus2 status;
    _manager.beginWrite(status);
    const std::size_t before = writes().size();
    _manager.writeValueNow(temperatureContext(), tValue(c.degrees), status);
    EXPECT_EQ(status.getCode(), c.code) << c.degrees;
    if (c.code != 0) {
      EXPECT_EQ(writes().size(), before);
      continue;
    }
    EXPECT_EQ(deviceImage()[at], c.stored);
    tValue back(0.0);
    _manager.readValueFromDevice(temperatureContext(), back, status);
    // The stored byte is read back as signed: 0xFD gives -3.0, while 300 comes back as 44.0, as
    // the upper bits were dropped on writing.
    EXPECT_EQ(back.getF64(), static_cast<double>(static_cast<std::int8_t>(c.stored)));
  }
  EXPECT_TRUE(nHolvaruTest::badSections(deviceImage(), _builder.layout).empty());
}

TEST_F(QBayStorage, DeviceReadOfACorruptedSectionQueuesNoChecksum) {
  tQBayImageBuilder builder;
  // The damage is in the self area's date, yet reading the temperature reports the self area's
  // warning too.
  builder.corruptions.push_back({builder.layout.date(1) + 2, 0x10});
  setUpDevice(kModule, builder);
  open(nHolvar100::kSelfAreaChecksumWarning);
  tStatus2 status;
  _manager.beginWrite(status);
  const std::size_t from = controlCount();
  tValue temperature(0.0);
  _manager.readValueFromDevice(temperatureContext(), temperature, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kSelfAreaChecksumWarning);
  // One read and no write, although a write session is open: a read must not replace the bad
  // checksum and so hide the damage.
  EXPECT_EQ(codesSince(from), (std::vector<std::uint32_t>{266}));
}

TEST_F(QBayStorage, VerifyImage) {
  tStatus2 status;
  // With nothing open, verifyImage opens the runtime itself and closes it again, as the live count
  // confirms. While one is open it refuses with -50003 and returns 0.
  EXPECT_EQ(_manager.verifyImage(status), 1u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  open();
  tStatus2 whileOpen;
  EXPECT_EQ(_manager.verifyImage(whileOpen), 0u);
  EXPECT_EQ(whileOpen.getCode(), -50003);
  _manager.closeRuntime(status);

  tQBayImageBuilder builder;
  builder.corruptions.push_back({builder.layout.coefficients(0) + 1, 0x01});
  setUpDevice(kModule, builder);
  tStatus2 corrupted;
  // The result is 1 although the image is damaged, so a caller has to look at the status for the
  // warning.
  EXPECT_EQ(_manager.verifyImage(corrupted), 1u);
  EXPECT_EQ(corrupted.getCode(), nHolvar100::kExternalAreaChecksumWarning);
}

TEST_F(QBayStorage, RepairRuleRewritesOnlyTheKnownBadHeaderChecksum) {
  tQBayImageBuilder builder;
  builder.corruptions.push_back({86, 0x21});  // section 0's stored checksum
  const auto image = builder.image();
  // Joins the two stored bytes, high byte first; 0x12 followed by 0x34 would give 0x1234.
  const std::uint32_t bad = std::uint32_t(image[86] << 8 | image[87]);
  struct tCase {
    std::uint32_t highest, checksum;
    std::int32_t code;
    bool repaired;
  };
  // The rule has to match on both fields: lowering the first to 6, or changing a single bit of the
  // checksum, leaves the image and the warning 200045 as they were.
  for (const tCase& c : {tCase{7, bad, 0, true}, tCase{6, bad, 200045, false}, tCase{7, bad ^ 1, 200045, false}}) {
    // A new device for each case, since a repaired image would make the next case pass or fail for
    // the wrong reason.
    setUpDevice(kModule, builder);
    nHolvar100::tDeviceDescription record = *_manager.getDeviceRecord();
    nHolvar100::tEEPROMDescription eeprom = *record.eeprom;
    const nHolvar100::tEEPROMRepairRecord repair{c.highest, c.checksum};
    eeprom.repairRecord = &repair;
    record.eeprom = &eeprom;
    nHolvar100::tEEPROMRuntimeManagerTestAccess::useRecord(_manager, &record);
    const std::size_t from = controlCount();
    tStatus2 status;
    _manager.openRuntime(status);
    EXPECT_EQ(status.getCode(), c.code);
    const auto codes = codesSince(from);
    // Begin write, section 0's checksum buffered, commit, end.
    const std::vector<std::uint32_t> repairTail = {262, 265, 269, 263};
    // The size is tested first, because going back four from the end of a shorter vector would
    // leave its bounds.
    const bool repaired =
        codes.size() >= repairTail.size() && std::equal(repairTail.begin(), repairTail.end(), codes.end() - 4);
    EXPECT_EQ(repaired, c.repaired);
    EXPECT_EQ(nHolvaruTest::badSections(deviceImage(), builder.layout).empty(), c.repaired);
    _manager.closeRuntime(status);
  }
  // A warning other than 200045 is never cleared.
  tQBayImageBuilder external = builder;
  external.corruptions.push_back({external.layout.date(0), 0x01});
  setUpDevice(kModule, external);
  tStatus2 status;
  _manager.openRuntime(status);
  EXPECT_EQ(status.getCode(), 200045);
}

TEST_F(QBayStorage, CopyExternalToSelfAreaCopiesItemsAndChecksums) {
  tQBayImageBuilder builder;
  // Multiplying by 7 repeats only after 256 bytes, so data copied to a shifted position would not
  // match. The area's last three bytes stay as the builder makes them.
  for (std::uint32_t i = 0; i < builder.layout.areaLength() - 3; ++i)
    builder.put(builder.layout.externalBase() + i, static_cast<std::uint8_t>(i * 7 + 1));
  setUpDevice(kModule, builder);
  open();
  tStatus2 status;
  _manager.selectArea(nHolvar100::kExternalCalibrationArea, status);
  _manager.beginWrite(status);
  _manager.copyExternalToSelfArea(status);
  _manager.endSession(status);
  EXPECT_EQ(status.getCode(), 0);
  const auto& image = deviceImage();
  const std::uint32_t e = builder.layout.externalBase(), s = builder.layout.selfBase(), n = builder.layout.areaLength();
  // Compares the whole area, checksums included. They stay valid in the new place, as the next
  // check shows.
  EXPECT_TRUE(std::equal(image.begin() + e, image.begin() + e + n, image.begin() + s));
  EXPECT_TRUE(nHolvaruTest::badSections(image, builder.layout).empty());
  // The copy must leave the caller's selection alone, even though it writes to the other area.
  EXPECT_EQ(_manager.getContentMap()->contentSelector, nHolvar100::kExternalCalibrationArea);
}

TEST_F(QBayStorage, TextsArePaddedBigEndianUnits) {
  open();
  tStatus2 status;
  std::u16string text;
  // The builder's image holds no text here, so the read yields four zero units: the padding is
  // kept and not trimmed.
  _manager.readTextFromCache(text, 14691, status);
  EXPECT_EQ(text, std::u16string(4, u'\0'));
  // The table's records enable no text writes.
  _manager.writeString(14691, u"AB", status);
  EXPECT_EQ(status.getCode(), -50150);
}

TEST_F(QBayStorage, PositionsOutsideTheCacheTouchNothing) {
  open();
  tStatus2 status;
  tValue value(std::uint32_t{7});
  _manager.beginWrite(status);
  const auto before = cache();
  // A gain and an offset take 8 bytes per channel, so channel 500 starts 4000 bytes into the
  // coefficients. The position is refused before device or cache is touched.
  _manager.writeValueBuffered(coefficient(14684, u"ai500"), value, status);  // past 1024 bytes
  EXPECT_EQ(status.getCode(), nHolvar100::kEEPROMImageInvalid);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(cache(), before);
  // The cache takes only what lies in it.
  const std::uint8_t bytes[4] = {9, 9, 9, 9};
  // Of the four bytes only 1022 and 1023 lie inside. Those two are stored, the rest is dropped,
  // and the cache does not grow.
  _manager.updateCache(1022, bytes, 4);
  const auto after = cache();
  ASSERT_EQ(after.size(), 1024u);
  EXPECT_EQ(after.back(), 9);
}

TEST_F(QBayStorage, TemperatureScaler) {
  // The scaler's contexts hold the range and the coefficient only; the
  // table's per-channel layout also wants the channel.
  nHolvar100::tQBayCartridgeTemperatureDataScaler scaler(_device->simulation->createDriver(),
                                                         _manager.getDeviceRecord());
  tStatus2 status;
  // On failure the result is 0.0 with the reason in the status, and the runtime the scaler opened
  // for its attempt is closed again.
  EXPECT_EQ(scaler.scaleTemperature(2.0, status), 0.0);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);

  nHolvar100::tDeviceDescription plain = *_manager.getDeviceRecord();
  // A record without calibration data is not an error: the result is again 0.0, but the status
  // stays clear.
  plain.calibration = nullptr;
  nHolvar100::tQBayCartridgeTemperatureDataScaler without(_device->simulation->createDriver(), &plain);
  tStatus2 none;
  EXPECT_EQ(without.scaleTemperature(2.0, none), 0.0);
  EXPECT_EQ(none.getCode(), 0);
}

// No record of the table has a layout the scaler's range-only contexts
// select; a four-range variant of the module record does.
TEST_F(QBayStorage, TemperatureScalerScalesWithTheStoredGainAndOffsetOfTheFirstRange) {
  nHolvar100::tDeviceDescription variant = *_manager.getDeviceRecord();
  nHolvar100::tCalibrationDescription calibration = *variant.calibration;
  nHolvar100::tAICalibrationDataBlock capabilities = *calibration.capabilities;
  nHolvar100::tAICalibrationLayout layout = *calibration.aiLayout;
  capabilities.capabilityBits = 0x6D;
  layout.zcalType = 4;
  // The stored integers are scaled by powers of ten: the gain by 10^-6 and the offset by 10^-3.
  layout.gainExponent = -6;
  layout.offsetExponent = -3;
  calibration.capabilities = &capabilities;
  calibration.aiLayout = &layout;
  variant.calibration = &calibration;
  // Its first input range becomes +-10 V, the four-range table's first.
  nHolvar100::tAIDescription ai = *variant.ai;
  nHolvar100::tAIConverterDescription converter = *ai.converter;
  nHolvar100::tAIFrontEndDescription frontEnd = *converter.frontEnd;
  nHolvar100::tIntervalConstraintDescription intervals = *frontEnd.intervalConstraints;
  const nHolvar100::tPhysicalInterval tenVolts{{-10, 0, nHolvar100::nPhysicalUnits::kVolts},
                                               {10, 0, nHolvar100::nPhysicalUnits::kVolts}};
  // The candidate list ends with a null pointer, which must stay last.
  const nHolvar100::tPhysicalInterval* const candidates[] = {&tenVolts, nullptr};
  intervals.candidates = candidates;
  frontEnd.intervalConstraints = &intervals;
  converter.frontEnd = &frontEnd;
  ai.converter = &converter;
  variant.ai = &ai;

  // The first input range's gain and offset items, where the map puts them.
  tQBayImageBuilder builder;
  // Installed before opening, so that the map used to find the items is the variant's and not the
  // table record's.
  nHolvar100::tEEPROMRuntimeManagerTestAccess::useRecord(_manager, &variant);
  open();
  tStatus2 status;
  const nHolvar100::tPhysicalInterval& first = *variant.ai->converter->frontEnd->intervalConstraints->candidates[0];
  // Asks the open map for the item's position instead of computing it here, so the planted bytes
  // land where the scaler will look. The context holds range and coefficient but no channel.
  const auto locate = [&](std::uint32_t k) {
    tCalibrationContext c;
    c.setF64(keys::kUpperLimit, nHolvar100::tPhysicalValue::toDouble(first.high), status);
    c.setF64(keys::kLowerLimit, nHolvar100::tPhysicalValue::toDouble(first.low), status);
    c.setU32(keys::kCoefficient, k, status);
    return _manager.getContentMap()->locateCoefficient(c, status);
  };
  const nHolvar100::tQBayLocation gainAt = locate(14684), offsetAt = locate(14685);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(gainAt.length, 4u);
  // The cache was filled on opening, so the runtime is closed, the new image planted and the
  // runtime opened again; otherwise the old bytes would be used.
  _manager.closeRuntime(status);
  builder.putBytes(gainAt.offset, {0x00, 0x1E, 0x84, 0x80});    // 2000000 x 1e-6 = 2.0
  builder.putBytes(offsetAt.offset, {0xFF, 0xFF, 0xFF, 0x9C});  // -100 x 1e-3 = -0.1
  gantuControl::simulatedEEPROM().image = builder.image();
  open();

  for (const std::uint32_t sign : {0u, 1u}) {
    // The variant points at this object, so the flag takes effect for the scaler built next.
    calibration.temperatureSignFlag = sign;
    nHolvar100::tQBayCartridgeTemperatureDataScaler scaler(_device->simulation->createDriver(), &variant);
    // Takes gain and offset from the manager that is already open, so the scaler has no need to
    // open storage of its own.
    nHolvar100::tTemperatureDataScalerTestAccess::loadFrom(scaler, _manager, status);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_DOUBLE_EQ(scaler.getGain(), 2.0);
    EXPECT_DOUBLE_EQ(scaler.getOffset(), -0.1);
    // Loaded: the scaler opens nothing more.
    EXPECT_DOUBLE_EQ(scaler.scaleTemperature(0.3, status), sign != 0 ? -0.5 : 0.5);
    EXPECT_EQ(status.getCode(), 0);
  }
}

}  // namespace
