// Routing library stand-in: terminal names over the configuration's simulated devices.
#include "nRilo220/terminalUtilities.h"

#include <atomic>

#include "ferrouControl/deviceConfiguration.h"
#include "rilo2uControl/terminalUtilities.h"
#include "rilo2uStatus.h"

namespace {

using nRilo220::tString;
std::atomic<std::int64_t> gLive{0};
std::atomic<bool> gRefuseNext{false};

bool toNarrow(std::u16string_view wide, std::string& narrow) {
  narrow.clear();
  for (char16_t unit : wide) {
    if (unit == 0 || unit > 0x7F) return false;
    narrow.push_back(static_cast<char>(unit));
  }
  return true;
}

class tTerminalUtilities final : public nRilo220::iTerminalUtilities {
 public:
  void composeTerminalName(const nTrell100::tGUID& device, const std::string& localName, tString& fullName,
                           nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    ferrouControl::tSimulatedDevice simulated;
    if (!ferrouControl::findSimulatedDevice(device, simulated))
      return nRilo2u::raise(status, rilo2uControl::kUnknownDevice, "tTerminalUtilities", __LINE__);
    std::u16string full(u"/");
    full.append(simulated.name).append(u"/");
    for (char c : localName) full.push_back(static_cast<unsigned char>(c));
    // The library reports what it could not allocate.
    if (!fullName.assign(full)) nRilo2u::raise(status, -50352, "tTerminalUtilities", __LINE__);
  }

  void getFullyQualifiedName(const tString& terminal, const nTrell100::tGUID& defaultDevice, tString& fullName,
                             nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    if (terminal.empty()) {
      fullName.clear();
      return;
    }
    nTrell100::tGUID device;
    std::string local;
    parseTerminalNameOnDevice(terminal, defaultDevice, device, local, status);
    composeTerminalName(device, local, fullName, status);
  }

  void parseTerminalNameOnDevice(const tString& name, const nTrell100::tGUID& defaultDevice, nTrell100::tGUID& device,
                                 std::string& localName, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    if (!name.empty() && name[0] == u'/') return parseTerminalName(name, device, localName, status);
    std::string local;
    ferrouControl::tSimulatedDevice simulated;
    if (name.empty() || !toNarrow(name.view(), local))
      return nRilo2u::raise(status, rilo2uControl::kBadTerminalName, "tTerminalUtilities", __LINE__);
    if (!ferrouControl::findSimulatedDevice(defaultDevice, simulated))
      return nRilo2u::raise(status, rilo2uControl::kUnknownDevice, "tTerminalUtilities", __LINE__);
    device = defaultDevice;
    localName = local;
  }

  void parseTerminalName(const tString& fullName, nTrell100::tGUID& device, std::string& localName,
                         nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    std::u16string_view name = fullName.view();
    if (name.empty() || name[0] != u'/')
      return nRilo2u::raise(status, rilo2uControl::kNotAFullName, "tTerminalUtilities", __LINE__);
    std::size_t slash = name.find(u'/', 1);
    std::string local;
    if (slash == std::u16string_view::npos || slash + 1 == name.size() || !toNarrow(name.substr(slash + 1), local))
      return nRilo2u::raise(status, rilo2uControl::kBadTerminalName, "tTerminalUtilities", __LINE__);
    ferrouControl::tSimulatedDevice simulated;
    if (!ferrouControl::findSimulatedDevice(name.substr(1, slash - 1), simulated))
      return nRilo2u::raise(status, rilo2uControl::kUnknownDevice, "tTerminalUtilities", __LINE__);
    device = simulated.guid;
    localName = local;
  }

  std::uint32_t isSameTerminal(const tString& a, const tString& b, const nTrell100::tGUID& defaultDevice,
                               nWenda100::tStatus2& status) override {
    if (status.isFatal() || a.empty() || b.empty()) return 0;
    tString fullA, fullB;
    getFullyQualifiedName(a, defaultDevice, fullA, status);
    getFullyQualifiedName(b, defaultDevice, fullB, status);
    return status.isNotFatal() && fullA == fullB ? 1 : 0;
  }
};

}  // namespace

namespace nRilo220 {

iTerminalUtilities* tTerminalUtilitiesFactory::create(std::uint32_t, const tString&, nWenda100::tStatus2& status) {
  if (status.isFatal() || gRefuseNext.exchange(false)) return nullptr;
  ++gLive;
  return new tTerminalUtilities();
}

void tTerminalUtilitiesFactory::destroy(iTerminalUtilities* utilities) noexcept {
  if (utilities == nullptr) return;
  --gLive;
  delete utilities;
}

}  // namespace nRilo220

namespace rilo2uControl {

std::int64_t liveTerminalUtilities() noexcept { return gLive.load(); }
void refuseNextTerminalUtilities() noexcept { gRefuseNext = true; }

}  // namespace rilo2uControl
