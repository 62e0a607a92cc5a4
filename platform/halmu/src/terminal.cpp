/*
 * Makes and destroys stream flavors in blocks from the bosku allocator, and implements the setters
 * of a terminal. The two create calls share one helper, which counts successes by direction and
 * can be armed to fail a chosen creation. The halmuControl functions at the end read, reset and
 * arm the same file-wide counters, so a test arms first, then creates, then reads the counts. The
 * terminal setters leave their field unchanged when the status passed in is already fatal.
 */
#include "nCaddo200/terminal.h"

#include <new>

#include "arbo200Status.h"
#include "bosku/allocator.h"
#include "halmuControl/streamFlavors.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nCaddo200::iTerminalProviderExpert, "nCaddo200::iTerminalProviderExpert");
TRELL_DEFINE_INTERFACE(nCaddo200::iOutputProviderExpert, "nCaddo200::iOutputProviderExpert");

namespace {

constexpr std::int32_t kOutOfMemory = -50352;

halmuControl::tStreamFlavorCounts gCounts;
std::uint32_t gFailIn = 0;
std::int32_t gFailCode = 0;

nCaddo200::tStreamFlavor* createFlavor(std::uint32_t direction, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Counts down once per creation: armed with 2, the first call takes it to 1 and passes, the
  // second takes it to 0 and fails. At 0 the check is off, so one arming gives one failure. A call
  // with a fatal status returns earlier and uses up no count.
  if (gFailIn != 0 && --gFailIn == 0) {
    nArbo200::nDetail::raise(status, gFailCode, "halmu", "tStreamFlavorFactory", __LINE__);
    return nullptr;
  }
  void* block = bskAllocate(sizeof(nCaddo200::tStreamFlavor));
  if (block == nullptr) {
    nArbo200::nDetail::raise(status, kOutOfMemory, "halmu", "tStreamFlavorFactory", __LINE__);
    return nullptr;
  }
  (direction == nCaddo200::kInputFlavor ? gCounts.inputCreated : gCounts.outputCreated) += 1;
  return new (block) nCaddo200::tStreamFlavor(direction);
}

}  // namespace

namespace nCaddo200 {

tStreamFlavor* tStreamFlavorFactory::createInputStreamFlavor(nWenda100::tStatus2& status) {
  return createFlavor(kInputFlavor, status);
}
tStreamFlavor* tStreamFlavorFactory::createOutputStreamFlavor(nWenda100::tStatus2& status) {
  return createFlavor(kOutputFlavor, status);
}
void tStreamFlavorFactory::destroyStreamFlavor(tStreamFlavor* flavor, nWenda100::tStatus2&) {
  if (flavor == nullptr) return;
  ++gCounts.destroyed;
  flavor->~tStreamFlavor();
  // The block came from bskAllocate with placement new, so it is destroyed by hand and returned to
  // the same allocator instead of being deleted.
  bskFree(flavor);
}

void tTerminal::setPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) noexcept {
  if (status.isNotFatal()) _primitiveID = id;
}
void tTerminal::setStreamFlavor(const tStreamFlavor* flavor, nWenda100::tStatus2& status) noexcept {
  if (status.isNotFatal()) _flavor = flavor;
}
void tTerminal::setEnvironment(const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status) noexcept {
  if (status.isNotFatal()) _environment = environment;
}
void tTerminal::setRawDataWidth(std::uint32_t bytes, nWenda100::tStatus2& status) noexcept {
  if (status.isNotFatal()) _rawDataWidth = bytes;
}

}  // namespace nCaddo200

namespace halmuControl {

tStreamFlavorCounts streamFlavorCounts() noexcept { return gCounts; }
void resetStreamFlavorCounts() noexcept {
  gCounts = {};
  gFailIn = 0;
}
void failStreamFlavorCreation(std::uint32_t nth, std::int32_t code) noexcept {
  gFailIn = nth;
  gFailCode = code;
}

}  // namespace halmuControl
