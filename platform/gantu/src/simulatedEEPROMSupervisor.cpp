// The simulated EEPROM supervisor over the one simulated EEPROM of the process.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "simulatedSupervisor.h"

namespace gantuControl {

namespace {

constexpr const char* kFile = kSimulatedRuntimeFile;
using nWenda100::tStatus2;

class tEEPROMSupervisor final : public tSupervisor {
  enum class tSession { kNone, kRead, kWrite };
  struct tPending {
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
  };

  bool inRange(std::uint64_t address, std::uint64_t count, tStatus2& status) {
    if (address + count <= simulatedEEPROM().image.size()) return true;
    simRaise(status, kAddressOutOfRange, kFile, 132);
    return false;
  }
  bool session(tStatus2& status, bool write) {
    if (_session == tSession::kWrite || (!write && _session == tSession::kRead)) return true;
    simRaise(status, kNoSession, kFile, 137);
    return false;
  }
  void readImage(tBlocks& b, std::uint32_t address, std::uint32_t count, std::size_t outOffset) {
    if (!session(b.status, false) || !inRange(address, count, b.status)) return;
    if (std::uint8_t* room = b.outBytes(outOffset, count))
      std::copy_n(simulatedEEPROM().image.begin() + address, count, room);
  }

  void handle(std::uint32_t code, tBlocks& b) override {
    tSimulatedEEPROM& e = simulatedEEPROM();
    switch (code) {
      case 255: {
        const std::uint32_t area = b.inU32(0);
        if (b.status.isFatal()) return;
        if (area != 14693 && area != 14694) return simRaise(b.status, kBadArea, kFile, 153);
        e.selectedArea = area;
        return;
      }
      case 256:
        return b.outU32(0, e.selectedArea);
      case 261:
        _session = tSession::kRead;
        return;
      case 262:
        _session = tSession::kWrite;
        return;
      case 263:
        _session = tSession::kNone;
        _pending.clear();  // buffered writes without a commit are dropped
        return;
      case 264:
      case 265: {
        const std::uint32_t address = b.inU32(0), width = b.inU32(4);
        const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(8, width) : nullptr;
        if (bytes == nullptr || !session(b.status, true) || !inRange(address, width, b.status)) return;
        if (code == 264)
          std::copy_n(bytes, width, e.image.begin() + address);
        else
          _pending.push_back({address, std::vector<std::uint8_t>(bytes, bytes + width)});
        return;
      }
      case 266: {
        const std::uint32_t address = b.inU32(0), width = b.inU32(4);
        if (b.status.isNotFatal()) readImage(b, address, width, 0);
        return;
      }
      case 267: {
        const std::uint32_t address = b.inU32(0), count = b.inU32(4);
        if (b.status.isNotFatal()) readImage(b, address, count, 0);
        return;
      }
      case 268: {
        const std::uint32_t address = b.inU32(0), count = b.inU32(8);
        if (b.status.isNotFatal()) readImage(b, address, count, 0);
        return;
      }
      case 269:
        if (!session(b.status, true)) return;
        for (const auto& p : _pending) std::copy(p.bytes.begin(), p.bytes.end(), e.image.begin() + p.address);
        _pending.clear();
        ++e.commits;
        return;
      case 270:
      case 271:
        return;
      case 281:
      case 282: {
        const std::size_t at = code == 281 ? 4 : 0;
        const std::uint32_t field = code == 281 ? b.inU32(0) : kStringWithoutField;
        const std::uint32_t count = b.inU32(at);
        const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(at + 4, count) : nullptr;
        if (bytes != nullptr) e.strings[field].assign(bytes, bytes + count);
        return;
      }
      case 283:
      case 284: {
        const std::uint32_t field = b.inU32(0), count = b.inU32(4);
        std::uint8_t* room = b.status.isNotFatal() ? b.outBytes(0, count) : nullptr;
        if (room == nullptr) return;
        std::fill_n(room, count, 0);
        if (auto s = e.strings.find(field); s != e.strings.end())
          std::copy_n(s->second.begin(), std::min<std::size_t>(count, s->second.size()), room);
        return;
      }
      case 286:
        return b.outU32(0, e.reportedSize.value_or(static_cast<std::uint32_t>(e.image.size())));
      case 287: {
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
        return simRaise(b.status, kUnknownControl, kFile, 229);
    }
  }

  tSession _session = tSession::kNone;
  std::vector<tPending> _pending;
};

[[maybe_unused]] const bool kRegistered = registerSupervisor(
    "nHolvar100::tEmbeddedEEPROMSupervisor", tSupervisorKind::kEEPROM,
    []() -> std::unique_ptr<tSupervisor> { return std::make_unique<tEEPROMSupervisor>(); },
    [] { simulatedEEPROM() = {}; });

}  // namespace

tSimulatedEEPROM& simulatedEEPROM() {
  static auto* eeprom = new tSimulatedEEPROM();
  return *eeprom;
}

}  // namespace gantuControl
