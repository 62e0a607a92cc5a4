// Hardware configuration stand-in: open, revert, finalise, address resolve.
#include "nFerro100/hwConfiguration.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "ferrouControl/hwConfiguration.h"
#include "nFerro100/addressResolver.h"
#include "storage.h"

namespace {

struct tGUIDLess {
  bool operator()(const nTrell100::tGUID& a, const nTrell100::tGUID& b) const {
    return std::memcmp(&a, &b, sizeof a) < 0;
  }
};

struct tState {
  std::mutex mutex;
  ferrouControl::tConfigurationCounts counts;
  std::int32_t initializeFailure = 0;
  std::int32_t resolveFailure = 0;
  bool storageMissing = false;
  std::map<nTrell100::tGUID, std::uint32_t, tGUIDLess> addresses;
};

tState& state() {
  static auto* s = new tState();
  return *s;
}

// The line is the one of the failure in this source.
void fail(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line = __builtin_LINE()) {
  if (status.isNotFatal()) {
    status._allocateImplementationObject(code, "ferrou", "tMHWConfiguration", line, nullptr);
  }
}

constexpr std::int32_t kNullPointer = -50004;

}  // namespace

namespace nFerro100 {

tMHWConfiguration* tMHWConfiguration::initialize(IUnknown* services, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  if (services == nullptr) {
    fail(status, kNullPointer);
    return nullptr;
  }
  tMHWConfiguration* configuration = initialize(u"", 0, status);
  if (configuration != nullptr) {
    services->AddRef();
    configuration->_services = services;
  }
  return configuration;
}

tMHWConfiguration* tMHWConfiguration::initialize2(ItessaStorage* storage, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  if (storage == nullptr) {
    fail(status, kNullPointer);
    return nullptr;
  }
  return initialize(u"", 0, status);
}

tMHWConfiguration* tMHWConfiguration::initialize(const char16_t* hostName, std::uint32_t,
                                                 nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  std::lock_guard lock(state().mutex);
  if (state().initializeFailure != 0) {
    fail(status, state().initializeFailure);
    return nullptr;
  }
  auto* configuration = new (std::nothrow) tMHWConfiguration();
  if (configuration == nullptr) {
    fail(status, -50352);
    return nullptr;
  }
  try {
    configuration->_hostName = hostName != nullptr ? hostName : u"";
  } catch (...) {
    delete configuration;
    fail(status, -50352);
    return nullptr;
  }
  ++state().counts.initializations;
  ++state().counts.live;
  return configuration;
}

tMHWConfiguration* tMHWConfiguration::initialize(nWenda100::tStatus2& status) noexcept {
  return initialize(u"", 0, status);
}

void tMHWConfiguration::setChangeDetection(bool enabled, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return;
  std::lock_guard lock(state().mutex);
  ++state().counts.changeDetectionSwitches;
  _changeDetection = enabled;
}

void tMHWConfiguration::revertConfiguration(tMHWConfiguration* configuration, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return;
  if (configuration == nullptr) return fail(status, kNullPointer);
  std::lock_guard lock(state().mutex);
  ++state().counts.reverts;
}

void tMHWConfiguration::finalize(tMHWConfiguration* configuration, nWenda100::tStatus2&) noexcept {
  if (configuration == nullptr) return;
  if (configuration->_services != nullptr) configuration->_services->Release();
  delete configuration;
  std::lock_guard lock(state().mutex);
  ++state().counts.finalizations;
  --state().counts.live;
}

ItessaStorage* tMHWConfiguration::getStorage(nWenda100::tStatus2& status) const noexcept {
  if (status.isFatal()) return nullptr;
  std::lock_guard lock(state().mutex);
  return state().storageMissing ? nullptr : ferrouDetail::configurationStorage();
}

tAddressResolver::tAddressResolver(const tMHWConfiguration* configuration, const nTrell100::tGUID& device,
                                   nWenda100::tStatus2& status) noexcept
    : _configuration(configuration), _device(device) {
  std::lock_guard lock(state().mutex);
  ++state().counts.liveResolvers;
  if (configuration == nullptr) fail(status, kNullPointer);
}

tAddressResolver::~tAddressResolver() {
  std::lock_guard lock(state().mutex);
  --state().counts.liveResolvers;
}

std::uint32_t tAddressResolver::resolve(std::uint32_t timeoutMs, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return 0;
  if (_configuration == nullptr) {
    fail(status, kNullPointer);
    return 0;
  }
  std::lock_guard lock(state().mutex);
  ++state().counts.resolves;
  state().counts.lastResolveTimeout = timeoutMs;
  if (state().resolveFailure != 0) {
    fail(status, state().resolveFailure);
    return 0;
  }
  auto found = state().addresses.find(_device);
  if (found == state().addresses.end()) {
    fail(status, ferrouControl::kAddressNotFound);
    return 0;
  }
  return found->second;
}

}  // namespace nFerro100

namespace ferrouControl {
tConfigurationCounts configurationCounts() {
  std::lock_guard lock(state().mutex);
  return state().counts;
}
void failConfigurationInitialize(std::int32_t code) {
  std::lock_guard lock(state().mutex);
  state().initializeFailure = code;
}
void setResolvedAddress(const nTrell100::tGUID& device, std::uint32_t address) {
  std::lock_guard lock(state().mutex);
  state().addresses[device] = address;
}
void failResolve(std::int32_t code) {
  std::lock_guard lock(state().mutex);
  state().resolveFailure = code;
}
void setStorageMissing(bool missing) {
  std::lock_guard lock(state().mutex);
  state().storageMissing = missing;
}
void resetConfiguration() {
  std::lock_guard lock(state().mutex);
  const std::int64_t live = state().counts.live, liveResolvers = state().counts.liveResolvers;
  state().counts = {};
  state().counts.live = live;
  state().counts.liveResolvers = liveResolvers;
  state().initializeFailure = 0;
  state().resolveFailure = 0;
  state().storageMissing = false;
  state().addresses.clear();
}
}  // namespace ferrouControl
