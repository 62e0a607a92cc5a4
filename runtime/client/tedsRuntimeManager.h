#pragma once
// tTEDSRuntimeManager and the TEDS controls: each TEDS operation of a driver client builds a private
// runtime, sends one control and takes the runtime down again.

#include <cstddef>
#include <cstdint>

#include "nPavo100/changeList.h"
#include "nPavo100/controlParameterBlock.h"
#include "nPavo100/driver.h"
#include "nPavo100/environmentID.h"
#include "nPavo100/platformString.h"
#include "nPavo110/runtime.h"
#include "nQuill100/tedsCommunicator.h"
#include "nTrell100/guid.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHolvar100 {

inline constexpr std::uint32_t kTEDSControlRead = 410;
inline constexpr std::uint32_t kTEDSControlWrite = 411;
inline constexpr std::uint32_t kTEDSControlReadFirst = 412;
inline constexpr std::uint32_t kTEDSControlReadSecond = 413;
inline constexpr std::uint32_t kTEDSControlWriteEight = 414;
inline constexpr std::uint32_t kTEDSControlReadWord = 415;
inline constexpr std::uint32_t kDriverControlTEDSRuntimeOpened = 5;
inline constexpr std::uint32_t kDriverControlTEDSRuntimeClosed = 6;

// Reads and writes the TEDS memory of the sensors on a device's channels:
// every operation builds a private runtime with the TEDS supervisor
// primitive, sends one control and takes the runtime down again.
class tTEDSRuntimeManager : public virtual nQuill100::iTEDSCommunicator {
 public:
  HOLVARU_BROKER_CLASS(tTEDSRuntimeManager, nQuill100::iTEDSCommunicator);

  tTEDSRuntimeManager() noexcept;
  // The driver client's constructor; alwaysOne is not kept.
  tTEDSRuntimeManager(const tDeviceDescription* deviceRecord, const nTrell100::tGUID& deviceGUID, const char* hostName,
                      std::uint32_t simulated, std::uint32_t alwaysOne, nWenda100::tStatus2& status,
                      nPavo100::iDriver* driver) noexcept;
  ~tTEDSRuntimeManager() override;
  tTEDSRuntimeManager(const tTEDSRuntimeManager&) = delete;
  tTEDSRuntimeManager& operator=(const tTEDSRuntimeManager&) = delete;

  void read(std::uint32_t selector, std::uint32_t byteCount, std::uint32_t thirdWord, std::uint8_t* buffer,
            nWenda100::tStatus2& status) override;
  void write(std::uint32_t selector, std::uint32_t secondWord, std::uint32_t byteCount, const std::uint8_t* bytes,
             nWenda100::tStatus2& status) override;
  void readFirstEightBytes(std::uint32_t selector, std::uint8_t (&buffer)[8], nWenda100::tStatus2& status) override;
  void readSecondEightBytes(std::uint32_t selector, std::uint8_t (&buffer)[8], nWenda100::tStatus2& status) override;
  void writeEightBytes(std::uint32_t selector, const std::uint8_t (&bytes)[8], nWenda100::tStatus2& status) override;
  std::uint32_t readWord(std::uint32_t selector, nWenda100::tStatus2& status) override;

  virtual void addPrimitive(nWenda100::tStatus2& status);
  virtual void argumentCheck(nWenda100::tStatus2& status, std::uint32_t first, std::uint32_t second);
  virtual void openRuntime(nWenda100::tStatus2& status);
  virtual void closeRuntime(nWenda100::tStatus2& status);

  nPavo110::iRuntime* getRuntime() const noexcept { return _runtime; }

 private:
  template <class tBody>
  void runOperation(nWenda100::tStatus2& status, tBody&& body);
  void sendControl(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock* in,
                   nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status);
  // A control with the in block {selector}; count reply bytes go to reply.
  void askWithSelector(std::uint32_t code, std::uint32_t selector, std::uint8_t* reply, std::size_t count,
                       nWenda100::tStatus2& status);
  template <class T>
  void releaseSettings(T*& settings, nWenda100::tStatus2& status);

  nPavo100::iDriver* _driver = nullptr;
  const tDeviceDescription* _deviceRecord = nullptr;
  nTrell100::tGUID _deviceGUID;
  nPavo100::tPlatformString _hostName;
  tTEDSSettings* _tedsSettings = nullptr;
  tNetworkConnectionHandlerSettings* _networkSettings = nullptr;
  nPavo110::iRuntime* _runtime = nullptr;
  std::uint32_t _startPrimitive = 1;
  nPavo100::iRuntimeSpecificationChangeList* _changeList = nullptr;
  std::uint32_t _started = 0;
  std::uint32_t _driverNotified = 0;
  std::uint32_t _simulated = 1;
  nPavo100::tEnvironmentID _environment{2, 0};
};

}  // namespace nHolvar100
