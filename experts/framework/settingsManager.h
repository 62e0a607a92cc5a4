#pragma once
#include <cstdint>

#include "nArbo200/iTaskFacade.h"
#include "nPavo100/environmentID.h"
#include "nPavo100/platformString.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/status.h"

// The one way an expert hands a runtime settings record to the host: the
// manager owns the record, numbers it from the task's settings store, adds
// it on the first commit, updates it on every later one, and takes it out
// again when asked or when it goes away.
namespace nHoldex100 {

// kReconfigure is what commit hands to the store's update for this owner's
// record (the immediate-transfer owners pass their caller's value through
// commit(reconfigure, status) instead). A template argument rather than a
// trait, so no owner can instantiate the manager without seeing its value.
template <class T, std::uint32_t kReconfigure = 0>
class tSettingsManager {
 public:
  HOLVARU_PLATFORM_ALLOCATED;

  tSettingsManager() noexcept = default;
  tSettingsManager(const tSettingsManager&) = delete;
  tSettingsManager& operator=(const tSettingsManager&) = delete;

  // A registered record is taken out of the store before its ID is given
  // back, so the store never keeps a record under a dead ID. Neither
  // outcome is reported.
  virtual ~tSettingsManager() {
    if (_store == nullptr) return;
    if (_registered != 0) {
      nWenda100::tStatus2 removal;
      _store->removeSettings(_primitiveID, _environment, removal);
    }
    if (_primitiveID != nPavo100::kNoRuntimePrimitiveID) {
      nWenda100::tStatus2 release;
      _store->releasePrimitiveID(_primitiveID, release);
    }
  }

  // Every step runs on a status that a failed class-name copy made an
  // error; the store and the record then do nothing.
  void initialize(nArbo200::iTaskFacade& store, const nPavo100::tEnvironmentID& environment,
                  const nPavo100::tPlatformString& supervisorClassName, nWenda100::tStatus2& status) {
    if (status.isFatal()) return;
    if (supervisorClassName.allocationFailed()) outOfMemory(status);
    _environment = environment;
    _supervisorClassName = supervisorClassName;
    if (_supervisorClassName.allocationFailed()) outOfMemory(status);
    _store = &store;
    _primitiveID = store.allocatePrimitiveID(status);
    _settings.setRuntimePrimitiveID(_primitiveID, status.statusWord());
  }

  void commit(nWenda100::tStatus2& status) { commit(kReconfigure, status); }

  // A first add that fails leaves the manager unregistered, so the next
  // commit adds again instead of updating a record the store never took.
  void commit(std::uint32_t reconfigure, nWenda100::tStatus2& status) {
    if (status.isFatal() || _store == nullptr) return;
    if (_registered == 0) {
      _store->addSettings(_settings, _supervisorClassName.c_str(), _environment, status);
      _registered = status.isNotFatal() ? 1u : 0u;
    } else {
      _store->updateSettings(_settings, _environment, reconfigure, status);
    }
  }

  void remove(nWenda100::tStatus2& status) {
    if (status.isFatal() || _registered == 0) return;
    _store->removeSettings(_primitiveID, _environment, status);
    _registered = 0;
  }

  T& getSettings() noexcept { return _settings; }
  const T& getSettings() const noexcept { return _settings; }
  std::uint32_t getPrimitiveID() const noexcept { return _primitiveID; }
  std::uint32_t isRegistered() const noexcept { return _registered; }

 private:
  static void outOfMemory(nWenda100::tStatus2& status) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, "tSettingsManager", 35);
  }

  T _settings;
  nArbo200::iTaskFacade* _store = nullptr;
  nPavo100::tEnvironmentID _environment;
  std::uint32_t _primitiveID = nPavo100::kNoRuntimePrimitiveID;
  nPavo100::tPlatformString _supervisorClassName;
  std::uint32_t _registered = 0;
};

}  // namespace nHoldex100
