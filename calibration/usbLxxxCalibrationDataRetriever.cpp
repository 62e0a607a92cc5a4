#include "calibration/usbLxxxCalibrationDataRetriever.h"

#include <cmath>
#include <cstring>

#include "bosku/allocator.h"
#include "calibration/calibrationDataRetrieverAttributes.h"
#include "calibration/qbayCalibrationDataRetriever.h"
#include "eeprom/qbayContentMap.h"
#include "nFerro100/hwConfiguration.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tBase_USB_Lxxx_CalibrationDataRetriever,
                                     "nHoldex100::tBase_USB_Lxxx_CalibrationDataRetriever");
HOLVARU_DEFINE_BROKER_CLASS(tUSB_Lxxx_AICalibrationDataRetriever, "nHoldex100::tUSB_Lxxx_AICalibrationDataRetriever");
HOLVARU_DEFINE_BROKER_CLASS(tUSB_Lxxx_AOCalibrationDataRetriever, "nHoldex100::tUSB_Lxxx_AOCalibrationDataRetriever");

namespace {

using nHoldex100::nRetrieverDetail::readChannelAttribute;
using nHoldex100::nRetrieverDetail::refreshedChannelAttribute;
using nHolvar100::raiseStatus;
using nHolvar100::storeStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "usbLxxxCalibrationDataRetriever.cpp";

constexpr std::uint32_t kAttrTerminalConfiguration = 4247;
constexpr std::uint32_t kFirstAIEntryByte = 16;
constexpr std::uint32_t kFirstRSEEntry = 64;
constexpr std::uint32_t kFirstAOPairByte = 336;
constexpr double kFullScaleCodes = 65535.0;

bool near(double a, double b) noexcept { return a == b || std::fabs(a - b) < 1e-7; }

// Range codes of the differential entries, 1 to 8.
std::uint32_t differentialRangeCode(double lower, double upper) noexcept {
  static constexpr double kHighs[] = {20.0, 10.0, 5.0, 4.0, 2.5, 2.0, 1.25, 1.0};
  for (std::uint32_t i = 0; i < 8; ++i)
    if (near(lower, -kHighs[i]) && near(upper, kHighs[i])) return i + 1;
  return 0;
}

// The channel map of the referenced single-ended entries.
std::uint32_t singleEndedSlot(std::uint32_t product, std::uint32_t index) noexcept {
  static constexpr std::uint32_t kSlots[] = {0, 2, 4, 6, 1, 3, 5, 7};
  if (product == 0x72CC || product == 0x72F3 || index >= 8) return index;
  return kSlots[index];
}

const nHolvar100::tPhysicalChannelEntry* findEntry(const nHolvar100::tDeviceDescription* record, const char16_t* name,
                                                   tStatus2& status) {
  if (record == nullptr || record->channels == nullptr) return nullptr;
  const auto& channels = *record->channels;
  for (nHolvar100::tEntryList list : {channels.aiChannels, channels.internalAIChannels, channels.secondAIChannels})
    if (const auto* entry = nHolvar100::findPhysicalChannelEntry(list, name, status)) return entry;
  return nullptr;
}

std::uint32_t strideOf(const nHolvar100::tDeviceDescription* record) noexcept {
  if (record == nullptr || record->ai == nullptr || record->ai->converter == nullptr) return 0;
  const auto* frontEnd = record->ai->converter->frontEnd;
  return frontEnd != nullptr && frontEnd->scanBlock != nullptr ? 2 * frontEnd->scanBlock->word1 : 0;
}

bool append(nArbo200::tVector<double>& out, double a, double b, tStatus2& status) {
  if (!out.push_back(a) || !out.push_back(b)) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return false;
  }
  return true;
}

}  // namespace

tBase_USB_Lxxx_CalibrationDataRetriever::~tBase_USB_Lxxx_CalibrationDataRetriever() { bskFree(_calibrationBlock); }

void tBase_USB_Lxxx_CalibrationDataRetriever::initialize(ItessaObjectEZPtr configuration,
                                                         const nHolvar100::tDeviceDescription* device,
                                                         tStatus2& status) {
  _deviceRecord = device;
  _configuration = configuration;
  if (!_configuration) return static_cast<void>(raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__));
  if (status.isFatal()) return;
  std::int32_t code = 0;
  if (getObjectPropertyU32(_configuration, kPropertySimulated, code) != 0 && code >= 0) _simulated = 1;
  if (code != 0) storeStatus(status, code);
}

std::uint32_t tBase_USB_Lxxx_CalibrationDataRetriever::blockSize() const noexcept {
  return _deviceRecord != nullptr && _deviceRecord->eeprom != nullptr ? _deviceRecord->eeprom->sizeInBytes : 0;
}

