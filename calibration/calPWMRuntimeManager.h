#pragma once
// iCalPWMRuntimeManager and tEmbeddedPWMRuntimeManager: the K403's PWM calibration reference, one
// "AnalogTrigger" primitive in a private runtime of its own, opened, set to a duty and run, and closed.

#include <cstdint>

#include "nPavo100/changeList.h"
#include "nPavo110/runtime.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeString.h"
#include "runtime/settings/aiTransferSettings.h"

namespace nHolvar100 {

// Operations in slot order; each does nothing while the status is an error.
class iCalPWMRuntimeManager {
 public:
  virtual void open(nWenda100::tStatus2& status) = 0;   // slot 0
  virtual void close(nWenda100::tStatus2& status) = 0;  // slot 1
  // Slot 2: low 16 bits the first part of the PWM period, high 16 the second.
  virtual void setValueAndRun(std::uint32_t value, nWenda100::tStatus2& status) = 0;

 protected:
  ~iCalPWMRuntimeManager() = default;
};

// The states: how far open got (1 runtime, 2 change list, 3 primitive
// configured, 4 added and applied, 5 reserved, 6 ready), 7 running, and 0
// closed; close undoes exactly what the state says.
inline constexpr std::uint32_t kPWMStateUnset = 0xFFFFFFFFu;
inline constexpr std::uint32_t kPWMStateClosed = 0;
inline constexpr std::uint32_t kPWMStateReady = 6;
inline constexpr std::uint32_t kPWMStateRunning = 7;

inline constexpr char kPWMPrimitiveName[] = "AnalogTrigger";

class tEmbeddedPWMRuntimeManager final : public iCalPWMRuntimeManager {
 public:
  tEmbeddedPWMRuntimeManager() noexcept = default;
  // Closes whatever is still open, so a manager never leaves a runtime behind.
  ~tEmbeddedPWMRuntimeManager();
  tEmbeddedPWMRuntimeManager(const tEmbeddedPWMRuntimeManager&) = delete;
  tEmbeddedPWMRuntimeManager& operator=(const tEmbeddedPWMRuntimeManager&) = delete;

  // The owner's context before use: device, host and record; an unset
  // manager becomes closed (state 0). A host name that cannot be copied
  // gives -50352.
  void setContext(const nTrell100::tGUID& device, const char* hostName, const tDeviceDescription* record,
                  nWenda100::tStatus2& status);

  void open(nWenda100::tStatus2& status) override;
  void close(nWenda100::tStatus2& status) override;
  void setValueAndRun(std::uint32_t value, nWenda100::tStatus2& status) override;

  std::uint32_t getState() const noexcept { return _state; }
  const tAnalogTriggerSettings& getSettings() const noexcept { return _settings; }

 private:
  void stop(nWenda100::tStatus2& status);
  void configurePrimitive(nWenda100::tStatus2& status);
  void addAndBringUp(nWenda100::tStatus2& status);
  void takeRuntimeDown(nWenda100::tStatus2& status);
  void destroyByState(nWenda100::tStatus2& status);

  nTrell100::tGUID _device{};
  tSafeString _hostName;
  const tDeviceDescription* _record = nullptr;
  std::uint32_t _state = kPWMStateUnset;
  nPavo110::iRuntime* _runtime = nullptr;
  nPavo100::iRuntimeSpecificationChangeList* _changeList = nullptr;
  std::uint32_t _primitiveID = nPavo100::kNoRuntimePrimitiveID;
  tAnalogTriggerSettings _settings;
};

}  // namespace nHolvar100
