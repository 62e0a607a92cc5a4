// Static digital device library stand-in: the capabilities base.
#include "nKivax000/deviceCapabilities.h"

#include "ferrouControl/deviceConfiguration.h"
#include "nTrell100/class.h"
#include "nTrell100/interfaceClass.h"
#include "pruniguControl/deviceCapabilities.h"

TRELL_DEFINE_INTERFACE(nKivax000::iKivdxDeviceCapabilities, "nKivax000::iKivdxDeviceCapabilities");

namespace {

void fail(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal())
    status._allocateImplementationObject(code, "prunigu", "tBaseDeviceCapabilities", line, nullptr);
}

}  // namespace

namespace nKivax000 {

void tBaseDeviceCapabilities::initialize(nArbo200::iTaskFacade&, nFerro100::ItessaObject* configuration,
                                         nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (configuration == nullptr) return fail(status, -50004, __LINE__);
  const HRESULT result = configuration->GetGUID(&_guid);
  if (result < 0) return fail(status, result == static_cast<HRESULT>(0x80040309u) ? -50401 : result, __LINE__);
  ferrouControl::tSimulatedDevice simulated;
  if (!ferrouControl::findSimulatedDevice(_guid, simulated)) return;
  _name = simulated.name;
  for (const auto& [port, lines] : simulated.linesInPort) {
    _ports.push_back(port);
    for (std::uint32_t line = 0; line < lines; ++line)
      _channels.push_back(port + u"/line" + std::u16string(1, static_cast<char16_t>(u'0' + line % 10)));
  }
}

nTrell100::tGUID tBaseDeviceCapabilities::getDeviceGUID(nWenda100::tStatus2&) const { return _guid; }
std::vector<std::u16string> tBaseDeviceCapabilities::getPortCapsList(nWenda100::tStatus2&) const { return _ports; }
std::vector<std::u16string> tBaseDeviceCapabilities::getPhysicalChannelWithPortList(nWenda100::tStatus2&) const {
  return _channels;
}
bool tBaseDeviceCapabilities::findPhysicalChannelWithPortByName(const std::u16string& name,
                                                                nWenda100::tStatus2&) const {
  for (const auto& channel : _channels)
    if (channel == name) return true;
  return false;
}
std::u16string tBaseDeviceCapabilities::findPortCapsByNumber(std::uint32_t number, nWenda100::tStatus2&) const {
  return number < _ports.size() ? _ports[number] : std::u16string();
}
std::u16string tBaseDeviceCapabilities::getDeviceName(nWenda100::tStatus2&) const { return _name; }
std::vector<std::u16string> tBaseDeviceCapabilities::expandPhysicalChannel(const std::u16string& name,
                                                                           nWenda100::tStatus2&) const {
  std::vector<std::u16string> out;
  for (const auto& channel : _channels)
    if (channel == name || (channel.starts_with(name) && channel.size() > name.size() && channel[name.size()] == u'/'))
      out.push_back(channel);
  return out;
}
std::uint32_t tBaseDeviceCapabilities::getIsSimulated(nWenda100::tStatus2&) const { return 1; }
std::uint32_t tBaseDeviceCapabilities::getDeviceAttribute(std::uint32_t, nWenda100::tStatus2&) const { return 0; }

}  // namespace nKivax000

namespace pruniguControl {

nKivax000::iKivdxDeviceCapabilities* createCapabilities(const char* className, nArbo200::iTaskFacade& taskFacade,
                                                        nFerro100::ItessaObject* configuration,
                                                        nWenda100::tStatus2& status) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  if (cls == nullptr || status.isFatal()) return nullptr;
  std::int32_t word = 0;
  nTrell100::tObject* object = cls->newInstance(word);
  auto* capabilities = nTrell100::cast<nKivax000::iKivdxDeviceCapabilities>(object);
  if (capabilities == nullptr) {
    if (object != nullptr) cls->deleteInstance(object, word);
    return nullptr;
  }
  capabilities->initialize(taskFacade, configuration, status);
  return capabilities;
}

void destroyCapabilities(nKivax000::iKivdxDeviceCapabilities* capabilities) noexcept {
  if (capabilities == nullptr) return;
  std::int32_t word = 0;
  capabilities->getClass()->deleteInstance(capabilities->___VlkGetTObject(), word);
}

}  // namespace pruniguControl
