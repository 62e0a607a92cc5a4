// Feeds arbitrary module EEPROM images and calibration contexts to the
// layout reader, every content-map query and the calibration storage. The
// first 16 bytes choose the record's layout bits, item types, mode word and
// text limits and the contexts' keys; the rest is the image. Nothing may read
// or write outside the image or the cache, whatever the image says.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"
#include "eeprom/qbayContentMap.h"
#include "eepromRuntimeManagerAccess.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"

namespace {

using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;
namespace keys = nHolvar100::nQBayKeys;

// The six layout sets, then sets beyond them.
constexpr std::uint32_t kBits[] = {0x1B, 0x9B, 0x0D, 0x2D, 0x6D, 0x00, 0x01, 0x3F, 0x11B, 0xFF};
constexpr double kLimits[] = {0.0, 0.08, 0.078125, 2.5, 10.0, 5.0, 1.0, 0.2, 0.5, 0.025, 60.0, 1050.0, 1e300};
constexpr std::uint32_t kMeasurements[] = {10322, 10134, 10278, 10303, 10301, 10300, 15908, 99};

// The members point into one another once chooseRecord has run: device to calibration and
// aiDescription, calibration to capabilities and ai, capabilities to list, list to limits,
// aiDescription to modeWord. A copy would still point into its source, so pass it by reference.
struct tRecord {
  nHolvar100::tDeviceDescription device;
  nHolvar100::tCalibrationDescription calibration;
  nHolvar100::tAICalibrationDataBlock capabilities;
  nHolvar100::tCalibrationCapabilityList list;
  nHolvar100::tCalibrationTextLimits limits;
  nHolvar100::tAICalibrationLayout ai;
  nHolvar100::tAIDescription aiDescription;
  std::uint32_t modeWord;
};

// Bits of c[0] decide which optional keys exist, so queries also meet contexts without a name or
// with only one limit. With c[1] = 3, c[0] = 6 gives limits of -2.5 and 2.5, and c[0] = 14 raises
// the lower one to 0.
tCalibrationContext context(const std::uint8_t* c, const char16_t* name, std::uint32_t coefficient) {
  tStatus2 status;
  tCalibrationContext ctx;
  ctx.setU32(keys::kCoefficient, coefficient, status);
  if (c[0] & 1) ctx.setWideString(keys::kChannelName, name, status);
  const double limit = kLimits[c[1] % std::size(kLimits)];
  if (c[0] & 2) ctx.setF64(keys::kUpperLimit, limit, status);
  if (c[0] & 4) ctx.setF64(keys::kLowerLimit, (c[0] & 8) ? 0.0 : -limit, status);
  if (c[0] & 16) ctx.setU32(keys::kTimingMode, (c[0] & 32) ? 10195 : 14712, status);
  if (c[0] & 64) ctx.setU32(keys::kPolynomial, 1, status);
  ctx.setU32(keys::kMeasurementType, kMeasurements[c[2] % std::size(kMeasurements)], status);
  // c[2] feeds three keys: the measurement through its low three bits, the wiring through its
  // remainder by 5 and the bridge through bit 3.
  ctx.setU32(keys::kWiring, c[2] % 5, status);
  ctx.setU32(keys::kBridgeConfiguration, (c[2] & 8) ? 10187 : 10270, status);
  if (c[0] & 128) ctx.setF64(keys::kOutputUpperLimit, limit, status);
  return ctx;
}

// A device record whose calibration description the input chooses.
void chooseRecord(const std::uint8_t* c, tRecord& r) {
  tStatus2 lookup;
  // Starting again from the table entry resets the calibration and ai pointers that the end of
  // this function redirects. The copies of both descriptions must be taken before that
  // redirection.
  r.device = *nHolvar100::findDeviceDescription(0x7368, lookup);
  r.calibration = *r.device.calibration;
  r.capabilities = {1, kBits[c[3] % std::size(kBits)], &r.list};
  r.list = {&r.limits};
  r.limits = {{0, 0, 0, 0}, c[4] & 1u, c[4] & 2u, nullptr, 0, c[5] % 16u, 0, c[6] % 16u, 0, c[7] % 16u};
  r.ai = {c[8] % 3u, -9, -9, 1, 0, c[9] % 9u, c[10] % 9u, c[11] % 9u, c[12] % 9u};
  r.aiDescription = *r.device.ai;
  r.modeWord = c[13] % 8;
  r.aiDescription.modeWord = &r.modeWord;
  r.calibration.capabilities = &r.capabilities;
  // Bit 2 of c[8] removes the AI layout altogether, so the queries also run for a device without
  // one.
  r.calibration.aiLayout = (c[8] & 4) ? nullptr : &r.ai;
  r.device.calibration = &r.calibration;
  r.device.ai = &r.aiDescription;
}

// The layout reader and every content-map query.
void queryContentMap(const std::uint8_t* c, const std::vector<std::uint8_t>& image, const std::u16string& name,
                     const tRecord& r) {
  const nTrell100::tGUID guid{};
  nHolvar100::tQBayContentMap map(c[15] & 1 ? 14693 : 14694, 0, guid, &r.device);
  tStatus2 status;
  map.initialize(image.data(), image.size(), status);
  // The parse result is not examined, so the queries below run whether or not the layout was
  // accepted. Those in the loops get fresh statuses, so one failure does not carry into the next.
  map.layoutReader()->parseLayout(status);
  for (std::uint32_t field = 0; field <= 20; ++field) {
    tStatus2 s;
    map.layoutReader()->getField(field, s);
  }
  // The value 1 matches neither selector the constructor can be given, so the queries also run
  // with an unexpected one.
  for (std::uint32_t selector : {14693u, 14694u, 1u}) {
    map.contentSelector = selector;
    tStatus2 s;
    std::uint32_t start = 0, length = 0, units = 0;
    map.getAreaExtent(start, length, s);
    for (std::uint32_t item = 14686; item <= 14693; ++item) {
      tStatus2 si;
      map.locateItem(item, si);
      tStatus2 st;
      map.locateText(item, units, st);
    }
    for (std::uint32_t k = 14681; k <= 14686; ++k) {
      tStatus2 sk;
      map.locateCoefficient(context(c, name.c_str(), k), sk);
    }
  }
  for (std::uint32_t section = 0; section <= 7; ++section) {
    tStatus2 s;
    map.getSection(section, s);
    tStatus2 check;
    map.checkSection(section, image.data(), image.size(), check);
  }
  tStatus2 s;
  map.k408CalibrationIndex(context(c, name.c_str(), 14684), s);
  nHolvar100::tQBayContentMap::channelNumberFromName(name.c_str(), s);
}

// The storage: open, cache reads, a buffered write and a commit.
void useStorage(const std::uint8_t* c, const std::vector<std::uint8_t>& image, const std::u16string& name, tRecord& r) {
  gantuControl::resetSimulatedRuntime();
  gantuControl::simulatedEEPROM().image = image;
  gantuControl::tDriverScript script;
  script.productNumber = 0x7368;
  auto simulation = gantuControl::makeDriverSimulation(script);
  // Declaration order matters: the storage in the inner scope is destroyed first, then the driver,
  // then the simulation that created it.
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());
  {
    nHolvar100::tQBayCartridgeEEPROMRuntimeManager storage;
    tStatus2 status;
    storage.attach(driver.get(), status);
    // The record goes in after attach and before openRuntime, so the runtime is opened with the
    // description the input chose.
    nHolvar100::tEEPROMRuntimeManagerTestAccess::useRecord(storage, &r.device);
    storage.openRuntime(status);
    if (status.isNotFatal()) {
      storage.selectArea(c[15] & 2 ? 14693 : 14694, status);
      for (std::uint32_t k : {14684u, 14685u}) {
        tStatus2 s;
        nDova100::tValue value(std::uint32_t{0});
        storage.readValueFromCache(context(c, name.c_str(), k), value, s);
        // A one-byte value for the same coefficient covers a destination narrower than the
        // four-byte one above.
        nDova100::tValue small(std::uint8_t{0});
        storage.readValueFromCache(context(c, name.c_str(), k), small, s);
      }
      // This status runs through begin, the coefficient write, commit and end. The date and text
      // writes report to their own, so their failures do not reach commit through it.
      tStatus2 w;
      storage.beginWrite(w);
      storage.writeValueBuffered(context(c, name.c_str(), 14684), nDova100::tValue(std::uint32_t{0x12345678}), w);
      tStatus2 dateStatus;
      tCalibrationContext date;
      date.setU32(6245, 1, dateStatus);
      storage.writeValueBuffered(date, nDova100::tValue(tSSTimeAbsolute{c[1], c[2]}), dateStatus);
      std::u16string text;
      tStatus2 t;
      // The item lies between 14690 and 14693: c[4] = 6 gives 14692. The write below targets the
      // same item.
      storage.readTextFromCache(text, 14690 + c[4] % 4u, t);
      storage.writeString(14690 + c[4] % 4u, u"TEXT", t);
      storage.commit(w);
      storage.endSession(w);
    }
    // Closing sits outside the check above, so it runs even when opening failed.
    storage.closeRuntime(status);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Sixteen choice bytes and at least one more are required, so the image is never empty.
  if (size < 16 + 1) return 0;
  const std::uint8_t* c = data;
  const std::vector<std::uint8_t> image(data + 16, data + size);
  static tRecord r;
  chooseRecord(c, r);
  std::u16string name = u"Dev1/ai";
  // Up to eleven digits follow the name, enough to exceed 32 bits. c[14] = 3 and c[15] = 8 give
  // Dev1/ai890.
  for (int i = 0; i < c[14] % 12; ++i) name.push_back(static_cast<char16_t>(u'0' + (c[15] + i) % 10));

  queryContentMap(c, image, name, r);
  useStorage(c, image, name, r);
  return 0;
}
