/*
 * Holds a channel expert's name, task and neighbours, and answers interface queries along the
 * chain. The constructor and initialize both go through assign, which leaves the child link alone.
 * A query asks the expert itself first and then recurses through the parent or the child, until
 * one answers or the chain ends. Failing statuses can be given the channel's name on their way
 * out.
 */
#include "experts/framework/channelExpert.h"

#include <string>

#include "nWenda100/description.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

constexpr char kSource[] = "tChannelExpert";
// Reported as the line of the failure. Being a fixed number, it does not follow edits as __LINE__
// would.
constexpr std::uint32_t kLineNameAllocation = 61;
using nHolvar100::nQVGarrow_1_0::kTagChannelName;
using nHolvar100::nQVGarrow_1_0::kTagDeviceName;

}  // namespace

tChannelExpert::tChannelExpert(const nZundes100::tCaseInsensitiveBasicString& channelName,
                               nArbo200::iTaskFacade* taskFacade, nArbo200::iChannelExpert* parent,
                               tStatus2& status) noexcept {
  assign(channelName, taskFacade, parent, status);
}

tChannelExpert::~tChannelExpert() {
  _child = nullptr;
  _parent = nullptr;
  _taskFacade = nullptr;
}

void tChannelExpert::assign(const nZundes100::tCaseInsensitiveBasicString& channelName,
                            nArbo200::iTaskFacade* taskFacade, nArbo200::iChannelExpert* parent,
                            tStatus2& status) noexcept {
  // A failed name copy does not stop the method: the facade and parent below are set either way,
  // and also when the status was already failing on entry.
  if (!_channelName.assign(channelName.view())) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineNameAllocation);
  }
  _taskFacade = taskFacade;
  _parent = parent;
}

void tChannelExpert::initialize(const nZundes100::tCaseInsensitiveBasicString& channelName,
                                nArbo200::iTaskFacade* taskFacade, nArbo200::iChannelExpert* parent, tStatus2& status) {
  assign(channelName, taskFacade, parent, status);
}

void tChannelExpert::setChildChannelExpert(nArbo200::iChannelExpert* child, tStatus2& status) {
  // Passing null unlinks the child; under a failing status the old link stays.
  if (status.isNotFatal()) _child = child;
}

nTrell100::tObject* tChannelExpert::queryChannelExpertInterfaceChainToParent(const nTrell100::tClassID& wanted,
                                                                             tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // With experts A, B and C from the device outwards, a query on C asks C, then B, then A. If this
  // expert's own answer is null because the status failed, the next tChannelExpert stops at its
  // fatal check.
  if (nTrell100::tObject* own = queryChannelExpertInterface(wanted, status); own != nullptr) return own;
  return _parent != nullptr ? _parent->queryChannelExpertInterfaceChainToParent(wanted, status) : nullptr;
}

nTrell100::tObject* tChannelExpert::queryChannelExpertInterfaceChainToChild(const nTrell100::tClassID& wanted,
                                                                            tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nTrell100::tObject* own = queryChannelExpertInterface(wanted, status); own != nullptr) return own;
  return _child != nullptr ? _child->queryChannelExpertInterfaceChainToChild(wanted, status) : nullptr;
}

void tChannelExpert::addChannelNameToStatus(tStatus2& status) const {
  if (!status.isFatal()) return;
  // Re-raising drops the old detail, so keep what it held first.
  const std::string component = status.getComponent();
  const std::string file = status.getFile();
  const std::uint32_t line = status.getLine();
  const std::u16string name = _channelName.toU16String();
  const nWenda100::tStatus2Description* existing = status.getDescription();
  // Nothing to preserve here, so a new description with just the channel name is enough.
  if (existing == nullptr) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addStringItem(kTagChannelName, name);
    status._allocateImplementationObject(status.getCode(), component.c_str(), file.c_str(), line, &description);
    return;
  }
  const auto* description = nTrell100::cast<nWenda100::tStatus2Description>(existing->___VlkGetTObject());
  if (description == nullptr) return;
  for (const auto& item : description->getReportItems()) {
    // The first name wins, so an error passing through several experts keeps the one it was given
    // first.
    if (item.tag == kTagChannelName || item.tag == kTagDeviceName) return;
  }
  // Works on a copy, because the existing description goes with the old detail when the status is
  // raised again.
  nWenda100::tStatus2Description named(*description);
  // Takes any failure to add the item, so it cannot replace the error being reported.
  tStatus2 ignored;
  named.addReportItem(kTagChannelName, nWenda100::tIntrinsicTypeReportable<std::u16string>(name), ignored);
  status._allocateImplementationObject(status.getCode(), component.c_str(), file.c_str(), line, &named);
}

}  // namespace nHoldex100
