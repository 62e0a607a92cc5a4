// Device names by GUID, as the tests give them.
#include "nPavo120/deviceIdentifierManager.h"

#include <map>

#include "gantuControl/deviceNames.h"
#include "simStatus.h"

namespace {

std::map<std::string, std::u16string>& names() {
  static auto* n = new std::map<std::string, std::u16string>();
  return *n;
}

std::string key(const nTrell100::tGUID& guid) { return std::string(reinterpret_cast<const char*>(&guid), 16); }

}  // namespace

namespace nPavo120 {

std::u16string tDeviceIdentifierManager::getDeviceName(const nTrell100::tGUID& device, nWenda100::tStatus2& status) {
  if (status.isFatal()) return u"";
  auto found = names().find(key(device));
  if (found == names().end()) {
    gantuControl::simRaise(status, gantuControl::kUnknownDeviceName, "tDeviceIdentifierManager");
    return u"";
  }
  return found->second;
}

}  // namespace nPavo120

namespace gantuControl {

void setDeviceName(const nTrell100::tGUID& device, const std::u16string& name) { names()[key(device)] = name; }
void clearDeviceNames() { names().clear(); }

}  // namespace gantuControl
