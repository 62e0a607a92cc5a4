// Digital expert library stand-in: the channel expert.
#include "nLumo100/digChannelExpert.h"

#include <new>

#include "nArbo200/tRangeFactory.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nLumo100::tDigChannelExpert, "nLumo100::tDigChannelExpert");
TRELL_DEFINE_INTERFACE(nLumo100::tDigChannelExpert::tDigLineInfo, "nLumo100::tDigChannelExpert::tDigLineInfo");

namespace nLumo100 {

namespace {

constexpr std::uint32_t kTristateValues[] = {0, 1};
constexpr nArbo200::tDiscreteRangeFlyweight<std::uint32_t> kTristateRange{kTristateValues, 2, 0, 0, 0};

void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  status._allocateImplementationObject(code, "lumou", "tDigChannelExpert", line, nullptr);
}

// "Dev1/port0/line1" and "port0/line1" name the same line of device Dev1.
bool namesLine(const nArbo200::tString& name, const std::u16string& device, const std::u16string& line) {
  if (name == std::u16string_view(line)) return true;
  std::u16string qualified = device;
  qualified += u'/';
  qualified += line;
  return name == std::u16string_view(qualified);
}

}  // namespace

tDigChannelExpert::tDigChannelExpert() noexcept : _tristate(kTristateAttributeID) {}

tDigChannelExpert::~tDigChannelExpert() { _cleanup(); }

void tDigChannelExpert::setChildChannelExpert(nArbo200::iChannelExpert*, nWenda100::tStatus2&) {}

nArbo200::iAttribute* tDigChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString&,
                                                                  nWenda100::tStatus2& status) {
  return queryChannelAttributePtr(id, status);
}

nArbo200::iAttribute* tDigChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                  nWenda100::tStatus2& status) {
  if (status.isFatal() || id != kTristateAttributeID) return nullptr;
  return &_tristate;
}

nTrell100::tObject* tDigChannelExpert::queryChannelExpertInterfaceChainToParent(const nTrell100::tClassID&,
                                                                                nWenda100::tStatus2&) {
  return nullptr;
}

nTrell100::tObject* tDigChannelExpert::queryChannelExpertInterfaceChainToChild(const nTrell100::tClassID&,
                                                                               nWenda100::tStatus2&) {
  return nullptr;
}

void tDigChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) {
  _tristate.exportUserDesiredValue(writer, status);
}

void tDigChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString&,
                                                 nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                                 nWenda100::tStatus2& status) {
  queryChannelAttributePtr(id, attributes, status);
}

void tDigChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                 nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                                 nWenda100::tStatus2& status) {
  if (status.isFatal() || id != kTristateAttributeID) return;
  if (!attributes.push_back(&_tristate)) raise(status, -50352, __LINE__);
}

void tDigChannelExpert::expandChannelContext(nArbo200::tAttributeID, const nArbo200::tString& channelName,
                                             nArbo200::tVector<nArbo200::tString>& channelNames,
                                             nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!channelNames.push_back(channelName)) raise(status, -50352, __LINE__);
}

void tDigChannelExpert::expandEmptyChannelContext(nArbo200::tAttributeID,
                                                  nArbo200::tVector<nArbo200::tString>& channelNames,
                                                  nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!channelNames.push_back(_channelName)) raise(status, -50352, __LINE__);
}

void tDigChannelExpert::initialize(nArbo200::iTaskFacade& taskFacade, tDigDeviceCapabilities* capabilities,
                                   nArbo200::iChannelExpert*, tLineTree* lineTree, const nArbo200::tString& channelName,
                                   const nArbo200::tPhysicalChannelConfiguration&, nArbo200::iDeviceExpert*,
                                   iTristateHelper*, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _taskFacade = &taskFacade;
  _capabilities = capabilities;
  _lineTree = lineTree;
  _channelName = channelName;
  if (_channelName.allocationFailed()) raise(status, -50352, __LINE__);
  _tristate.setOwner(&taskFacade);
  _setTristateDefaultAndRange(&_tristate, status);
}

void tDigChannelExpert::compile(nWenda100::tStatus2& status) { _tristate.refresh(status); }

void tDigChannelExpert::setCoercedAndMarkVerified(nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _tristate.markVerified();
}

void tDigChannelExpert::setInputPrimitiveID(std::uint32_t, nWenda100::tStatus2&) {}
void tDigChannelExpert::setOutputPrimitiveID(std::uint32_t, nWenda100::tStatus2&) {}

void tDigChannelExpert::removeNodesFromLineTree(nWenda100::tStatus2&) {
  if (_lineTree == nullptr) return;
  for (tDigLineInfo* info : _lineInfos) {
    if (info->node != nullptr) _lineTree->removeLine(info->node);
    info->node = nullptr;
  }
}

void tDigChannelExpert::addLine(tLineNode* node, nWenda100::tStatus2& status) {
  tDigLineInfo* info = _createDigLineInfo(status);
  if (info == nullptr) return;
  info->node = node;
  if (!_lineInfos.push_back(info)) {
    delete info;
    raise(status, -50352, __LINE__);
  }
}

std::uint32_t tDigChannelExpert::getChannelType(nWenda100::tStatus2& status) const {
  return status.isFatal() ? 0 : _channelType;
}

void* tDigChannelExpert::_createTristateCommittal(nWenda100::tStatus2&) { return nullptr; }

tDigChannelExpert::tDigLineInfo* tDigChannelExpert::_createDigLineInfo(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* info = new (std::nothrow) tDigLineInfo();
  if (info == nullptr) raise(status, -50352, __LINE__);
  return info;
}

void tDigChannelExpert::_destroyDigLineInfo(tDigLineInfo* info) { delete info; }

void tDigChannelExpert::_cleanup() {
  // Called again from the base destructor after a derived _cleanup: the list is empty then.
  for (tDigLineInfo* info : _lineInfos) delete info;
  _lineInfos.clear();
}

void tDigChannelExpert::_setDIMemMapEnableDefaultAndRange(void*, nWenda100::tStatus2&) {}
void tDigChannelExpert::_setDOMemMapEnableDefaultAndRange(void*, nWenda100::tStatus2&) {}

void tDigChannelExpert::_setTristateDefaultAndRange(nArbo200::tAttribute<std::uint32_t>* tristate,
                                                    nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tristate->setDefaultValue(0, status);
  tristate->setRange(&kTristateRange, nArbo200::tRangeFactory::getRangeInstancePtr(kTristateRange, status));
}

void tDigChannelExpert::_getLineInfoByContext(const nArbo200::tString& name, tLineInfoList& lines,
                                              nWenda100::tStatus2& lookupStatus) const {
  if (lookupStatus.isFatal()) return;
  if (name == _channelName) {
    if (!lines.assign(_lineInfos)) raise(lookupStatus, -50352, __LINE__);
    return;
  }
  const std::u16string device = _capabilities != nullptr ? _capabilities->getName() : std::u16string();
  for (tDigLineInfo* info : _lineInfos) {
    if (info->node != nullptr && namesLine(name, device, info->node->getName()) && !lines.push_back(info)) {
      raise(lookupStatus, -50352, __LINE__);
      return;
    }
  }
  if (lines.empty()) raise(lookupStatus, -200170, __LINE__);
}

}  // namespace nLumo100
