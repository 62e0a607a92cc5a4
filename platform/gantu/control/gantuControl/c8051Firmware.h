#pragma once
// A scripted C8051 firmware behind a primitive's control target: it logs every control, checks the framing of
// the ranked timebase list and answers it as scripted; and a runtime that yields it for one primitive ID.

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "nPavo100/primitiveSupervisor.h"

namespace gantuControl {

// Codes the firmware knows; the module has its own names for them.
inline constexpr std::uint32_t kFirmwareResolveTimebase = 0xC8051;
inline constexpr std::uint32_t kFirmwarePulseTicks = 0xC8052;
inline constexpr std::uint32_t kFirmwareAIIntervals = 0xC8065;

using tTimebaseTriple = std::array<std::uint8_t, 3>;

struct tFirmwareControl {
  std::uint32_t code = 0;
  std::vector<std::uint8_t> input;
  bool hadOutput = false;
};

class tC8051Firmware final : public nPavo100::iPrimitiveControlTarget {
 public:
  // The k-th triple of the list sent (0 by default; past the list, the last).
  void replyWithSent(std::size_t k) { _mode = {kSent, k, {}, {}}; }
  void replyWith(tTimebaseTriple triple) { _mode = {kFixed, 0, triple, {}}; }
  // Copied into the output block as far as it holds; the rest stays as given.
  void replyWithBytes(std::vector<std::uint8_t> bytes) { _mode = {kRaw, 0, {}, std::move(bytes)}; }
  // The status a code answers with (an error leaves the output untouched, a
  // warning still replies).
  void answerWith(std::uint32_t code, std::int32_t status) { _statuses[code] = status; }

  const std::vector<tFirmwareControl>& log() const noexcept { return _log; }
  std::size_t count(std::uint32_t code) const;
  // The triples of the last ranked list received; empty when none was framed.
  std::vector<tTimebaseTriple> lastList() const;
  // Framing errors seen on the ranked list (4 + 3N bytes).
  std::size_t framingErrors() const noexcept { return _framingErrors; }

  void control(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock& in,
               nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) override;

 private:
  enum tMode : std::uint8_t { kSent, kFixed, kRaw };
  struct tReply {
    tMode mode = kSent;
    std::size_t k = 0;
    tTimebaseTriple triple{};
    std::vector<std::uint8_t> bytes;
  };
  void replyToList(const nPavo100::tFixedSizeControlParameterBlock& in, nPavo100::tFixedSizeControlParameterBlock* out,
                   nWenda100::tStatus2& status);

  tReply _mode;
  std::map<std::uint32_t, std::int32_t> _statuses;
  std::vector<tFirmwareControl> _log;
  std::size_t _framingErrors = 0;
};

// Yields the firmware for the one primitive ID it serves, null for others.
class tFirmwareRuntime final : public nPavo100::iPrimitiveRuntime {
 public:
  tFirmwareRuntime(tC8051Firmware& firmware, std::uint32_t primitiveID) : _firmware(firmware), _id(primitiveID) {}
  nPavo100::iPrimitiveControlTarget* getControlTarget(std::uint32_t primitiveID, nWenda100::tStatus2& status) override;
  std::size_t requests() const noexcept { return _requests; }

 private:
  tC8051Firmware& _firmware;
  std::uint32_t _id;
  std::size_t _requests = 0;
};

}  // namespace gantuControl
