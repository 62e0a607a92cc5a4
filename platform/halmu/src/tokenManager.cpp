// The token manager stand-in: one process-wide map, tokens counted up and
// never 0.
#include "nKalta100/tokenManager.h"

#include <map>

#include "halmuControl/tokenManager.h"

namespace {

struct tTokens {
  std::map<std::uint32_t, void*> live;
  std::uint32_t next = 1;
  std::int32_t failure = 0;
};
// Built on first use and not deleted, so the map is still there for calls made while other static
// objects are being destroyed.
tTokens& tokens() {
  static auto* t = new tTokens();
  return *t;
}

// True tells the caller to stop, with the status fatal on entry or the armed failure raised on it.
// That failure repeats on later calls until the code is set to 0 or the tokens are reset.
bool refuse(nWenda100::tStatus2& status) {
  if (status.isFatal()) return true;
  if (tokens().failure == 0) return false;
  status._allocateImplementationObject(tokens().failure, "halmu", "tTokenManager", __LINE__, nullptr);
  return true;
}

}  // namespace

namespace nKalta100 {

std::uint32_t tTokenManager::addPointer(void* pointer, nWenda100::tStatus2& status) {
  if (refuse(status)) return 0;
  // The search steps over 0, which the counter reaches when it wraps, and over tokens still in the
  // map.
  tTokens& t = tokens();
  while (t.next == 0 || t.live.count(t.next) != 0) ++t.next;
  const std::uint32_t token = t.next++;
  t.live[token] = pointer;
  return token;
}

void tTokenManager::deleteToken(std::uint32_t token, nWenda100::tStatus2& status) {
  if (refuse(status)) return;
  if (tokens().live.erase(token) == 0)
    status._allocateImplementationObject(kUnknownToken, "halmu", "tTokenManager", __LINE__, nullptr);
}

}  // namespace nKalta100

namespace halmuControl {

std::size_t liveTokens() { return tokens().live.size(); }
void failTokenOperations(std::int32_t code) { tokens().failure = code; }
void resetTokens() { tokens() = tTokens{}; }

}  // namespace halmuControl
