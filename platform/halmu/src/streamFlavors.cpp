// Stream-layer stand-in: stream flavors of every kind and the default
// continuous buffer size.
#include <atomic>
#include <new>

#include "arbo200Status.h"
#include "halmuControl/streams.h"
#include "nCaddo200/streamFlavor.h"
#include "nCaddo200/terminal.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nCaddo200::iStreamFlavor, "nCaddo200::iStreamFlavor");
TRELL_DEFINE_INTERFACE(nCaddo200::iBufferInputStreamFlavor, "nCaddo200::iBufferInputStreamFlavor");

namespace nCaddo200 {

namespace {

// Counts both flavor classes through their constructors and destructors, so a test can check that
// none is left over.
std::atomic<int> gLiveFlavors{0};
std::atomic<int> gFlavorFailures{0};
std::atomic<bool> gNextBufferInputCasts{true};

class tFlavor final : public iStreamFlavor {
 public:
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{"nCaddo200::tStreamFlavor"};
    return id;
  }
  TRELL_CAST_CHAIN(tFlavor, iStreamFlavor);
  explicit tFlavor(tStreamFlavorKind k) noexcept : _kind(k) { ++gLiveFlavors; }
  ~tFlavor() override { --gLiveFlavors; }
  tStreamFlavorKind kind() const noexcept override { return _kind; }

 private:
  tStreamFlavorKind _kind;
};

// A test can make one refuse its own cast, as a mismatched library would.
class tBufferInputFlavor final : public iBufferInputStreamFlavor {
 public:
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{"nCaddo200::tBufferInputStreamFlavor"};
    return id;
  }
  explicit tBufferInputFlavor(bool casts) noexcept : _casts(casts) { ++gLiveFlavors; }
  ~tBufferInputFlavor() override { --gLiveFlavors; }
  tStreamFlavorKind kind() const noexcept override { return tStreamFlavorKind::kBufferInput; }
  void* ___KeshDynamicCast(const nTrell100::tClassID& id) noexcept override {
    // Refuses just the buffer-input interface; other ids still go through the normal chain. The
    // object stays alive and must be destroyed as usual.
    if (!_casts && &id == &iBufferInputStreamFlavor::classID()) return nullptr;
    return nTrell100::castChain<tBufferInputFlavor, iBufferInputStreamFlavor>(this, id);
  }
  using nTrell100::tObject::___KeshDynamicCast;

 private:
  bool _casts;
};

template <class T, class... Args>
iStreamFlavor* makeFlavor(nWenda100::tStatus2& status, Args... args) {
  if (status.isFatal()) return nullptr;
  // Takes one scripted failure even when several threads create flavors. A lost exchange reloads
  // pending and tries again, and pending stays above zero exactly when this call took a failure.
  // With a count of 2, the first call moves it to 1 and fails, the second moves it to 0 and fails,
  // and the third allocates.
  int pending = gFlavorFailures.load();
  while (pending > 0 && !gFlavorFailures.compare_exchange_weak(pending, pending - 1)) {
  }
  // A scripted failure and a real allocation failure both end in a null flavor, so callers see the
  // same -50352.
  iStreamFlavor* flavor = pending > 0 ? nullptr : new (std::nothrow) T(args...);
  if (flavor == nullptr) nArbo200::nDetail::raise(status, -50352, "halmu", "tStreamFlavorFactory", 1);
  return flavor;
}

}  // namespace

iStreamFlavor* tStreamFlavorFactory::createInputStreamFlavor(nWenda100::tStatus2& status) {
  return makeFlavor<tFlavor>(status, tStreamFlavorKind::kInput);
}
iStreamFlavor* tStreamFlavorFactory::createOutputStreamFlavor(nWenda100::tStatus2& status) {
  return makeFlavor<tFlavor>(status, tStreamFlavorKind::kOutput);
}
iStreamFlavor* tStreamFlavorFactory::createBufferOutputStreamFlavor(nWenda100::tStatus2& status) {
  return makeFlavor<tFlavor>(status, tStreamFlavorKind::kBufferOutput);
}
iStreamFlavor* tStreamFlavorFactory::createBufferInputStreamFlavor(nWenda100::tStatus2& status) {
  // Checked before the exchange so that a call that has already failed does not use up the
  // scripted refusal. The exchange reads the flag and sets it back to true in one step. It runs
  // before makeFlavor, so a scripted creation failure does consume the refusal.
  if (status.isFatal()) return nullptr;
  return makeFlavor<tBufferInputFlavor>(status, gNextBufferInputCasts.exchange(true));
}
// Deletes whatever the status says, so cleanup works after a failure; a null flavor is a no-op.
void tStreamFlavorFactory::destroyStreamFlavor(iStreamFlavor* flavor, nWenda100::tStatus2&) { delete flavor; }

std::uint64_t getDefaultContinuousBufferSize(double rate) noexcept {
  // Written as a negation so that NaN lands here as well. The upper bounds are inclusive: a rate
  // of 100 gives 1000, 100.5 and 10000 give 10000, 10001 gives 100000, and 2000000 gives 1000000.
  if (!(rate > 100.0)) return 1000;
  if (rate <= 10000.0) return 10000;
  if (rate <= 1000000.0) return 100000;
  return 1000000;
}

}  // namespace nCaddo200

namespace halmuControl {

int liveStreamFlavors() noexcept { return nCaddo200::gLiveFlavors.load(); }
// Sets the count and does not add to it, so 0 cancels failures still pending.
void failStreamFlavors(int count) noexcept { nCaddo200::gFlavorFailures.store(count); }
void failNextBufferFlavorCast() noexcept { nCaddo200::gNextBufferInputCasts.store(false); }

}  // namespace halmuControl
