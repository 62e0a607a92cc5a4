#pragma once
// tControlOperation, a numbered control for one runtime primitive of a task, as experts hand it to the
// host through item adders.

#include <cstdint>

namespace nPavo100 {

// A numbered control for one runtime primitive of a task.
struct tControlOperation {
  std::uint32_t runtimePrimitiveID = 0xFFFFFFFFu;
  std::uint32_t operationCode = 0;

  friend bool operator==(const tControlOperation&, const tControlOperation&) noexcept = default;
};

}  // namespace nPavo100
