/*
 * Inflates a device family's topography for its first user and frees it after its last. Instances
 * hold just a reference to their class's static state and an index into kTopographyData, so
 * acquire and release on different instances move one common count. The count changes under the
 * class's lock, while getTopography reads the pointer without it. The lock is opened during static
 * initialisation and closed at unload.
 */
#include "experts/routes/topography.h"

#include <new>

#include "experts/routes/topographyData.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

// A failed lock open is reported on every call; nothing follows an error.
bool mergeOpenStatus(const tTopographyShared& shared, nWenda100::tStatus2& status) {
  if (nHolvar100::mayReplace(status.getCode(), shared.openStatus)) nHolvar100::storeStatus(status, shared.openStatus);
  return status.isNotFatal();
}

}  // namespace

// Takes no lock; the acquire load pairs with the release store, so a reader that sees the pointer
// also sees the finished topography. The pointer is good only while the caller has an acquire
// outstanding.
const nRilo210::tTopographyInformation* tTopographyBase::getTopography() const {
  return _shared.topography.load(std::memory_order_acquire);
}

void tTopographyBase::acquire(nWenda100::tStatus2& status) {
  if (!mergeOpenStatus(_shared, status)) return;
  _shared.lock->acquire(kWaitForever, &status.statusWord());
  if (status.isFatal()) return;
  // Two acquires and two releases take the count through 1, 2, 1, 0: the data is inflated at the
  // first step and freed at the last.
  if (++_shared.count == 1) {
    const tTopographyData& data = kTopographyData[_dataIndex];
    // The context passed here goes to the cleanup call as well, so it has to stay in the shared
    // state in between.
    _shared.topography.store(
        nRilo230::tDecompressor::decompressTopography(tSSVersion(kTopographyVersion), data.decompressedSize, data.data,
                                                      data.dataSize, data.words, data.wordCount, data.terminalSetNames,
                                                      _shared.context, status.statusWord()),
        std::memory_order_release);
  }
  _shared.lock->release(nullptr);
}

void tTopographyBase::release(nWenda100::tStatus2& status) {
  if (!mergeOpenStatus(_shared, status)) return;
  _shared.lock->acquire(kWaitForever, &status.statusWord());
  if (status.isFatal()) return;
  // An unpaired release changes nothing.
  if (_shared.count > 0 && --_shared.count == 0) {
    // Relaxed is enough because the lock held here also covers the store made in acquire.
    const nRilo210::tTopographyInformation* topography = _shared.topography.load(std::memory_order_relaxed);
    nRilo230::tDecompressor::cleanupTopographyDecompression(topography, _shared.context, status.statusWord());
    _shared.topography.store(nullptr, std::memory_order_release);
  }
  _shared.lock->release(nullptr);
}

void tTopographyBase::open(tTopographyShared& shared) noexcept {
  std::int32_t status = 0;
  shared.lock = syncOpen(iSync::tParam{1, 0, 0, nullptr, nullptr}, &status);
  shared.openStatus = status;
}

void tTopographyBase::close(tTopographyShared& shared) noexcept {
  // A failed open left no lock to close.
  if (shared.openStatus >= 0) syncClose(shared.lock, nullptr);
  // Users that never released leave a count behind; their topography is freed here, without the
  // lock, so nothing may still be using it.
  if (shared.count != 0) {
    std::int32_t discarded = 0;
    const nRilo210::tTopographyInformation* topography = shared.topography.load();
    nRilo230::tDecompressor::cleanupTopographyDecompression(topography, shared.context, discarded);
    shared.topography.store(nullptr);
  }
}

}  // namespace nHoldex100

namespace {

// Shared state of one class, with its lock open from load to unload.
struct tTopographyLifetime {
  nHoldex100::tTopographyShared shared;
  tTopographyLifetime() noexcept { nHoldex100::tTopographyBase::open(shared); }
  ~tTopographyLifetime() { nHoldex100::tTopographyBase::close(shared); }
};

}  // namespace

// A clone is a fresh instance on the same shared state. It brings no acquire of its own, so its
// user has to call acquire.
#define HOLVARU_DEFINE_TOPOGRAPHY(ns, index)                                                       \
  namespace {                                                                                      \
  tTopographyLifetime g_##ns;                                                                      \
  }                                                                                                \
  ns::tTopography::tTopography() noexcept : ::nHoldex100::tTopographyBase(g_##ns.shared, index) {} \
  ::nTrell100::iCloneable* ns::tTopography::clone(std::int32_t& status) const {                    \
    if (status < 0) return nullptr;                                                                \
    auto* copy = new (std::nothrow) tTopography();                                                 \
    if (copy == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);                \
    return copy;                                                                                   \
  }                                                                                                \
  HOLVARU_DEFINE_BROKER_CLASS(ns::tTopography, #ns "::tTopography")

// Each index must match the family's place in kTopographyData.
HOLVARU_DEFINE_TOPOGRAPHY(nembeddedL50x, 0);
HOLVARU_DEFINE_TOPOGRAPHY(nnetworkEmbedded, 1);
HOLVARU_DEFINE_TOPOGRAPHY(nNoSYNBEmbedded, 2);
HOLVARU_DEFINE_TOPOGRAPHY(nQLK_Embedded, 3);
