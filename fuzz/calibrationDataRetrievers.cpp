// Feeds every calibration data retriever class arbitrary EEPROM images (or
// Lxxx blocks) through the capability and arbitrary channel attributes:
// limits, names with long digit runs, terminal configurations, timing modes.
// The first 8 bytes choose class, record, attributes and values; the rest is
// what the capability reads. Nothing may read outside the image or block.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "experts/framework/calibrationDataRetriever.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/experts.h"
#include "runtime/core/deviceDescription.h"

namespace {

using nWenda100::tStatus2;

constexpr const char* kClasses[] = {
    "nHoldex100::tBaseQBay_AICalibrationDataRetriever", "nHoldex100::tQBay_AIHardwareCalibrationDataRetriever",
    "nHoldex100::tQBay_ZCalCalibrationDataRetriever",   "nHoldex100::tK405CalibrationDataRetriever",
    "nHoldex100::tBaseQBay_AOCalibrationDataRetriever", "nHoldex100::tUSB_Lxxx_AICalibrationDataRetriever",
    "nHoldex100::tUSB_Lxxx_AOCalibrationDataRetriever",
};
constexpr std::uint32_t kProducts[] = {0x70A4, 0x7368, 0x71C3, 0x7449, 0x730C, 0x70A7, 0x712C, 0x717A, 0x72CC};
// Both limits draw on this table: fillChannel uses an entry as it stands for the high limit and
// negated for the low one, so the -1.0 entry can yield a low limit of +1.0, above the high one.
constexpr double kLimits[] = {0.0, 0.08, 2.5, 2.5000000001, 5.0, 10.0, 20.0, 0.5, 60.0, 1e300, -1.0, 3.0};
constexpr std::int32_t kTerminals[] = {10083, 10106, 10078, 0, -1};
constexpr std::int32_t kModes[] = {10195, 14712, 0};
constexpr std::int32_t kMeasurements[] = {10322, 10300, 10134, 99};

std::u16string channelName(std::uint8_t choice) {
  static const char16_t* const kNames[] = {u"Dev1/ai",          u"ai", u"Dev1/ao", u"Dev1/_cjtemp",
                                           u"Dev1/_sensor1_ID", u"",   u"/",       u"Dev1/AI"};
  // The low three bits pick the name and the next four the digit count. A choice of 16 gives name
  // 0 and two digits starting at 16 % 10, so Dev1/ai67.
  std::u16string name = kNames[choice % std::size(kNames)];
  // Digit runs up to 15 long, so the channel-number parser meets its limit.
  const unsigned digits = (choice >> 3) % 16;
  for (unsigned i = 0; i < digits; ++i) name += static_cast<char16_t>(u'0' + (choice + i) % 10);
  return name;
}

// Each bit of c[2] decides whether one attribute call is made, so retrievers also meet channels
// that lack some attributes. The mode and attribute 135 are set regardless.
void fillChannel(halmuControl::tAttributeChannelExpert& channel, const std::uint8_t* c) {
  const std::uint8_t present = c[2];
  const double high = kLimits[c[3] % std::size(kLimits)];
  // An odd byte gives a zero low limit; an even one negates the entry at half its value, so 2
  // gives -0.08.
  const double low = (c[4] & 1) ? 0.0 : -kLimits[(c[4] >> 1) % std::size(kLimits)];
  if (present & 1) channel.setF64(6166, low);
  if (present & 2) channel.setF64(6165, high);
  if (present & 4) channel.setWideString(6389, channelName(c[6]));
  if (present & 8) channel.setI32(1685, kMeasurements[c[5] % std::size(kMeasurements)]);
  // The measurement depends on the low two bits of c[5], so shifting them out lets the terminal
  // vary independently.
  if (present & 16) channel.setI32(4247, kTerminals[(c[5] >> 2) % std::size(kTerminals)]);
  if (present & 32) channel.setF64(6194, high);
  if (present & 64) channel.setU32(10748, 1);
  if (present & 128) channel.setOtherKind(6166);
  channel.setI32(10745, kModes[c[7] % std::size(kModes)]);
  channel.setI32(135, (c[7] & 8) ? 10187 : 10270);
  if (c[7] & 16) channel.failRefresh(6165, -50150);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  tStatus2 lookup;
  const auto* record = nHolvar100::findDeviceDescription(kProducts[data[1] % std::size(kProducts)], lookup);
  if (record == nullptr) return 0;
  ferrouControl::clearConfigurationObjects();
  ferrouControl::tObjectSeed seed;
  seed.guid.data1 = 0xF022;
  seed.u32Properties = {{0x58C00023u, 1}, {0x58C00025u, (data[0] & 0x80) ? 1u : 0u}, {0x5AC00024u, 0}};
  auto* object = ferrouControl::addConfigurationObject(seed);
  ferrouControl::tEEPROMCapabilitySeed capability;
  capability.contents.assign(data + 8, data + size);
  ferrouControl::setEEPROMCapability(object, capability);
  {
    // This scope ends the statuses and the channel, and the retriever is deleted inside it, before
    // the references are checked below.
    tStatus2 status;
    nHoldex100::iCalibrationDataRetriever* retriever =
        nHoldex100::newCalibrationDataRetriever(kClasses[data[0] % std::size(kClasses)], status);
    // This exit leaves the seeded object in place; the clear near the top runs again on the next
    // input that gets that far.
    if (retriever == nullptr) return 0;
    retriever->initialize(nHoldex100::ItessaObjectEZPtr(object), record, status);
    // The status is not examined, so the queries below also run on a retriever whose
    // initialization or load failed.
    retriever->loadCalibrationData(status);
    halmuControl::tAttributeChannelExpert channel;
    fillChannel(channel, data);
    if (auto* k405 = nTrell100::cast<nHoldex100::iK405CalibrationDataRetriever>(retriever)) {
      tStatus2 own;
      k405->setOffsetMode(data[7] & 1, own);
      k405->setOffset(0.25, own);
    }
    // The second round repeats the queries on the same retriever, so they also run on whatever
    // state the first one left behind.
    for (int round = 0; round < 2; ++round) {
      tStatus2 query;
      nArbo200::tVector<double> coefficients;
      retriever->getScalingCoefficients(coefficients, &channel.expert(), query);
      if (auto* hardware = nTrell100::cast<nHoldex100::iHardwareCalibrationDataRetriever>(retriever)) {
        // A status of its own keeps a failed scaling query from reaching this call through the
        // shared one.
        tStatus2 words;
        nArbo200::tVector<std::uint32_t> raw;
        hardware->getHardwareCoefficients(&channel.expert(), raw, words);
      }
      nArbo200::tVector<std::uint8_t> info;
      retriever->getInfoBlock(info, query);
    }
    delete retriever;
  }
  if (!ferrouControl::unbalancedReferences().empty()) __builtin_trap();
  ferrouControl::clearConfigurationObjects();
  return 0;
}
