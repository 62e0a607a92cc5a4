#pragma once
// Simulated drivers for tests and the host program: makeDriverSimulation(script) gives a simulation whose
// drivers (and clones) share the script and the log of received controls.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nPavo100/driver.h"
#include "nTrell100/guid.h"

// A scriptable simulated driver. It answers driver control 11 with the
// product number and 19 with the simulated flag (in any order, as often as
// asked), answers other controls with scripted reply bytes (or nothing), and
// records every control it receives. Clones share the script and the log.
namespace gantuControl {

inline constexpr std::uint32_t kDriverControlGetProductNumber = 11;
inline constexpr std::uint32_t kDriverControlGetSimulated = 19;
// A control whose reply does not fit its out block.
inline constexpr std::int32_t kDriverReplyTooLarge = -52020;

struct tDriverScript {
  std::uint32_t productNumber = 0;
  std::int32_t simulated = 0;
  nTrell100::tGUID deviceGUID{0x12345678u, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  std::string hostName = "sim-host";
  std::map<std::uint32_t, std::int32_t> failingControls;       // code -> status it fails with
  std::map<std::uint32_t, std::vector<std::uint8_t>> replies;  // code -> bytes put in the out block
  std::int32_t failClone = 0;                                  // status a clone fails with (0: none)
};

struct tDriverControl {
  std::uint32_t code = 0;
  bool hadIn = false;
  std::vector<std::uint8_t> in;  // the in block's bytes
  bool hadOut = false;
  std::size_t outSize = 0;
};

class tDriverSimulation {
 public:
  tDriverScript script;  // read at every call, so a test may change it between calls

  // A new driver interface on this simulation; the caller owns it.
  nPavo100::iDriver* createDriver();
  const std::vector<tDriverControl>& controls() const { return _controls; }
  std::vector<std::uint32_t> controlCodes() const;
  void clearControls() { _controls.clear(); }
  std::int64_t liveDrivers() const { return _live; }

  // Used by the drivers.
  void record(tDriverControl control) { _controls.push_back(std::move(control)); }
  void driverMade() { ++_live; }
  void driverGone() { --_live; }

 private:
  friend std::shared_ptr<tDriverSimulation> makeDriverSimulation(tDriverScript script);
  std::weak_ptr<tDriverSimulation> _self;
  std::vector<tDriverControl> _controls;
  std::int64_t _live = 0;
};

std::shared_ptr<tDriverSimulation> makeDriverSimulation(tDriverScript script = {});
// The latest live simulation whose script names the device (what the
// driver proxy and the driver broker reach), or null.
std::shared_ptr<tDriverSimulation> findDriverSimulation(const nTrell100::tGUID& device);
// A driver proxy's call for a device without a simulation.
inline constexpr std::int32_t kUnknownDevice = -52021;

}  // namespace gantuControl
