// The simulated EEPROM supervisor over the simulated EEPROM of the device its
// primitive's settings name (the default device's when it has none of its own).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gantuControl/simulatedDriver.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "simulatedSupervisor.h"

namespace gantuControl {

namespace {

constexpr const char* kFile = kSimulatedRuntimeFile;
using nWenda100::tStatus2;

// The simulated driver's default device.
const nTrell100::tGUID kDefaultDevice = tDriverScript{}.deviceGUID;

struct tDevices {
  tSimulatedEEPROM defaultDevice;
  std::map<std::string, tSimulatedEEPROM> own;
};
tDevices& devices() {
  static auto* d = new tDevices();
  return *d;
}

std::string guidKey(const nTrell100::tGUID& guid) { return std::string(reinterpret_cast<const char*>(&guid), 16); }

// A device that was given no EEPROM of its own uses the default device's.
tSimulatedEEPROM& eepromOf(const nTrell100::tGUID& device) {
  auto own = devices().own.find(guidKey(device));
  return own != devices().own.end() ? own->second : devices().defaultDevice;
}

// The device a primitive's settings name: the GUID that leads their stream
// (the identifier comes first); the default device otherwise.
nTrell100::tGUID deviceOf(const nPavo100::iPrimitiveSettings& settings) {
  const auto* record = nTrell100::cast<nTrell100::iExternalizable>(&settings);
  if (record == nullptr) return kDefaultDevice;
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t word = 0;
  record->writeExternal(writer, word);
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  const nTrell100::tGUID guid = reader.readGUID(word);
  return word < 0 ? kDefaultDevice : guid;
}

class tEEPROMSupervisor final : public tSupervisor {
 public:
  explicit tEEPROMSupervisor(tSimulatedEEPROM& eeprom) : _eeprom(eeprom) {}

 private:
  enum class tSession { kNone, kRead, kWrite };
  struct tPending {
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
  };

  bool inRange(std::uint64_t address, std::uint64_t count, tStatus2& status) {
    if (address + count <= _eeprom.image.size()) return true;
    simRaise(status, kAddressOutOfRange, kFile);
    return false;
  }
  bool session(tStatus2& status, bool write) {
    if (_session == tSession::kWrite || (!write && _session == tSession::kRead)) return true;
    simRaise(status, kNoSession, kFile);
    return false;
  }
  void readImage(tBlocks& b, std::uint32_t address, std::uint32_t count, std::size_t outOffset) {
    if (!session(b.status, false) || !inRange(address, count, b.status)) return;
    if (std::uint8_t* room = b.outBytes(outOffset, count)) std::copy_n(_eeprom.image.begin() + address, count, room);
  }

  void readItem(tBlocks& b) {
    const std::uint32_t item = b.inU32(0), count = b.inU32(4);
    if (b.status.isFatal() || !session(b.status, false)) return;
    std::uint8_t* room = b.outBytes(0, count);
    if (room == nullptr) return;
    std::fill_n(room, count, 0);
    const auto area = _eeprom.items.find(_eeprom.selectedArea);
    if (area == _eeprom.items.end()) return;
    if (auto seeded = area->second.find(item); seeded != area->second.end())
      std::copy_n(seeded->second.begin(), std::min<std::size_t>(count, seeded->second.size()), room);
  }

  // Strings, size and information block: the controls that need no session.
  void handleStringsAndSize(std::uint32_t code, tBlocks& b) {
    tSimulatedEEPROM& e = _eeprom;
    switch (code) {
      case kEEPROMControlWriteString:
      case kEEPROMControlWriteStringNoId: {
        const std::size_t at = code == kEEPROMControlWriteString ? 4 : 0;
        const std::uint32_t field = code == kEEPROMControlWriteString ? b.inU32(0) : kStringWithoutField;
        const std::uint32_t count = b.inU32(at);
        const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(at + 4, count) : nullptr;
        if (bytes != nullptr) e.strings[field].assign(bytes, bytes + count);
        return;
      }
      case kEEPROMControlReadString:
      case kEEPROMControlReadString2: {
        const std::uint32_t field = b.inU32(0), count = b.inU32(4);
        std::uint8_t* room = b.status.isNotFatal() ? b.outBytes(0, count) : nullptr;
        if (room == nullptr) return;
        std::fill_n(room, count, 0);
        if (auto s = e.strings.find(field); s != e.strings.end())
          std::copy_n(s->second.begin(), std::min<std::size_t>(count, s->second.size()), room);
        return;
      }
      case kEEPROMControlReadSize:
        return b.outU32(0, e.reportedSize.value_or(static_cast<std::uint32_t>(e.image.size())));
      case kEEPROMControlReadInfoBlock: {
        const std::uint32_t requested = b.inU32(0);
        const std::uint32_t length = e.reportedInfoLength.value_or(static_cast<std::uint32_t>(e.infoBlock.size()));
        b.outU32(0, length);
        if (b.status.isFatal()) return;
        std::size_t count = std::min<std::size_t>({requested, e.infoBlock.size(), length});
        count = std::min(count, b.out->getSize() - 4);
        std::copy_n(e.infoBlock.begin(), count, b.out->getBytes() + 4);
        return;
      }
      default:
        return;
    }
  }

