#pragma once
#include <cstdint>

#include "nPavo100/changeList.h"
#include "nPavo100/environmentID.h"
#include "nPavo100/generalIdentifier.h"
#include "nPavo110/runtime.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/k401FirmwareFunctions.h"
#include "runtime/core/status.h"

// Helpers shared by the runtime managers that open private runtimes (EEPROM,
// TEDS, and the PWM and calibration-storage managers to come): bringing the
// runtime up and down, and adding their primitives.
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

// The runtime on the host and its change list; on failure whatever was made
// stays in runtime and changeList for the caller's teardown.
inline void createPrivateRuntime(const char* hostName, nPavo110::iRuntime*& runtime,
                                 nPavo100::iRuntimeSpecificationChangeList*& changeList, nWenda100::tStatus2& status) {
  runtime = nPavo110::tRuntimeFactory::createRuntime(hostName, status);
  changeList = nPavo100::tRuntimeSpecificationChangeListFactory::createChangeList(status);
}

// Gives a settings record the identifier {device, name, 0} and a new
// primitive ID; returns the ID issued (to be removed again, also when a later
// step fails).
template <class tSettings>
std::uint32_t preparePrimitive(nPavo110::iRuntime& runtime, tSettings& settings, const nTrell100::tGUID& device,
                               const char* name, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nPavo100::kNoRuntimePrimitiveID;
  settings.identifier = nPavo100::tGeneralIdentifier(device, name, 0);
  if (settings.allocationFailed()) storeStatus(status, kOutOfMemory);
  const std::uint32_t id = runtime.newRuntimePrimitiveID(status);
  if (status.isNotFatal()) {
    std::int32_t word = 0;
    settings.setRuntimePrimitiveID(id, word);
    takeBlockStatus(word, status);
  }
  return id;
}

// The same, then the record is added to the change list.
template <class tSettings>
std::uint32_t addRuntimePrimitive(nPavo110::iRuntime& runtime, nPavo100::iRuntimeSpecificationChangeList& changeList,
                                  tSettings& settings, const nTrell100::tGUID& device, const char* name,
                                  const char* supervisorClass, const nPavo100::tEnvironmentID& environment,
                                  nWenda100::tStatus2& status) {
  const std::uint32_t id = preparePrimitive(runtime, settings, device, name, status);
  if (status.isNotFatal()) changeList.addPrimitive(settings, supervisorClass, environment, status);
  return id;
}

// The network-connection handler primitive of a carrier, with the device's
// resolved address in its record.
template <class tNetworkSettings>
std::uint32_t addNetworkPrimitive(nPavo110::iRuntime& runtime, nPavo100::iRuntimeSpecificationChangeList& changeList,
                                  tNetworkSettings& settings, const nTrell100::tGUID& device, std::uint32_t simulated,
                                  const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nPavo100::kNoRuntimePrimitiveID;
  settings.ipAddress = tK401FirmwareFunctions::getIPAddress(device, simulated, status);
  return addRuntimePrimitive(runtime, changeList, settings, device, kNetworkPrimitiveName, kNetworkSupervisorClass,
                             environment, status);
}

// Applies the change list and brings the primitives up.
inline void bringUpPrivateRuntime(nPavo110::iRuntime& runtime, nPavo100::iRuntimeSpecificationChangeList& changeList,
                                  nWenda100::tStatus2& status) {
  runtime.applyChangeList(changeList, status);
  changeList.finish(status);
  runtime.reserve(status);
  runtime.commit(status);
}

// Destroys the runtime and the change list (in the order the manager's
// teardown gives), each with a status of its own merged into status.
inline void destroyPrivateRuntime(nPavo110::iRuntime*& runtime, nPavo100::iRuntimeSpecificationChangeList*& changeList,
                                  bool changeListFirst, nWenda100::tStatus2& status) {
  auto destroyRuntime = [&] {
    withOwnStatus(status, [&](nWenda100::tStatus2& own) { nPavo110::tRuntimeFactory::destroyRuntime(runtime, own); });
    runtime = nullptr;
  };
  auto destroyChangeList = [&] {
    if (changeList == nullptr) return;
    withOwnStatus(status, [&](nWenda100::tStatus2& own) {
      nPavo100::tRuntimeSpecificationChangeListFactory::destroyChangeList(changeList, own);
    });
    changeList = nullptr;
  };
  if (changeListFirst) destroyChangeList();
  destroyRuntime();
  if (!changeListFirst) destroyChangeList();
}

}  // namespace nHolvar100
