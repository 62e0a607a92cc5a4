#pragma once
// nTosk110::tCalibrationContext: an ordered map from attribute ID to a typed value naming a
// calibration item; platform-allocated, copyable.
#include <cstddef>
#include <cstdint>

#include "nWenda100/status.h"

namespace nTosk110 {

enum class tCalibrationContextKind : std::uint8_t { kF64, kF32, kI32, kU32, kWideString };

// Names a calibration item: an ordered map from attribute ID to a typed
// value. Entries live in platform memory; a failed allocation leaves the
// context as it was (or, for a copy, empty and failed) and reports -50352.
class tCalibrationContext {
 public:
  static constexpr std::int32_t kMissingKey = -50150;
  static constexpr std::int32_t kWrongKind = -89000;
  static constexpr std::int32_t kOutOfMemory = -50352;

  tCalibrationContext() noexcept = default;
  ~tCalibrationContext();
  tCalibrationContext(const tCalibrationContext& other) noexcept;
  tCalibrationContext& operator=(const tCalibrationContext& other) noexcept;

  // Each replaces an entry of the same ID, whatever its kind.
  void setF64(std::uint32_t id, double value, nWenda100::tStatus2& status) noexcept;
  void setF32(std::uint32_t id, float value, nWenda100::tStatus2& status) noexcept;
  void setI32(std::uint32_t id, std::int32_t value, nWenda100::tStatus2& status) noexcept;
  void setU32(std::uint32_t id, std::uint32_t value, nWenda100::tStatus2& status) noexcept;
  void setWideString(std::uint32_t id, const char16_t* text, nWenda100::tStatus2& status) noexcept;
  void remove(std::uint32_t id) noexcept;

  bool contains(std::uint32_t id) const noexcept;
  std::size_t size() const noexcept { return _count; }
  bool allocationFailed() const noexcept { return _failed; }

  // A missing key gives -50150, another kind -89000; integer reads take
  // either signedness as the same 32 bits.
  double getF64(std::uint32_t id, nWenda100::tStatus2& status) const noexcept;
  float getF32(std::uint32_t id, nWenda100::tStatus2& status) const noexcept;
  std::int32_t getI32(std::uint32_t id, nWenda100::tStatus2& status) const noexcept;
  std::uint32_t getU32(std::uint32_t id, nWenda100::tStatus2& status) const noexcept;
  // The context's own text (NUL-terminated), or null.
  const char16_t* getWideString(std::uint32_t id, nWenda100::tStatus2& status) const noexcept;

 private:
  struct tEntry {
    std::uint32_t id;
    tCalibrationContextKind kind;
    double f64;
    float f32;
    std::uint32_t bits;
    char16_t* text;
  };
  const tEntry* find(std::uint32_t id, tCalibrationContextKind kind, bool integer, nWenda100::tStatus2& status) const;
  tEntry* slot(std::uint32_t id, nWenda100::tStatus2& status) noexcept;
  void release() noexcept;

  tEntry* _entries = nullptr;
  std::size_t _count = 0;
  std::size_t _capacity = 0;
  bool _failed = false;
};

}  // namespace nTosk110
