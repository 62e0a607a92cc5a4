#pragma once
#include <cstdint>

#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/status.h"

// Helpers shared by the runtime managers that open private runtimes.
namespace nHolvar100 {

// Runtime controls every primitive answers.
inline constexpr std::uint32_t kRuntimeControlStart = 1;
inline constexpr std::uint32_t kRuntimeControlStop = 4;

// The network-connection handler primitive a network carrier's private
// runtime needs beside its own.
inline constexpr char kNetworkPrimitiveName[] = "NetworkConnectionHandler";
inline constexpr char kNetworkSupervisorClass[] = "nHolvar100::tNetworkConnectionHandlerSupervisor";

// A parameter block's status word lands in the status.
inline void takeBlockStatus(std::int32_t word, nWenda100::tStatus2& status) {
  if (word != 0) storeStatus(status, word);
}

inline bool isNetworkCarrier(const tDeviceDescription* record) noexcept {
  return record != nullptr && record->family != nullptr && record->family->familyCode == kFamilyNetworkCarrier;
}

// An undo step: call runs with a status of its own, which is then merged
// into status, so a cleanup failure never hides an earlier error.
template <class tCall>
void withOwnStatus(nWenda100::tStatus2& status, tCall&& call) {
  nWenda100::tStatus2 own;
  call(own);
  mergeStatus(status, own);
}

}  // namespace nHolvar100
