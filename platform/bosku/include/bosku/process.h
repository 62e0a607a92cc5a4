#pragma once
// tProcessUtility, the platform's view of the calling process: its process ID, as the settings records
// that name their owner process store it.
#include <cstdint>

class tProcessUtility {
 public:
  static std::uint64_t getCurrentProcessId() noexcept;
};
