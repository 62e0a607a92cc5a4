#pragma once
#include <cstdint>

#include "nArbo200/channelExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttributeID.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"

namespace nHoldex100 {

// What every channel expert has: its channel's name, the task it was made
// for, and its place in the channel's chain of experts (parent nearer the
// device, child refining this one). Links are not owned.
// NOLINTNEXTLINE(readability-identifier-naming): the host names this abstract base with a t
class tChannelExpert : public nArbo200::iChannelExpert {
 public:
  tChannelExpert() noexcept = default;
  // Name allocation failure: kOutOfMemory.
  tChannelExpert(const nZundes100::tCaseInsensitiveBasicString& channelName, nArbo200::iTaskFacade* taskFacade,
                 nArbo200::iChannelExpert* parent, nWenda100::tStatus2& status) noexcept;
  tChannelExpert(const tChannelExpert&) = delete;
  tChannelExpert& operator=(const tChannelExpert&) = delete;
  ~tChannelExpert() override;

  void setChildChannelExpert(nArbo200::iChannelExpert* child, nWenda100::tStatus2& status) override;
  // This expert's own interface of that class, else the parent's (child's)
  // chain; null on a failing status or when nobody answers.
  nTrell100::tObject* queryChannelExpertInterfaceChainToParent(const nTrell100::tClassID& wanted,
                                                               nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterfaceChainToChild(const nTrell100::tClassID& wanted,
                                                              nWenda100::tStatus2& status) override;

  // Name, facade and parent of a constructed expert; the child stays.
  virtual void initialize(const nZundes100::tCaseInsensitiveBasicString& channelName, nArbo200::iTaskFacade* taskFacade,
                          nArbo200::iChannelExpert* parent, nWenda100::tStatus2& status);
  // The expert's own interfaces (not the chain's).
  virtual nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                          nWenda100::tStatus2& status) = 0;

  // Names this channel in a failing status (report item 0), unless its
  // description already names a channel or a device. Never raises.
  void addChannelNameToStatus(nWenda100::tStatus2& status) const;

  const nZundes100::tCaseInsensitiveBasicString& getChannelName() const noexcept { return _channelName; }
  nArbo200::iTaskFacade* getTaskFacade() const noexcept { return _taskFacade; }
  nArbo200::iChannelExpert* getParentChannelExpert() const noexcept { return _parent; }
  nArbo200::iChannelExpert* getChildChannelExpert() const noexcept { return _child; }

 private:
  void assign(const nZundes100::tCaseInsensitiveBasicString& channelName, nArbo200::iTaskFacade* taskFacade,
              nArbo200::iChannelExpert* parent, nWenda100::tStatus2& status) noexcept;

  nZundes100::tCaseInsensitiveBasicString _channelName;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  nArbo200::iChannelExpert* _child = nullptr;
  nArbo200::iChannelExpert* _parent = nullptr;
};

}  // namespace nHoldex100
