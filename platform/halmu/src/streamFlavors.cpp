// Stream-layer stand-in: stream flavors and the default continuous buffer size.
#include <new>

#include "arbo200Status.h"
#include "halmuControl/streams.h"
#include "nCaddo200/terminal.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nCaddo200::iStreamFlavor, "nCaddo200::iStreamFlavor");
TRELL_DEFINE_INTERFACE(nCaddo200::iBufferInputStreamFlavor, "nCaddo200::iBufferInputStreamFlavor");
TRELL_DEFINE_INTERFACE(nCaddo200::iTerminalProviderExpert, "nCaddo200::iTerminalProviderExpert");

namespace {

using nArbo200::nDetail::raise;

constexpr std::int32_t kOutOfMemory = -50352;

std::int64_t gLiveFlavors = 0;
bool gNextBufferFlavorCasts = true;

class tInputFlavor final : public nCaddo200::iStreamFlavor {
 public:
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{"nCaddo200::tInputStreamFlavor"};
    return id;
  }
  TRELL_CAST_CHAIN(tInputFlavor, nCaddo200::iStreamFlavor);
};

class tBufferInputFlavor final : public nCaddo200::iBufferInputStreamFlavor {
 public:
  explicit tBufferInputFlavor(bool casts) noexcept : _casts(casts) {}
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{"nCaddo200::tBufferInputStreamFlavor"};
    return id;
  }
  void* ___KeshDynamicCast(const nTrell100::tClassID& id) noexcept override {
    if (!_casts && &id == &nCaddo200::iBufferInputStreamFlavor::classID()) return nullptr;
    return nTrell100::castChain<tBufferInputFlavor, nCaddo200::iBufferInputStreamFlavor>(this, id);
  }
  using nTrell100::tObject::___KeshDynamicCast;

 private:
  bool _casts;
};

template <class T, class... Args>
nCaddo200::iStreamFlavor* make(nWenda100::tStatus2& status, Args... args) {
  if (status.isFatal()) return nullptr;
  auto* flavor = new (std::nothrow) T(args...);
  if (flavor == nullptr) {
    raise(status, kOutOfMemory, "halmu", "tStreamFlavorFactory", 1);
    return nullptr;
  }
  ++gLiveFlavors;
  return flavor;
}

}  // namespace

namespace nCaddo200 {

iStreamFlavor* tStreamFlavorFactory::createInputStreamFlavor(nWenda100::tStatus2& status) {
  return make<tInputFlavor>(status);
}

iStreamFlavor* tStreamFlavorFactory::createBufferInputStreamFlavor(nWenda100::tStatus2& status) {
  const bool casts = gNextBufferFlavorCasts;
  gNextBufferFlavorCasts = true;
  return make<tBufferInputFlavor>(status, casts);
}

void tStreamFlavorFactory::destroyStreamFlavor(iStreamFlavor* flavor) noexcept {
  if (flavor == nullptr) return;
  --gLiveFlavors;
  delete flavor;
}

std::uint64_t getDefaultContinuousBufferSize(double rate) noexcept {
  if (!(rate > 100.0)) return 1000;
  if (rate <= 10000.0) return 10000;
  if (rate <= 1000000.0) return 100000;
  return 1000000;
}

}  // namespace nCaddo200

namespace halmuControl {

void failNextBufferFlavorCast() noexcept { gNextBufferFlavorCasts = false; }
std::int64_t liveStreamFlavors() noexcept { return gLiveFlavors; }

}  // namespace halmuControl
