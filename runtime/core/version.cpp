#include "runtime/core/version.h"

#include "nWenda100/check.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

tSSVersion getCurrentVersion() { return tSSVersion(kCurrentVersion); }
tSSVersion getOldestCompatibleVersion() { return tSSVersion(kOldestCompatibleVersion); }

void compareVersion(const tSSVersion& newestWanted, const tSSVersion& oldestWanted, std::int32_t& status,
                    const char* componentName) {
  if (status < 0) return;
  std::int32_t result = kSuccess;
  if (newestWanted.getPacked() < oldestWanted.getPacked()) {
    result = kVersionRangeReversed;
  } else if (newestWanted.getPacked() < kOldestCompatibleVersion) {
    result = kVersionTooOld;
  } else if (oldestWanted.getPacked() > kCurrentVersion) {
    result = kVersionTooNew;
  }
  storeStatus(status, result);
  if (status >= 0) return;

  constexpr char kFile[] = "version";
  const std::uint32_t line = componentName != nullptr ? 119 : 107;
  char oldest[32], newest[32], compatible[32], current[32];
  oldestWanted.toString(oldest, sizeof oldest);
  newestWanted.toString(newest, sizeof newest);
  getOldestCompatibleVersion().toString(compatible, sizeof compatible);
  getCurrentVersion().toString(current, sizeof current);
  if (!nWenda100::evalCheck("warning", kComponentName, 0, line, kFile)) return;
  nWenda100::notificationAction("warning", kComponentName, 0, line, kFile, "CHECK(zurStatusIsNonfatal(status))");
  nWenda100::continuationAction("warning", kComponentName, 0, line, kFile);
  auto& trace = nWenda100::tTrace::getInstance().putPrefix(kComponentName, kFile, line, 105);
  if (componentName != nullptr) {
    trace.putf(
        "version check failed with status = %d. Component '%s' desires the range %s - %s however the "
        "installed range is %s - %s",
        status, componentName, oldest, newest, compatible, current);
  } else {
    trace.putf(
        "version check failed with status = %d. The calling component desires the range %s - %s however "
        "the installed range is %s - %s",
        status, oldest, newest, compatible, current);
  }
  trace.endl();
}

}  // namespace nHolvar100
