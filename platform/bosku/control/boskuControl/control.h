#pragma once
// Test controls of the platform abstraction stand-in: fail the n-th allocation, count live allocations,
// read the package and event logs, fail lock opening, fix the process ID. Never included by the module.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace boskuControl {

// Fail the n-th allocation from now (1 = the next one); 0 disarms.
void failAllocationAt(std::uint64_t n);
// Fail every allocation from the n-th on until disarmed.
void failAllocationsFrom(std::uint64_t n);
std::uint64_t allocationCount();  // allocations attempted since the last reset
std::int64_t liveAllocations();   // allocated minus freed
void resetAllocator();
// The alignment the last memory block was asked for (noted by the blocks).
std::size_t lastBlockAlignment();
void noteBlockAlignment(std::size_t alignment);

struct tPackageEvent {
  std::int32_t event;
  std::string moduleFileName;
  std::string banner;
  std::string entryName;
  const void* entryAddress;
};
struct tLoggedEvent {
  std::string source;
  std::string location;
  std::uint32_t line;
  std::uint32_t level;
  std::string category;
  std::string message;
};
std::vector<tPackageEvent> packageEvents();
std::vector<tLoggedEvent> loggedEvents();
void clearEventLogs();

// Fail the next syncOpen calls.
void failSyncOpen(bool fail);
// Every lock wait fails with code until it is set to 0 again.
void failSyncWait(std::int32_t code);

// tProcessUtility::getCurrentProcessId answers id from now on, so journals
// compare; 0 gives the real process ID back.
void fixProcessId(std::uint64_t id);

}  // namespace boskuControl
