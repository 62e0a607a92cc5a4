#include "callLogWriter.h"

#include <mutex>

#include "gantuControl/callLog.h"

namespace gantuControl {

namespace {
struct tLog {
  std::mutex mutex;
  std::vector<std::string> entries;
};
tLog& log() {
  static auto* l = new tLog();
  return *l;
}
}  // namespace

void logCall(std::string entry) {
  std::lock_guard lock(log().mutex);
  try {
    log().entries.push_back(std::move(entry));
  } catch (...) {
  }
}

std::vector<std::string> callLog() {
  std::lock_guard lock(log().mutex);
  return log().entries;
}

void clearCallLog() {
  std::lock_guard lock(log().mutex);
  log().entries.clear();
}

}  // namespace gantuControl
