#pragma once
// Test controls of the stream-layer stand-in's flavors: those alive, those
// made to fail, and a buffer input flavor refusing its own cast. Never
// included by the module.

namespace halmuControl {

// Made minus destroyed, since the process started.
int liveStreamFlavors() noexcept;
// The next count flavors are not made (-50352).
void failStreamFlavors(int count) noexcept;
// The next createBufferInputStreamFlavor makes a flavor that does not cast to
// iBufferInputStreamFlavor (once).
void failNextBufferFlavorCast() noexcept;

}  // namespace halmuControl
