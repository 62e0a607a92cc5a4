/*
 * Answers the check facility's calls by recording them and returning a preset answer. evalCheck,
 * notificationAction and continuationAction go through record into one list, which checkCalls
 * copies out and clearCheckCalls empties. A mutex guards the list, while the answer is a separate
 * atomic that needs no lock.
 */
#include "nWenda100/check.h"

#include <atomic>
#include <mutex>

#include "wendauControl/control.h"

namespace {
std::mutex gMutex;
std::atomic<bool> gEvalAnswer{true};
// Callers must hold gMutex for as long as they use the returned reference.
std::vector<wendauControl::tCheckCall>& calls() {
  static std::vector<wendauControl::tCheckCall> c;
  return c;
}
// Constructing a std::string from a null pointer is undefined, so null becomes empty text here.
std::string orEmpty(const char* s) { return s != nullptr ? s : ""; }
// Copies the texts, so the caller's pointers need not outlive the call. Only notifications carry a
// condition; the other two actions pass null and record it as empty.
void record(const char* action, const char* kind, const char* component, std::uint32_t version, std::uint32_t line,
            const char* file, const char* condition) {
  std::lock_guard lock(gMutex);
  calls().push_back({action, orEmpty(kind), orEmpty(component), version, line, orEmpty(file), orEmpty(condition)});
}
}  // namespace

namespace nWenda100 {
bool evalCheck(const char* kind, const char* component, std::uint32_t version, std::uint32_t line,
               const char* file) noexcept {
  record("eval", kind, component, version, line, file, nullptr);
  // Read after recording, so a call answered with false is listed too.
  return gEvalAnswer;
}
void notificationAction(const char* kind, const char* component, std::uint32_t version, std::uint32_t line,
                        const char* file, const char* condition) noexcept {
  record("notify", kind, component, version, line, file, condition);
}
void continuationAction(const char* kind, const char* component, std::uint32_t version, std::uint32_t line,
                        const char* file) noexcept {
  record("continue", kind, component, version, line, file, nullptr);
}
}  // namespace nWenda100

namespace wendauControl {
void setEvalCheckAnswer(bool answer) { gEvalAnswer = answer; }
std::vector<tCheckCall> checkCalls() {
  std::lock_guard lock(gMutex);
  // The returned copy is made before the lock is released, so later calls do not alter it.
  return calls();
}
}  // namespace wendauControl

namespace wendauDetail {
void clearCheckCalls() {
  std::lock_guard lock(gMutex);
  calls().clear();
}
}  // namespace wendauDetail
