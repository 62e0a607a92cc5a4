/*
 * Serves one device to the host from values read once out of storage, and opens the device itself
 * just for the version gate, the communication check and the firmware version. The factory reads
 * the simulated flag, stored word, path and product number, finds the device record by that number
 * and hands the lot to the client's initialize, on which later queries rest. Exchanges with the
 * device run as callbacks of withDevice, which turns a failed open into status before a callback
 * can start.
 */
#include "devices/thermocouple/brindleDeviceClient.h"

#include <string>

#include "bosku/version.h"
#include "devices/thermocouple/plexBrindleDevice.h"
#include "nDova100/value.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/codePage.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tBrindleDeviceClientFactory, "nHolvar100::tBrindleDeviceClientFactory");
HOLVARU_DEFINE_BROKER_CLASS(tBrindleDeviceClient, "nHolvar100::tBrindleDeviceClient");

namespace {
constexpr char kFactorySource[] = "tBrindleDeviceClientFactory";
constexpr char kClientSource[] = "tBrindleDeviceClient";

// Compares addresses, not contents: a class ID is the one object its classID() returns, so a copy
// of it would not match.
bool isClass(const nTrell100::tClass& wanted, const nTrell100::tClassID& id) { return &wanted.getClassID() == &id; }

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit; u'b' gives 1 + 10 = 11.
int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Opens the device at path for one exchange; use runs only once it opened.
// The open's record goes to use, as the exchange reports into it too.
template <class F>
void withDevice(const nZundes100::tCaseInsensitiveBasicString& path, nWenda100::tStatus2& status, F&& use) {
  if (status.isFatal()) return;
  // The device constructor takes a narrow path, so a path that cannot be converted ends here,
  // before anything is opened.
  std::string narrow;
  toNarrowString(path, narrow, status);
  if (status.isFatal()) return;
  tStatusRecord record;
  // A local, so the device object is destroyed when this function returns, after use has run and
  // after a failed open alike.
  tPlexBrindleDevice device(narrow.c_str(), record);
  tPlexBrindleDevice::translateHIDStatus(record, status);
  if (status.isFatal()) return;
  use(device, record);
}
}  // namespace

nQuill100::iDeviceClient* tBrindleDeviceClientFactory::createDeviceClient(nTepa100::iStorageSession* session,
                                                                          const nQuill100::tSSGUID& device,
                                                                          nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // The nothrow form gives null when memory runs out, the one failure past the entry check that
  // returns no client.
  auto* client = new (std::nothrow) tBrindleDeviceClient();
  if (client == nullptr) {
    raiseStatus(status, kOutOfMemory, kFactorySource, __LINE__);
    return nullptr;
  }
  bool isSimulated = false;
  std::uint32_t storedWord = 0, product = 0;
  std::u16string path;
  {
    // The inner scope destroys the reader before the record lookup and initialize run.
    nTepa100::tStorageSessionReaderWithLock reader(session, status);
    isSimulated = reader.isSimulated(device, status);
    storedWord = reader.getAttributeU32(device, kAttrStoredDeviceWord, status);
    reader.getAttributeString(device, kAttrStoredDevicePath, path, status);
    product = reader.getAttributeU32(device, kAttrStoredProductNumber, status);
  }
  // After a failed read the product number means nothing, so the lookup is skipped; initialize
  // then returns on the fatal status and never uses the null record.
  const tDeviceDescription* record = status.isFatal() ? nullptr : findDeviceDescription(product, status);
  client->initialize(isSimulated, storedWord, path, device, record, status);
  return client;
}

nTrell100::tObject* tBrindleDeviceClientFactory::getInterface(const nTrell100::tClass& wanted,
                                                              nWenda100::tStatus2& status) {
  if (status.isFatal() || !isClass(wanted, nQuill100::iDeviceClientFactory::classID())) return nullptr;
  return ___VlkGetTObject();
}

