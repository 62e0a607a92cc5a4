#pragma once
// The application services a task answers: its channel manager (names, attributes, copies of its channels
// into another task) and the remote target the task runs on.

#include "nArbo200/iAttribute.h"
#include "nArbo200/tAttributeID.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nVento100 {

class iChannelManager : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iChannelManager, nTrell100::tObject);
  virtual void slot0() noexcept {}
  virtual void slot1() noexcept {}
  // Slot 2: every channel of the task, in task order.
  virtual void getChannelNames(nArbo200::tVector<nArbo200::tString>& names, nWenda100::tStatus2& status) = 0;
  // Slot 3: the attribute objects of the channel the manager serves (a
  // step's owner channel) with this ID, not owned by the caller.
  virtual void getOwnerChannelAttributes(nArbo200::tAttributeID id,
                                         nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                         nWenda100::tStatus2& status) = 0;
  // Slot 4: the attribute object of each listed channel that has it (not
  // owned by the caller).
  virtual void getChannelAttributes(const nArbo200::tVector<nArbo200::tString>& channels, nArbo200::tAttributeID id,
                                    nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                    nWenda100::tStatus2& status) = 0;
  // Slot 5: the channels that have the attribute.
  virtual void getChannelsWithAttribute(nArbo200::tAttributeID id, nArbo200::tVector<nArbo200::tString>& channels,
                                        nWenda100::tStatus2& status) = 0;
  virtual void slot6() noexcept {}
  virtual void slot7() noexcept {}
  virtual void slot8() noexcept {}
  virtual void slot9() noexcept {}
  // Slot 10: copies every channel, with its attributes' values and states.
  virtual void copyChannelsTo(iChannelManager* target, nWenda100::tStatus2& status) = 0;
  virtual void slot11() noexcept {}
  // Slot 12.
  virtual void removeChannel(const nArbo200::tString& name, nWenda100::tStatus2& status) = 0;
};

class iRemoteTargetAccessor : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iRemoteTargetAccessor, nTrell100::tObject);
  virtual void slot0() noexcept {}
  // Slot 1: the remote target's name; empty for the local machine.
  virtual void getRemoteTarget(nArbo200::tString& target, nWenda100::tStatus2& status) = 0;
};

}  // namespace nVento100
