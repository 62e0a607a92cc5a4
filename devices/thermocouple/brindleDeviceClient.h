#pragma once
// The thermocouple device's client and its factory, created by the host's
// device-client layer by the class names in the device record.
#include <cstdint>
#include <string>
#include <string_view>

#include "nQuill100/deviceAttributes.h"
#include "nQuill100/deviceClient.h"
#include "nTepa100/storageSession.h"
#include "runtime/client/attributeReflector.h"
#include "runtime/core/broker.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/deviceDescription.h"

namespace nHolvar100 {

// Makes the thermocouple device's clients; its device record names it.
class tBrindleDeviceClientFactory : public virtual nQuill100::iDeviceClientFactory {
 public:
  HOLVARU_BROKER_CLASS(tBrindleDeviceClientFactory, nQuill100::iDeviceClientFactory);

  // The client is returned even when a storage read or the record lookup
  // failed (the failure is in status, and the client then does nothing).
  nQuill100::iDeviceClient* createDeviceClient(nTepa100::iStorageSession* session, const nQuill100::tSSGUID& device,
                                               nWenda100::tStatus2& status) override;
  nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) override;
};

// The host's handle on one thermocouple device. It holds no open device:
// each operation that talks to it opens it exclusively and closes it again.
class tBrindleDeviceClient : public virtual nQuill100::iDeviceClient,
                             public virtual nQuill100::iDeviceAttributes,
                             public virtual nQuill100::iDeviceFirmwareVersionProvider {
 public:
  HOLVARU_BROKER_CLASS(tBrindleDeviceClient, nQuill100::iDeviceClient, nQuill100::iDeviceAttributes,
                       nQuill100::iDeviceFirmwareVersionProvider);

  tBrindleDeviceClient() noexcept = default;
  ~tBrindleDeviceClient() override;
  tBrindleDeviceClient(const tBrindleDeviceClient&) = delete;
  tBrindleDeviceClient& operator=(const tBrindleDeviceClient&) = delete;

  void initialize(bool isSimulated, std::uint32_t storedWord, std::u16string_view path,
                  const nQuill100::tSSGUID& device, const tDeviceDescription* record, nWenda100::tStatus2& status);

  // Version gate, then echo and the two initialisation commands; nothing
  // for a simulated device.
  void initializeDevice(nWenda100::tStatus2& status) override;
  // Version gate only; nothing for a simulated device.
  void checkDevice(nWenda100::tStatus2& status) override;
  nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) override;

  void getDeviceAttribute(const std::uint32_t& attributeID, std::u16string_view channelName, nDova100::iValue& out,
                          nWenda100::tStatus2& status) override;
  // Opens the device also when it is simulated.
  void getFirmwareVersion(std::u16string& out, nWenda100::tStatus2& status) override;

 private:
  void openAndCheck(bool initialise, nWenda100::tStatus2& status);

  std::uint32_t _simulated = 0;
  std::uint32_t _storedDeviceWord = 0;
  nZundes100::tCaseInsensitiveBasicString _devicePath;
  tAttributeReflector _reflector;
};

// The USB interface number in a device path: up to two hexadecimal digits
// right after the first "&mi_" (case as written); 0 without them.
std::uint32_t usbInterfaceNumber(std::u16string_view devicePath) noexcept;

}  // namespace nHolvar100