  void write(std::uint32_t code, tBlocks& b) {
    const std::uint32_t address = b.inU32(0), width = b.inU32(4);
    const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(8, width) : nullptr;
    // Buffered writes queue outside a session too (a calibration writes
    // before it begins the session that commits them); 264 needs one.
    if (bytes == nullptr || (code == kEEPROMControlWriteNow && !session(b.status, true)) ||
        !inRange(address, width, b.status))
      return;
    if (code == kEEPROMControlWriteNow)
      std::copy_n(bytes, width, _eeprom.image.begin() + address);
    else
      _pending.push_back({address, std::vector<std::uint8_t>(bytes, bytes + width)});
  }

  void handle(std::uint32_t code, tBlocks& b) override {
    tSimulatedEEPROM& e = _eeprom;
    switch (code) {
      case kEEPROMControlSelectArea: {
        const std::uint32_t area = b.inU32(0);
        if (b.status.isFatal()) return;
        if (area != kSelfCalibrationArea && area != kExternalCalibrationArea)
          return simRaise(b.status, kBadArea, kFile);
        e.selectedArea = area;
        return;
      }
      case kEEPROMControlGetSelectedArea:
        return b.outU32(0, e.selectedArea);
      case kEEPROMControlBeginRead:
        _session = tSession::kRead;
        return;
      case kEEPROMControlBeginWrite:
        _session = tSession::kWrite;
        return;
      case kEEPROMControlEnd:
        _session = tSession::kNone;
        _pending.clear();  // buffered writes without a commit are dropped
        return;
      case kEEPROMControlWriteNow:
      case kEEPROMControlWriteBuffered:
        return write(code, b);
      case kEEPROMControlReadValue: {
        const std::uint32_t address = b.inU32(0), width = b.inU32(4);
        if (b.status.isNotFatal()) readImage(b, address, width, 0);
        return;
      }
      case kEEPROMControlReadFromStart: {
        const std::uint32_t address = b.inU32(0), count = b.inU32(4);
        if (b.status.isNotFatal()) readImage(b, address, count, 0);
        return;
      }
      case kEEPROMControlReadBlock: {
        const std::uint32_t address = b.inU32(0), count = b.inU32(8);
        if (b.status.isNotFatal()) readImage(b, address, count, 0);
        return;
      }
      case kEEPROMControlCommit:
        if (!session(b.status, true)) return;
        for (const auto& p : _pending) std::copy(p.bytes.begin(), p.bytes.end(), e.image.begin() + p.address);
        _pending.clear();
        ++e.commits;
        return;
      case kEEPROMControlStorage9:
      case kEEPROMControlCopyExternalToSelf:
        return;
      case kEEPROMControlCalibrationItem:
        return readItem(b);
      case kEEPROMControlWriteString:
      case kEEPROMControlWriteStringNoId:
      case kEEPROMControlReadString:
      case kEEPROMControlReadString2:
      case kEEPROMControlReadSize:
      case kEEPROMControlReadInfoBlock:
        return handleStringsAndSize(code, b);
      default:
        return simRaise(b.status, kUnknownControl, kFile);
    }
  }

  tSimulatedEEPROM& _eeprom;
  tSession _session = tSession::kNone;
  std::vector<tPending> _pending;
};

[[maybe_unused]] const bool kRegistered = registerSupervisor(
    "nHolvar100::tEmbeddedEEPROMSupervisor", tSupervisorKind::kEEPROM,
    [](const nPavo100::iPrimitiveSettings& settings) -> std::unique_ptr<tSupervisor> {
      return std::make_unique<tEEPROMSupervisor>(eepromOf(deviceOf(settings)));
    },
    [] {
      devices().defaultDevice = {};
      devices().own.clear();
    });

}  // namespace

tSimulatedEEPROM& simulatedEEPROM() { return devices().defaultDevice; }
tSimulatedEEPROM& simulatedEEPROM(const nTrell100::tGUID& device) {
  return device == kDefaultDevice ? devices().defaultDevice : devices().own[guidKey(device)];
}

}  // namespace gantuControl
