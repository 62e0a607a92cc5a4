#pragma once
// The channel-expert interfaces of the expert layer: a channel's chain of experts, its scaler and
// multi-attribute access; interfaces are asked for by class-ID token.

#include <cstdint>

#include "nArbo200/tAttributeID.h"
#include "nTrell100/interfaces.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nArbo200 {

class iAttribute;

// One expert of a channel's chain: a parent nearer the device, a child that
// refines it. Interfaces are asked for by class-ID token.
class iChannelExpert {
 public:
  virtual ~iChannelExpert() = default;
  virtual void setChildChannelExpert(iChannelExpert* child, nWenda100::tStatus2& status) = 0;
  virtual iAttribute* queryChannelAttributePtr(tAttributeID id, const tString& channelName,
                                               nWenda100::tStatus2& status) = 0;
  virtual iAttribute* queryChannelAttributePtr(tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual nTrell100::tObject* queryChannelExpertInterfaceChainToParent(const nTrell100::tClassID& wanted,
                                                                       nWenda100::tStatus2& status) = 0;
  virtual nTrell100::tObject* queryChannelExpertInterfaceChainToChild(const nTrell100::tClassID& wanted,
                                                                      nWenda100::tStatus2& status) = 0;
  virtual void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) = 0;
};

// Scale directions of iChannelExpertScaler::scale.
inline constexpr std::uint32_t kScaleDown = 0;       // this expert, then down the child chain
inline constexpr std::uint32_t kUnscaleUp = 1;       // this expert, then up the parent chain
inline constexpr std::uint32_t kScaleFromTop = 2;    // from the top of the parent chain to this expert
inline constexpr std::uint32_t kUnscaleFromEnd = 3;  // from the end of the child chain to this expert

class iChannelExpertScaler : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iChannelExpertScaler, nTrell100::tObject);
  virtual double scale(double value, std::uint32_t kind, std::uint32_t direction, std::uint32_t mode,
                       std::uint32_t* flag, nWenda100::tStatus2& status) = 0;
};

// Several attributes of a channel at once, and the expansion of a channel
// context into channel names.
class iChannelExpertMultiAttributeAccessor : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iChannelExpertMultiAttributeAccessor, nTrell100::tObject);
  virtual void queryChannelAttributePtr(tAttributeID id, const tString& channelName, tVector<iAttribute*>& attributes,
                                        nWenda100::tStatus2& status) = 0;
  virtual void queryChannelAttributePtr(tAttributeID id, tVector<iAttribute*>& attributes,
                                        nWenda100::tStatus2& status) = 0;
  virtual void expandChannelContext(tAttributeID id, const tString& channelName, tVector<tString>& channelNames,
                                    nWenda100::tStatus2& status) = 0;
  virtual void expandEmptyChannelContext(tAttributeID id, tVector<tString>& channelNames,
                                         nWenda100::tStatus2& status) = 0;
};

// Attribute changes taken as one transaction; asked for by token only here.
class iAttributeTransaction : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iAttributeTransaction, nTrell100::tObject);
};

}  // namespace nArbo200