tBrindleDeviceClient::~tBrindleDeviceClient() {
  _simulated = 0;
  _storedDeviceWord = 0;
  _devicePath.clear();
}

void tBrindleDeviceClient::initialize(bool isSimulated, std::uint32_t storedWord, std::u16string_view path,
                                      const nQuill100::tSSGUID& device, const tDeviceDescription* record,
                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _simulated = isSimulated ? 1u : 0u;
  _storedDeviceWord = storedWord;
  if (!_devicePath.assign(path)) {
    raiseStatus(status, kOutOfMemory, kClientSource, __LINE__);
    return;
  }
  _reflector.initialize("", device, record, status);
}

void tBrindleDeviceClient::openAndCheck(bool initialise, nWenda100::tStatus2& status) {
  if (_simulated != 0) return;
  withDevice(_devicePath, status, [&](tPlexBrindleDevice& device, tStatusRecord&) {
    device.checkFirmwareVersion(status);
    if (!initialise || status.isFatal()) return;
    // A record of its own keeps the open's results, which withDevice has already translated, out
    // of this translation.
    tStatusRecord sequence;
    device.verifyCommunication(sequence);
    tPlexBrindleDevice::translateHIDStatus(sequence, status);
  });
}

void tBrindleDeviceClient::initializeDevice(nWenda100::tStatus2& status) { openAndCheck(true, status); }

void tBrindleDeviceClient::checkDevice(nWenda100::tStatus2& status) { openAndCheck(false, status); }

nTrell100::tObject* tBrindleDeviceClient::getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (isClass(wanted, nQuill100::iDeviceClient::classID()) ||
      isClass(wanted, nQuill100::iDeviceAttributes::classID()) ||
      isClass(wanted, nQuill100::iDeviceFirmwareVersionProvider::classID()))
    return ___VlkGetTObject();
  return nullptr;
}

void tBrindleDeviceClient::getDeviceAttribute(const std::uint32_t& attributeID, std::u16string_view channelName,
                                              nDova100::iValue& out, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // These two are answered from values the client holds, whatever channelName says; other IDs go
  // to the reflector together with it.
  if (attributeID == kAttrStoredDeviceWord) {
    out.assign(nDova100::tValue(_storedDeviceWord, status), status);
  } else if (attributeID == kAttrUSBInterfaceNumber) {
    out.assign(nDova100::tValue(usbInterfaceNumber(_devicePath.view()), status), status);
  } else {
    _reflector.getDeviceAttribute(attributeID, channelName, out, status);
  }
}

void tBrindleDeviceClient::getFirmwareVersion(std::u16string& out, nWenda100::tStatus2& status) {
  std::uint32_t version = 0;
  withDevice(_devicePath, status, [&](tPlexBrindleDevice& device, tStatusRecord& record) {
    device.readFirmwareVersion(&version, record);
    // The reply's own code, untranslated.
    mergeRecordIntoStatus(record, status);
  });
  // Covers a failed open as well as a failed read, and leaves out as the caller passed it.
  if (status.isFatal()) return;
  char text[16] = {};
  tSSVersion(version).toString(text, sizeof text);
  nQVGarrow_1_0::toWideString(text, out, status);
}

std::uint32_t usbInterfaceNumber(std::u16string_view devicePath) noexcept {
  const std::size_t at = devicePath.find(u"&mi_");
  if (at == std::u16string_view::npos) return 0;
  std::uint32_t number = 0;
  // Starts past the four characters of the marker and reads two at most: "&mi_1f" gives 1 * 16 +
  // 15 = 31, while "&mi_2#" stops at '#' and gives 2.
  for (std::size_t i = at + 4; i < devicePath.size() && i < at + 6; ++i) {
    const int digit = hexDigit(devicePath[i]);
    if (digit < 0) break;
    number = number * 16 + static_cast<std::uint32_t>(digit);
  }
  return number;
}

}  // namespace nHolvar100
