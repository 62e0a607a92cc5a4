#include "devices/thermocouple/plexBrindleDevice.h"

#include <cstring>

namespace nHolvar100 {

namespace {
constexpr char kSource[] = "tPlexBrindleDevice";
constexpr std::int32_t kFirmwareTooOld = -201168;
constexpr std::int32_t kFirmwareNotSupported = -201165;
constexpr std::int32_t kDeviceNotFound = -201042;
constexpr std::int32_t kDeviceRemoved = -201003;
constexpr std::int32_t kDeviceReserved = -200022;
constexpr std::uint16_t kFrameLength = 12;
constexpr std::size_t kColdJunctionOffset = 322;
}  // namespace

void tPlexBrindleDevice::verifyCommunication(tStatusRecord& record) {
  nPika100::tBrindleDevice::verifyCommunication(record);
  // Only the replies' statuses count; their payloads mean nothing here.
  transact(nPika100::kCommandInitialize1, kFrameLength, kFrameLength + 1, record);
  transact(nPika100::kCommandInitialize2, kFrameLength, kFrameLength + 3, record);
}

void tPlexBrindleDevice::readInfoBlock(std::uint32_t& coldJunctionOffsetBits, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tStatusRecord record;
  if (!_infoBlockValid) {
    // Read into scratch, so that a block that did not arrive whole leaves
    // the cache as it was.
    std::uint8_t block[kInfoBlockSize] = {};
    for (std::uint16_t offset = 0; offset < kInfoBlockSize && record.code >= 0; offset += kInfoBlockChunk) {
      std::uint16_t received = 0;
      readMemory(kInfoBlockAddress + offset, block + offset, kInfoBlockChunk, record, &received);
      if (record.code >= 0 && received != kInfoBlockChunk)
        setStatusRecord(record, nPika100::kReplyNotUnderstood, kComponentName, kSource, __LINE__);
    }
    _infoBlockValid = record.code >= 0;
    if (!_infoBlockValid) {
      translateHIDStatus(record, status);
      return;
    }
    std::memcpy(_infoBlock, block, sizeof _infoBlock);
  }
  coldJunctionOffsetBits = infoBlockWord(kColdJunctionOffset);
  translateHIDStatus(record, status);
}

std::uint32_t tPlexBrindleDevice::infoBlockWord(std::size_t offset) const noexcept {
  if (!_infoBlockValid || offset > kInfoBlockSize - 4) return 0;
  const std::uint8_t* p = _infoBlock + offset;
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

void tPlexBrindleDevice::checkFirmwareVersion(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tStatusRecord record;
  std::uint32_t firmware = 0, secondary = 0;
  readFirmwareVersion(&firmware, record);
  readSecondaryVersion(&secondary, record);
  translateHIDStatus(record, status);
  if (status.isFatal()) return;
  const auto supported = [](std::uint32_t word) { return word >= kOldestFirmware && word <= kNewestFirmware; };
  if (supported(firmware)) return;
  if (firmware < kOldestFirmware)
    raiseStatus(status, kFirmwareTooOld, kSource, __LINE__);
  else if (!supported(secondary))
    raiseStatus(status, kFirmwareNotSupported, kSource, __LINE__);
}

void tPlexBrindleDevice::translateHIDStatus(const tStatusRecord& record, nWenda100::tStatus2& status) {
  std::int32_t code = record.code;
  switch (code) {
    case 0:
      return;
    case tHID::kPathNotFound:
      code = kDeviceNotFound;
      break;
    case tHID::kDeviceGone:
      code = kDeviceRemoved;
      break;
    case tHID::kDeviceInUse:
      code = kDeviceReserved;
      break;
    default:
      break;
  }
  raiseStatus(status, code, kSource, __LINE__);
}

}  // namespace nHolvar100
