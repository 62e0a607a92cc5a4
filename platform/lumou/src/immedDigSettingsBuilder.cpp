// Digital expert library stand-in: the immediate-settings builder.
#include "nLumo100/immedDigSettingsBuilder.h"

#include <new>

#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nLumo100::tImmedDigSettingsBuilder, "nLumo100::tImmedDigSettingsBuilder");

namespace nLumo100 {

namespace {
const nPavo100::tEnvironmentID kEnvironment{2, 0, ""};
}  // namespace

tImmedDigSettingsBuilder::~tImmedDigSettingsBuilder() {
  for (tPortRecord& port : _ports) release(port);
}

void tImmedDigSettingsBuilder::release(tPortRecord& port) {
  if (_taskFacade != nullptr && port.stored) {
    nWenda100::tStatus2 removal;
    _taskFacade->removeSettings(port.primitiveID, kEnvironment, removal);
  }
  if (_taskFacade != nullptr && port.record != nullptr) {
    nWenda100::tStatus2 release;
    _taskFacade->releasePrimitiveID(port.primitiveID, release);
  }
  delete port.record;
  port = tPortRecord{};
}

void tImmedDigSettingsBuilder::initialize(nArbo200::iTaskFacade& taskFacade, tDigDeviceCapabilities* capabilities,
                                          tLineTree* lineTree, tChannelGroup* channelGroup, const char* primitiveName,
                                          nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _taskFacade = &taskFacade;
  _capabilities = capabilities;
  _lineTree = lineTree;
  _channelGroup = channelGroup;
  _primitiveName = primitiveName != nullptr ? primitiveName : "";
}

void tImmedDigSettingsBuilder::compile(nWenda100::tStatus2& status) {
  if (status.isFatal() || _taskFacade == nullptr || _lineTree == nullptr) return;
  for (tSubdeviceNode* subdevice : _lineTree->getSubdevices()) {
    if (subdevice->getLines().empty()) continue;
    auto port = _ports.begin();
    while (port != _ports.end() && port->subdevice != subdevice->getNumber()) ++port;
    if (port == _ports.end()) {
      tPortRecord created;
      created.subdevice = subdevice->getNumber();
      created.record = _createNewSettings(subdevice->getNumber(), status);
      if (created.record == nullptr) return;
      created.primitiveID = _taskFacade->allocatePrimitiveID(status);
      created.record->setRuntimePrimitiveID(created.primitiveID, status.statusWord());
      _ports.push_back(created);
      port = _ports.end() - 1;
    }
    std::string supervisor = _setupNewSettings(*port->record, *subdevice, subdevice->getLines().begin(),
                                               _capabilities != nullptr ? _capabilities->getGUID() : nTrell100::tGUID{},
                                               _primitiveName.c_str(), status);
    if (status.isFatal()) return;
    if (supervisor.empty()) supervisor = _getUserModeSupervisorName();
    if (!port->stored) {
      _taskFacade->addSettings(*port->record, supervisor.c_str(), kEnvironment, status);
      port->stored = status.isNotFatal();
    } else {
      _taskFacade->updateSettings(*port->record, kEnvironment, 0, status);
    }
    if (status.isFatal()) return;
  }
}

void tImmedDigSettingsBuilder::removeSubdevice(std::uint32_t subdevice, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  for (auto port = _ports.begin(); port != _ports.end(); ++port) {
    if (port->subdevice != subdevice) continue;
    release(*port);
    _ports.erase(port);
    return;
  }
}

void tImmedDigSettingsBuilder::removeAllSettingsFromRuntime(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  for (tPortRecord& port : _ports) release(port);
  _ports.clear();
}

std::vector<std::uint32_t> tImmedDigSettingsBuilder::getPrimitiveIDs() const {
  std::vector<std::uint32_t> ids;
  for (const tPortRecord& port : _ports) ids.push_back(port.primitiveID);
  return ids;
}

nLumar110::tImmedDigSettings* tImmedDigSettingsBuilder::_createNewSettings(std::uint32_t, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* record = new (std::nothrow) nLumar110::tImmedDigPortSettings();
  if (record == nullptr) {
    status._allocateImplementationObject(-50352, "lumou", "tImmedDigSettingsBuilder", __LINE__, nullptr);
  }
  return record;
}

std::string tImmedDigSettingsBuilder::_setupNewSettings(nLumar110::tImmedDigSettings& record, tSubdeviceNode& subdevice,
                                                        tLineIterator, const nTrell100::tGUID& device,
                                                        const char* identifierName, nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  record.identifier =
      nPavo100::tGeneralIdentifier(device, identifierName, static_cast<std::int32_t>(subdevice.getNumber()));
  return {};
}

std::string tImmedDigSettingsBuilder::_getUserModeSupervisorName() { return "nLumar110::tImmedDigSup"; }

void tImmedDigSettingsBuilder::_setupControlProviderExpert(nWenda100::tStatus2&) {}

}  // namespace nLumo100
