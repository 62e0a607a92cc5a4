#pragma once
// iTaskFacade and iChannelTaskFacade, the host's view of the task being configured: its settings store, its
// controls, and whether attribute changes are accepted.

#include <cstdint>

#include "nArbo200/tAttributeID.h"
#include "nPavo100/controlOperation.h"
#include "nPavo100/controlParameterBlock.h"
#include "nPavo100/environmentID.h"
#include "nPavo100/primitiveSettings.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nVento100 {
class iCalibrationStep;
}

namespace nArbo200 {

class iChannelExpert;
class tLocalChannelSpecification;

// Runtime primitive ID that allocatePrimitiveID gives on failure.
inline constexpr std::uint32_t kInvalidPrimitiveID = 0xFFFFFFFFu;

// The host's view of the task being configured: its settings store, its
// controls, and whether attribute changes are accepted. Every slot does
// nothing while the status is negative.
class iTaskFacade : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTaskFacade, nTrell100::tObject);

  // The facade's interface of that class-ID token, or null.
  virtual nTrell100::tObject* queryInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) = 0;

  // The settings store. Records are kept under (runtime primitive ID,
  // environment); the store keeps the record and reads it when it needs to.
  virtual std::uint32_t allocatePrimitiveID(nWenda100::tStatus2& status) = 0;
  virtual void releasePrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) = 0;
  virtual void addSettings(nPavo100::iPrimitiveSettings& record, const char* supervisorClassName,
                           const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status) = 0;
  virtual void removeSettings(const std::uint32_t& id, const nPavo100::tEnvironmentID& environment,
                              nWenda100::tStatus2& status) = 0;
  virtual void updateSettings(nPavo100::iPrimitiveSettings& record, const nPavo100::tEnvironmentID& environment,
                              std::uint32_t reconfigure, nWenda100::tStatus2& status) = 0;

  // A control for one runtime primitive; either block may be null.
  virtual void executeControlOperation(const nPavo100::tControlOperation& operation,
                                       nPavo100::tFixedSizeControlParameterBlock* in,
                                       nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) = 0;

  // Non-zero when controls can be sent to a running task.
  virtual std::uint32_t isRunTimeControlAvailable(nWenda100::tStatus2& status) = 0;
  // Non-zero while attribute changes are refused (the attributes' lock).
  virtual std::uint32_t isChangeBlocked(nWenda100::tStatus2& status) = 0;

  // Slots 17 and 18: the calibration steps the host runs for the task (not
  // owned by the facade).
  virtual void addCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) = 0;
  virtual void removeCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) = 0;
};

// The task's channels as the task sees them.
class iChannelTaskFacade : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iChannelTaskFacade, nTrell100::tObject);

  // The top of the channel's expert chain; null without error when the task
  // has no such channel.
  virtual iChannelExpert* getChannelExpert(const tString& channelName, nWenda100::tStatus2& status) = 0;

  // Local channels: made by the task for the channels that own them and
  // removed with their last owner. Unknown channels or owners give -50150.
  virtual void addLocalChannel(const tLocalChannelSpecification& specification, const tString& ownerChannelName,
                               nWenda100::tStatus2& status) = 0;
  // Non-zero when the task has the channel, its own or a local one.
  virtual std::uint32_t hasChannel(const tString& channelName, nWenda100::tStatus2& status) = 0;
  // Adds an owner to an existing local channel.
  virtual void reuseChannel(const tString& channelName, const tString& ownerChannelName,
                            nWenda100::tStatus2& status) = 0;
  virtual void removeLocalChannel(const tString& channelName, const tString& ownerChannelName,
                                  nWenda100::tStatus2& status) = 0;
};

// What a local channel is made from.
class tLocalChannelSpecification {
 public:
  void setName(const tString& name) noexcept { _name = name; }
  void setEndpointDeviceIdentifier(const tString& identifier) noexcept { _endpointDeviceIdentifier = identifier; }
  tVector<tString>& physicalChannelNames() noexcept { return _physicalChannelNames; }
  tVector<tString>& scaleNames() noexcept { return _scaleNames; }

  const tString& getName() const noexcept { return _name; }
  const tString& getEndpointDeviceIdentifier() const noexcept { return _endpointDeviceIdentifier; }
  const tVector<tString>& getPhysicalChannelNames() const noexcept { return _physicalChannelNames; }
  const tVector<tString>& getScaleNames() const noexcept { return _scaleNames; }

  bool allocationFailed() const noexcept;

 private:
  tString _name;
  tString _endpointDeviceIdentifier;
  tVector<tString> _physicalChannelNames;
  tVector<tString> _scaleNames;
};

}  // namespace nArbo200