void tBase_USB_Lxxx_CalibrationDataRetriever::loadCalibrationData(tStatus2& status) {
  if (status.isFatal()) return;
  if (_deviceRecord == nullptr || _deviceRecord->eeprom == nullptr || !_configuration)
    return static_cast<void>(raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__));
  tEZPtr<nFerro100::IHWCapability> capability;
  const bool found = nFerro100::tMHWConfiguration::getCapabilityByCLSID(_configuration.get(), kEEPROMCapabilityClassID,
                                                                        capability.receive(), status);
  if (status.isFatal()) return;
  if (!found) return static_cast<void>(raiseStatus(status, kNoEEPROMCapability, kSource, __LINE__));
  if (!capability) return static_cast<void>(raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__));
  tEZPtr<IUnknown> unknown;
  if (storeConfigurationResult(
          capability->QueryCapabilityInterface(nFerro100::kEEPROMCapabilityInterface, unknown.receive()), status))
    return;
  if (!unknown) return static_cast<void>(raiseStatus(status, kNoEEPROMCapability, kSource, __LINE__));
  if (_simulated != 0) return;
  const std::uint32_t size = blockSize();
  if (_calibrationBlock == nullptr) _calibrationBlock = static_cast<std::uint8_t*>(bskAllocate(size));
  if (_calibrationBlock == nullptr) return static_cast<void>(storeStatus(status, nHolvar100::kOutOfMemory));
  std::uint32_t read = 0;
  auto* eeprom = static_cast<nFerro100::IEEPROMCapability*>(unknown.get());
  if (storeConfigurationResult(eeprom->Read(size, _calibrationBlock, &read), status)) return;
  if (read != size) raiseStatus(status, kEEPROMReadCountMismatch, kSource, __LINE__);
}

void tBase_USB_Lxxx_CalibrationDataRetriever::getInfoBlock(nArbo200::tVector<std::uint8_t>&, tStatus2&) {}

float tBase_USB_Lxxx_CalibrationDataRetriever::blockFloat(std::uint64_t offset, tStatus2& status) const {
  if (status.isFatal()) return 0.0f;
  if (_calibrationBlock == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return 0.0f;
  }
  if (offset + 4 > blockSize()) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return 0.0f;
  }
  const std::uint8_t* b = _calibrationBlock + offset;
  const std::uint32_t bits =
      (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void tUSB_Lxxx_AICalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                                  nArbo200::iChannelExpert* channel, tStatus2& status) {
  double lower = 0.0, upper = 0.0;
  const nArbo200::tString* name = nullptr;
  std::int32_t usage = 0, terminal = 0;
  if (!readChannelAttribute(channel, 6166, lower, status, kSource, __LINE__) ||
      !readChannelAttribute(channel, 6165, upper, status, kSource, __LINE__) ||
      (name = refreshedChannelAttribute<nArbo200::tString>(channel, 6389, status, kSource, __LINE__)) == nullptr ||
      !readChannelAttribute(channel, 1685, usage, status, kSource, __LINE__) ||
      !readChannelAttribute(channel, kAttrTerminalConfiguration, terminal, status, kSource, __LINE__))
    return;
  // The local name is the tail of the attribute's own string, which stays
  // terminated; a recompile allocates nothing for it.
  const std::size_t slash = name->view().find(u'/');
  const char16_t* local = name->c_str() + (slash == std::u16string_view::npos ? 0 : slash + 1);
  const nHolvar100::tPhysicalChannelEntry* entry = findEntry(deviceRecord(), local, status);
  if (status.isFatal()) return;
  if (entry == nullptr) return static_cast<void>(raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__));
  const std::uint32_t index = entry->physicalChannelNumber;
  const std::uint32_t product = deviceRecord()->productNumber;
  if ((product == 0x72CC || product == 0x72F3) && index >= 8)
    return static_cast<void>(append(coefficients, 0.0, 1.0, status));
  std::uint64_t e = 0;
  const bool unipolar = near(lower, 0.0) && near(upper, 5.0);
  if (terminal == nHolvar100::kTerminalConfigurationReferencedSingleEnded &&
      (unipolar || (near(lower, -10.0) && near(upper, 10.0)))) {
    e = kFirstRSEEntry + 2ull * singleEndedSlot(product, index);
  } else if (const std::uint32_t code = differentialRangeCode(lower, upper);
             terminal == nHolvar100::kTerminalConfigurationDifferential && code != 0) {
    e = std::uint64_t{code - 1} * strideOf(deviceRecord()) + 2ull * index;
  } else {
    return static_cast<void>(raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__));
  }
  if (simulated() != 0) {
    append(coefficients, 0.0, (unipolar ? upper : upper * 2.0) / kFullScaleCodes, status);
    return;
  }
  const float low = blockFloat(kFirstAIEntryByte + 4 * e, status);
  const float high = blockFloat(kFirstAIEntryByte + 4 * e + 4, status);
  if (status.isFatal()) return;
  const float span = high - low;
  append(coefficients, low, static_cast<double>(span) / kFullScaleCodes, status);
}

void tUSB_Lxxx_AOCalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                                  nArbo200::iChannelExpert* channel, tStatus2& status) {
  nArbo200::tString name;
  if (!readChannelAttribute(channel, 6389, name, status, kSource, __LINE__)) return;
  const std::uint32_t number = nHolvar100::tQBayContentMap::channelNumberFromName(name.c_str(), status);
  if (status.isFatal()) return;
  double offset = 0.0, gain = 1.0;
  if (simulated() == 0) {
    const float low = blockFloat(kFirstAOPairByte + 8ull * number, status);
    const float high = blockFloat(kFirstAOPairByte + 8ull * number + 4, status);
    if (status.isFatal()) return;
    const nHolvar100::tAODescription* ao = deviceRecord()->ao;
    const float codes = std::ldexp(1.0f, ao != nullptr ? static_cast<int>(ao->resolutionBits) : 0) - 1.0f;
    const float span = high - low;
    // Equal or unusable ends leave the nominal map, as a zero module gain does.
    if (span == 0.0f || !std::isfinite(span)) {
      if (status.getCode() == 0) raiseStatus(status, kZeroGainWarning, kSource, __LINE__);
    } else {
      gain = static_cast<double>(codes / span);
      offset = -static_cast<double>(low) * gain;
    }
  }
  append(coefficients, offset, gain, status);
}

}  // namespace nHoldex100
