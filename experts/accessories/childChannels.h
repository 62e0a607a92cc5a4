#pragma once
// The child-channel list of an accessory device expert: adopting a channel
// made over the parent's, and dropping it again when the channel is disabled.
#include <cstddef>

#include "nArbo200/channelExperts.h"
#include "nArbo200/deviceExperts.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

// The parent's disableChannel on a status of its own, merged back: a parent
// idle under an error would otherwise keep the channel it just made.
void disableParentChannel(nArbo200::iDeviceExpert* parent, const nArbo200::tString& channelName,
                          nWenda100::tStatus2& status);

// Keeps a freshly made child of parentChannel; on any failure it is freed and
// the parent's channel is taken back, so no half-made pair is left.
template <class tChannel>
tChannel* adoptChildChannel(nArbo200::iDeviceExpert* parent, nArbo200::iChannelExpert* parentChannel, tChannel* channel,
                            nHolvar100::tSafeVector<tChannel*>& channels, const nArbo200::tString& channelName,
                            nWenda100::tStatus2& status) {
  if (channel == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  if (status.isNotFatal() && !channels.push_back(channel)) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  if (status.isFatal()) {
    delete channel;
    disableParentChannel(parent, channelName, status);
    return nullptr;
  }
  parentChannel->setChildChannelExpert(channel, status);
  return channel;
}

template <class tChannel>
void disableChildChannel(nArbo200::iDeviceExpert* parent, nHolvar100::tSafeVector<tChannel*>& channels,
                         const nArbo200::tString& channelName, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (parent != nullptr) parent->disableChannel(channelName, status);
  // A parent that refused still holds its channel, whose child this is.
  if (status.isFatal()) return;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    if (channels[i]->getChannelName() == channelName) {
      delete channels[i];
      channels.erase(i);
      break;
    }
  }
  if (channels.allocationFailed()) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
}

}  // namespace nHoldex100
