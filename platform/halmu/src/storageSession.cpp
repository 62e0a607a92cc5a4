// Configuration storage sessions over seeded devices.
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "halmuControl/storage.h"
#include "nTepa100/storageSession.h"

namespace {

using halmuControl::tStoredDevice;

// Everything a test seeds or observes, apart from the live sessions. Devices are keyed by URL text
// plus the raw bytes of the GUID, scripted failures by attribute id.
struct tStorage {
  std::map<std::pair<std::u16string, std::string>, tStoredDevice> devices;
  std::map<std::uint32_t, std::int32_t> failures;
  std::vector<std::string> calls;
  std::int64_t locks = 0;
};

// Carries just the URL. The device is looked up afresh on each read, so one seeded after the
// session was opened is still found.
class tSession final : public nTepa100::iStorageSession {
 public:
  explicit tSession(std::u16string text) : url(std::move(text)) {}
  std::u16string url;
};

// Guards storage() and sessions(). The public functions take it before touching either; live and
// lookUp take no lock and rely on their caller holding it.
std::recursive_mutex gMutex;
tStorage& storage() {
  static tStorage s;
  return s;
}
std::set<tSession*>& sessions() {
  static std::set<tSession*> s;
  return s;
}

// Copies the GUID's bytes with an explicit length, so zero bytes inside it do not cut the key
// short.
std::string key(const nTrell100::tGUID& g) { return std::string(reinterpret_cast<const char*>(&g), sizeof g); }

// Replaces each UTF-16 unit outside ASCII by one question mark, so a surrogate pair becomes two.
std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The first error wins: a code is stored over success, and an error also replaces a warning, but
// an existing error stays. With 10 in status, -5 is stored; with -5 there, -7 is dropped. The
// default argument is evaluated at the call, so the status records the caller's line.
void fail(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line = __builtin_LINE()) {
  if (status.getCode() == 0 || (status.getCode() > 0 && code < 0))
    status._allocateImplementationObject(code, "halmu", "storageSession.cpp", line, nullptr);
}

// Looks the pointer up by address before anything reads through it, so a released or null session
// yields null here.
tSession* live(nTepa100::iStorageSession* session) {
  auto* s = static_cast<tSession*>(session);
  return sessions().count(s) != 0 ? s : nullptr;
}

// The stored device behind a read, or null with the failure raised.
const tStoredDevice* lookUp(nTepa100::iStorageSession* session, const nTrell100::tGUID& device, std::uint32_t id,
                            const std::string& call, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // The order matters to tests: the call is journaled, then the session is checked, then a
  // scripted failure, then the device. A dead session therefore leaves the scripted failure
  // pending, while an unknown device still uses it up.
  storage().calls.push_back(call);
  tSession* s = live(session);
  if (s == nullptr) {
    fail(status, halmuControl::kStorageNoSession);
    return nullptr;
  }
  if (auto f = storage().failures.find(id); f != storage().failures.end()) {
    // The code is copied out first because the erase invalidates f. Erasing makes the failure hit
    // one read; the next read of this id goes through.
    const std::int32_t code = f->second;
    storage().failures.erase(f);
    fail(status, code);
    return nullptr;
  }
  auto it = storage().devices.find({s->url, key(device)});
  if (it == storage().devices.end()) {
    fail(status, halmuControl::kStorageNoSuchValue);
    return nullptr;
  }
  // Points into the device map, so it may be used only while the caller still holds gMutex.
  return &it->second;
}

}  // namespace

