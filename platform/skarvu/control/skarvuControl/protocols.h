#pragma once
// Test controls of the synchronous-scanning stand-in: scripts for the next
// protocols made (slots 6, 10, 14, 18; 0, 2, 4) and a record of what slots 7, 9, 17 and 19 received.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nSkarv100/protocols.h"

namespace skarvuControl {

struct tScanningScript {
  std::uint32_t routedThroughAccessory = 0;  // slot 10's answer
  std::int32_t constructionCode = 0;         // raised by the constructor when not 0
  std::u16string name{};                     // slot 6
  std::u16string predecessorName{};          // slot 14
  double scanPeriod = 0.0;                   // slot 18, until slot 19 sets another
};
struct tTrackHoldScript {
  std::uint32_t hasTime = 0;  // slot 4
  double time = 0.0;          // slot 0
  double trackTime = 0.0;     // slot 2
};

// Each protocol made takes the next script in order; once they run out,
// the defaults above.
void scriptScanningProtocols(std::vector<tScanningScript> scripts);
void scriptTrackHoldProtocols(std::vector<tTrackHoldScript> scripts);

struct tScanningRecord {
  std::u16string channelName;                // slot 7
  std::uint32_t dataSpecificationValue = 0;  // slot 9
  std::uint32_t dataPosition = 0;            // slot 17
  std::uint32_t channelNameCalls = 0;
  std::uint32_t dataSpecificationCalls = 0;
  std::uint32_t dataPositionCalls = 0;
  std::uint32_t scanPeriodCalls = 0;  // slot 19
};
// Null for a protocol of another class; only live protocols may be asked.
const tScanningRecord* recordOf(const nSkarv100::iSynchronousScanningProtocol* protocol);

std::size_t liveScanningProtocols();
std::size_t liveTrackHoldProtocols();
// Drops the scripts (records of live protocols stay).
void reset();

}  // namespace skarvuControl
