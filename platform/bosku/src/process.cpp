/*
 * Answers with the real process ID unless a nonzero one has been fixed, which wins until 0 is
 * stored.
 */
#include <unistd.h>

#include <atomic>

#include "bosku/process.h"
#include "boskuControl/control.h"

namespace {
// 0: the real process ID.
std::atomic<std::uint64_t> gFixedProcessId{0};
}  // namespace

std::uint64_t tProcessUtility::getCurrentProcessId() noexcept {
  // Loaded once, so the test and the result use the same value.
  const std::uint64_t fixed = gFixedProcessId.load();
  return fixed != 0 ? fixed : static_cast<std::uint64_t>(::getpid());
}

namespace boskuControl {
void fixProcessId(std::uint64_t id) { gFixedProcessId.store(id); }
}  // namespace boskuControl
