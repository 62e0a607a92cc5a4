#pragma once
// Test controls of the stream-layer stand-in: the next buffer input flavor refusing its own cast, and the
// count of stream flavors not yet destroyed. Never included by the module.
#include <cstdint>

namespace halmuControl {

// The next createBufferInputStreamFlavor makes a flavor that does not cast to
// iBufferInputStreamFlavor (once).
void failNextBufferFlavorCast() noexcept;
// Made minus destroyed, since the process started.
std::int64_t liveStreamFlavors() noexcept;

}  // namespace halmuControl
