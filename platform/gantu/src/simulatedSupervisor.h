#pragma once
// What the simulated runtime shares with its supervisors (blocks of a control, started state, registration
// by class name). Each supervisor lives in a file of its own, so a new one is a new file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "gantuControl/simulatedRuntime.h"
#include "nPavo100/controlParameterBlock.h"
#include "nPavo100/primitiveSettings.h"
#include "nPavo100/status.h"
#include "nWenda100/status.h"
#include "simStatus.h"

namespace gantuControl {

inline constexpr char kSimulatedRuntimeFile[] = "tSimulatedRuntime";

// Reading and writing the blocks of a control.
struct tBlocks {
  const nPavo100::tFixedSizeControlParameterBlock* in;
  nPavo100::tFixedSizeControlParameterBlock* out;
  nWenda100::tStatus2& status;

  std::uint32_t inU32(std::size_t offset) {
    std::int32_t word = 0;
    const std::uint32_t value = in != nullptr ? in->readU32(offset, word) : 0;
    if (in == nullptr) word = nPavo100::kParameterBlockTooSmall;
    if (word < 0) simRaise(status, word, kSimulatedRuntimeFile);
    return value;
  }
  // Bytes [offset, offset + count) of the in block, or null.
  const std::uint8_t* inBytes(std::size_t offset, std::size_t count) {
    if (in == nullptr || offset > in->getSize() || in->getSize() - offset < count) {
      simRaise(status, nPavo100::kParameterBlockTooSmall, kSimulatedRuntimeFile);
      return nullptr;
    }
    return in->getBytes() + offset;
  }
  // Room for count bytes at offset of the out block, or null.
  std::uint8_t* outBytes(std::size_t offset, std::size_t count) {
    static std::uint8_t nothing;
    if (count == 0 && out != nullptr) return &nothing;  // an empty reply needs no room
    if (out == nullptr || out->getBytes() == nullptr || offset > out->getSize() || out->getSize() - offset < count) {
      simRaise(status, nPavo100::kParameterBlockTooSmall, kSimulatedRuntimeFile);
      return nullptr;
    }
    return out->getBytes() + offset;
  }
  void outU32(std::size_t offset, std::uint32_t value) {
    if (std::uint8_t* room = outBytes(offset, 4)) std::memcpy(room, &value, 4);
  }
};

class tSupervisor {
 public:
  virtual ~tSupervisor() = default;
  void control(std::uint32_t code, tBlocks& blocks) {
    if (code == kPrimitiveControlStart || code == kPrimitiveControlStop) {
      _started = code == kPrimitiveControlStart;
      runningChanged(_started);
      return;
    }
    if (!_started) {
      simRaise(blocks.status, kPrimitiveNotStarted, kSimulatedRuntimeFile);
      return;
    }
    handle(code, blocks);
  }
  // A change list's update of the primitive, when it is applied.
  virtual void update(const nPavo100::iPrimitiveSettings& settings) { (void)settings; }

 protected:
  virtual void handle(std::uint32_t code, tBlocks& blocks) = 0;
  virtual void runningChanged(bool running) { (void)running; }

 private:
  bool _started = false;
};

// make is given the primitive's settings (a supervisor may serve the device they name).
using tSupervisorFactory = std::unique_ptr<tSupervisor> (*)(const nPavo100::iPrimitiveSettings& settings);
using tSupervisorReset = void (*)();

// Hosts className from the start. reset, if given, brings the supervisor's
// simulated device back to blank in resetSimulatedRuntime.
bool registerSupervisor(const char* className, tSupervisorKind kind, tSupervisorFactory make,
                        tSupervisorReset reset = nullptr);

}  // namespace gantuControl
