#pragma once
// Test controls of the DMA stand-in: the slot calls of every output expert
// in order, the experts alive, and a creation made to fail.
#include <cstdint>
#include <string>
#include <vector>

namespace covauControl {

struct tSlotCall {
  std::uint32_t expert;  // 1 for the first expert made since the last reset
  std::uint32_t slot;
  std::vector<std::uint64_t> arguments;
};

// The primitive ID of the experts' own phase operations {ID, 0xD0 + phase}.
inline constexpr std::uint32_t kDMAExpertPrimitiveID = 0xDDu;
// The answers of slots 4 (data primitive), 42 and 43.
void scriptSlots(std::uint32_t slot4, std::uint32_t slot42, std::uint32_t slot43);
// Slot 1000 in the journal: the expert's addTerminals.
void resetDMA();
const std::vector<tSlotCall>& slotCalls();
int liveOutputExperts();
// The next creation fails with code.
void failNextOutputExpert(std::int32_t code);

}  // namespace covauControl
