// The simulated TEDS supervisor over the one simulated TEDS memory of the process.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "simulatedSupervisor.h"

namespace gantuControl {

namespace {

constexpr const char* kFile = kSimulatedRuntimeFile;
using nWenda100::tStatus2;

class tTEDSSupervisor final : public tSupervisor {
  static void put64(tBlocks& b, std::uint64_t value) {
    if (std::uint8_t* room = b.outBytes(0, 8)) std::memcpy(room, &value, 8);
  }
  void handle(std::uint32_t code, tBlocks& b) override {
    tSimulatedTEDS& t = simulatedTEDS();
    if (code < kTEDSControlRead || code > kTEDSControlReadWord) return simRaise(b.status, kUnknownControl, kFile);
    const std::uint32_t selector = b.inU32(0);
    if (b.status.isFatal()) return;
    switch (code) {
      case kTEDSControlRead: {
        const std::uint32_t count = b.inU32(4), offset = b.inU32(8);
        std::uint8_t* room = b.status.isNotFatal() ? b.outBytes(0, count) : nullptr;
        if (room == nullptr) return;
        const auto& memory = t.memory[selector];
        for (std::uint64_t i = 0; i < count; ++i)
          room[i] = offset + i < memory.size() ? memory[static_cast<std::size_t>(offset + i)] : 0;
        return;
      }
      case kTEDSControlWrite: {
        const std::uint32_t offset = b.inU32(4), count = b.inU32(8);
        const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(12, count) : nullptr;
        if (bytes == nullptr) return;
        auto& memory = t.memory[selector];
        if (memory.size() < std::uint64_t{offset} + count) memory.resize(std::size_t{offset} + count);
        std::copy_n(bytes, count, memory.begin() + offset);
        return;
      }
      case kTEDSControlReadFirst:
        return put64(b, t.first[selector]);
      case kTEDSControlReadSecond:
        return put64(b, t.second[selector]);
      case kTEDSControlWriteEight:
        if (const std::uint8_t* bytes = b.inBytes(4, 8)) std::memcpy(&t.first[selector], bytes, 8);
        return;
      case kTEDSControlReadWord:
        return b.outU32(0, t.words[selector]);
      default:
        return simRaise(b.status, kUnknownControl, kFile);
    }
  }
};

[[maybe_unused]] const bool kRegistered = registerSupervisor(
    "nHolvar100::tTEDSSupervisor", tSupervisorKind::kTEDS,
    [](const nPavo100::iPrimitiveSettings&) -> std::unique_ptr<tSupervisor> {
      return std::make_unique<tTEDSSupervisor>();
    },
    [] { simulatedTEDS() = {}; });

}  // namespace

tSimulatedTEDS& simulatedTEDS() {
  static auto* teds = new tSimulatedTEDS();
  return *teds;
}

}  // namespace gantuControl
