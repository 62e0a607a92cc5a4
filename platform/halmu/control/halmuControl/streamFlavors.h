#pragma once
// Test controls of nCaddo200's stream-flavor factory: count what it made and freed, and fail the next
// creation.
#include <cstdint>

namespace halmuControl {

struct tStreamFlavorCounts {
  std::uint32_t inputCreated = 0;
  std::uint32_t outputCreated = 0;
  std::uint32_t destroyed = 0;
};

tStreamFlavorCounts streamFlavorCounts() noexcept;
void resetStreamFlavorCounts() noexcept;
// The n-th creation from now (1 = the next) fails with code.
void failStreamFlavorCreation(std::uint32_t nth, std::int32_t code) noexcept;

}  // namespace halmuControl
