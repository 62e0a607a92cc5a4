/*
 * Defines one class ID object each for tObject and three interfaces, and hands them out by
 * reference through classID().
 */
#include "nTrell100/interfaces.h"

namespace nTrell100 {

namespace {
const tClassID kObjectID{"nTrell100::tObject"};
const tClassID kCloneableID{"nTrell100::iCloneable"};
const tClassID kExternalizableID{"nTrell100::iExternalizable"};
const tClassID kCloneableExternalizableID{"nTrell100::iCloneableExternalizable"};
}  // namespace

const tClassID& tObject::classID() noexcept { return kObjectID; }
const tClassID& iCloneable::classID() noexcept { return kCloneableID; }
const tClassID& iExternalizable::classID() noexcept { return kExternalizableID; }
const tClassID& iCloneableExternalizable::classID() noexcept { return kCloneableExternalizableID; }

// Compares addresses, not names: an equal name in another tClassID object gives nullptr, so
// callers must pass the reference from classID().
void* tObject::___KeshDynamicCast(const tClassID& id) noexcept { return &id == &kObjectID ? this : nullptr; }

}  // namespace nTrell100
