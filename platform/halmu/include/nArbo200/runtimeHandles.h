#pragma once
// Runtime handles: the 64-bit value by which externalized objects (scalers) name the task runtime they
// query, and its resolution back to the task facade; an unknown handle resolves to null.

#include <cstdint>

namespace nArbo200 {

class iTaskFacade;

// The facade's handle (the same for its lifetime, never 0); 0 for null.
std::uint64_t runtimeHandleOf(iTaskFacade* facade);
// Null for 0, a handle never given out, or one whose facade is gone.
iTaskFacade* facadeFromHandle(std::uint64_t handle);
// A facade being destroyed gives its handle up.
void forgetRuntimeHandle(iTaskFacade* facade);

}  // namespace nArbo200
