/*
 * Gives iCapsProvider its class ID, built once on the first call.
 */
#include "experts/framework/capsProvider.h"

namespace nHoldex100 {

const nTrell100::tClassID& iCapsProvider::classID() noexcept {
  static const nTrell100::tClassID id{"nHoldex100::iCapsProvider"};
  return id;
}

}  // namespace nHoldex100