namespace nTepa100 {

iStorageSession* tStorageSessionBuilderAndBroker::getSession(const tURL& url, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  std::lock_guard lock(gMutex);
  try {
    storage().calls.push_back("getSession " + narrow(url.getText()));
    bool known = false;
    // A URL counts as known once at least one device has been seeded under it.
    for (const auto& [k, device] : storage().devices) known = known || k.first == url.getText();
    if (!known) {
      fail(status, halmuControl::kStorageNotFound);
      return nullptr;
    }
    auto* session = new tSession(url.getText());
    sessions().insert(session);
    return session;
  } catch (...) {
    // The function is noexcept, so an exception leaving it would end the program; it becomes a
    // status instead.
    fail(status, -50352);
    return nullptr;
  }
}

// Does not look at the incoming status, so a session can be given back after an earlier failure.
void tStorageSessionBuilderAndBroker::releaseSession(iStorageSession* session, nWenda100::tStatus2& status) noexcept {
  std::lock_guard lock(gMutex);
  storage().calls.push_back("release");
  tSession* s = live(session);
  if (s == nullptr) {
    fail(status, halmuControl::kStorageNoSession);
    return;
  }
  sessions().erase(s);
  delete s;
}

tStorageSessionReaderWithLock::tStorageSessionReaderWithLock(iStorageSession* session,
                                                             nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return;
  std::lock_guard lock(gMutex);
  storage().calls.push_back("lock");
  if (live(session) == nullptr) {
    fail(status, halmuControl::kStorageNoSession);
    return;
  }
  // Set only once the session is found live. The destructor takes a null _session to mean that no
  // lock was counted and then journals nothing. The lock is a counter: gMutex itself is not held
  // between reads.
  _session = session;
  ++storage().locks;
}

tStorageSessionReaderWithLock::~tStorageSessionReaderWithLock() {
  if (_session == nullptr) return;
  std::lock_guard lock(gMutex);
  storage().calls.push_back("unlock");
  --storage().locks;
}

bool tStorageSessionReaderWithLock::isSimulated(const nTrell100::tGUID& device, nWenda100::tStatus2& status) noexcept {
  std::lock_guard lock(gMutex);
  // The simulated flag has an id of its own, so failStorageRead with that id makes this read fail.
  const tStoredDevice* d = lookUp(_session, device, halmuControl::kStorageSimulatedFlag, "isSimulated", status);
  return d != nullptr && d->simulated;
}

std::uint32_t tStorageSessionReaderWithLock::getAttributeU32(const nTrell100::tGUID& device, std::uint32_t attributeID,
                                                             nWenda100::tStatus2& status) noexcept {
  std::lock_guard lock(gMutex);
  const tStoredDevice* d = lookUp(_session, device, attributeID, "u32 " + std::to_string(attributeID), status);
  if (d == nullptr) return 0;
  auto it = d->u32.find(attributeID);
  // A missing attribute raises the same code as a missing device; the recorded line tells the two
  // apart.
  if (it == d->u32.end()) {
    fail(status, halmuControl::kStorageNoSuchValue);
    return 0;
  }
  return it->second;
}

void tStorageSessionReaderWithLock::getAttributeString(const nTrell100::tGUID& device, std::uint32_t attributeID,
                                                       std::u16string& out, nWenda100::tStatus2& status) noexcept {
  std::lock_guard lock(gMutex);
  const tStoredDevice* d = lookUp(_session, device, attributeID, "string " + std::to_string(attributeID), status);
  if (d == nullptr) return;
  auto it = d->strings.find(attributeID);
  if (it == d->strings.end()) {
    fail(status, halmuControl::kStorageNoSuchValue);
    return;
  }
  try {
    out = it->second;
  } catch (...) {
    fail(status, -50352);
  }
}

}  // namespace nTepa100

namespace halmuControl {

// Seeding the same URL and device again replaces the whole stored device.
void seedStorageDevice(const std::u16string& url, const nTrell100::tGUID& device, const tStoredDevice& stored) {
  std::lock_guard lock(gMutex);
  storage().devices[{url, key(device)}] = stored;
}
void failStorageRead(std::uint32_t attributeID, std::int32_t code) {
  std::lock_guard lock(gMutex);
  storage().failures[attributeID] = code;
}
std::vector<std::string> storageCalls() {
  std::lock_guard lock(gMutex);
  return storage().calls;
}
std::int64_t outstandingStorageSessions() {
  std::lock_guard lock(gMutex);
  return static_cast<std::int64_t>(sessions().size());
}
std::int64_t heldStorageLocks() {
  std::lock_guard lock(gMutex);
  return storage().locks;
}
// Deletes sessions that were not released, so pointers to them are dead afterwards. Destroy the
// readers first: one that outlives the reset still decrements the fresh lock counter and would
// leave it at -1.
void resetStorage() {
  std::lock_guard lock(gMutex);
  for (tSession* s : sessions()) delete s;
  sessions().clear();
  storage() = tStorage{};
}

}  // namespace halmuControl
