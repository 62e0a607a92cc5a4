/*
 * Declares a pair of experts that are stacked on a parent device expert and its channels. The
 * device expert creates one channel expert around each channel its parent creates, and passes down
 * the product number and device description needed to find the accessory record. The channel
 * expert turns the parent's terminal texts into those of the accessory on demand and keeps the
 * results for later queries.
 */
#pragma once
// The connection accessory experts: channels pass through unchanged and
// report the accessory and pins where the user finds the signal.
#include <cstdint>

#include "experts/accessories/accessoryDescription.h"
#include "experts/accessories/childChannels.h"
#include "experts/framework/capsProvider.h"
#include "experts/framework/channelExpert.h"
#include "experts/framework/configurationObject.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tAttribute.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/broker.h"
#include "runtime/core/safeVector.h"

// Pass-through experts of a connection accessory: the device's channels run
// through it unchanged, and each channel reports on which accessory and on
// which of its pins the user finds the signal.
namespace nHoldex100 {

using nHolvar100::kAttrAccessoryGroundTerminal;
using nHolvar100::kAttrAccessoryName;
using nHolvar100::kAttrAccessorySecondTerminal;
using nHolvar100::kAttrAccessoryTerminal;

// Its lifetime belongs to the device expert that created it. Attribute pointers it returns for the
// four accessory attributes point into its own storage and must not be used after it is gone.
class tConnectionChannelExpert final : public tChannelExpert {
 public:
  HOLVARU_PLATFORM_ALLOCATED;

  tConnectionChannelExpert(nArbo200::iTaskFacade* taskFacade, nArbo200::iChannelExpert* parent,
                           const nArbo200::tString& channelName, std::uint32_t accessoryProductID,
                           const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status) noexcept;
  ~tConnectionChannelExpert() override;

  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  // Answers the four accessory attributes itself and fills them if necessary; every other ID goes
  // to the parent channel.
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                  nWenda100::tStatus2& status) override;

  // Fills the four wiring attributes from the parent channel and the
  // accessory record; stays not ready while the accessory is unknown or not
  // a connection accessory.
  void ensureWiringAttributes(nWenda100::tStatus2& status);

 private:
  // Defined in the source file only, which is why the member below is a raw pointer and the
  // destructor is not written inline.
  struct tWiringAttributes;
  using tText = nArbo200::tAttribute<nArbo200::tString>;
  // Returns null only with the status set, so callers may simply stop on null.
  tText* parentText(nArbo200::tAttributeID id, nWenda100::tStatus2& status);
  // Both fill methods read _accessory and _wiring without a check, so they may run only after
  // ensureWiringAttributes has set them.
  void fillTerminals(nWenda100::tStatus2& status);
  void fillGroundTerminal(nWenda100::tStatus2& status);

  // Stays null until a lookup by product number and device succeeds; it is looked up again on each
  // attempt until the attributes are ready.
  const tAccessoryDescription* _accessory = nullptr;
  const nHolvar100::tDeviceDescription* _device;
  std::uint32_t _accessoryProductID;
  // Becomes 1 only after a complete fill and is never reset, so later changes in the parent's
  // texts are not picked up.
  std::uint32_t _attributesReady = 0;
  // Owned here and deleted in the destructor; null until the first query for an accessory
  // attribute.
  tWiringAttributes* _wiring = nullptr;
};

// Being an iCapsProvider as well lets accessories be stacked: each one asks its parent for the
// device description and offers it to the next.
class tConnectionDeviceExpert : public virtual nArbo200::iDeviceExpert, public virtual iCapsProvider {
 public:
  HOLVARU_BROKER_CLASS(tConnectionDeviceExpert, nArbo200::iDeviceExpert, iCapsProvider);

  tConnectionDeviceExpert() noexcept = default;
  tConnectionDeviceExpert(const tConnectionDeviceExpert&) = delete;
  tConnectionDeviceExpert& operator=(const tConnectionDeviceExpert&) = delete;
  ~tConnectionDeviceExpert() override;

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                                nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  void setParentExpert(nArbo200::iDeviceExpert* parent, nWenda100::tStatus2& status) override;
  void addChildExpert(nArbo200::iDeviceExpert* child, nWenda100::tStatus2& status) override;
  nArbo200::iChannelExpert* createChannel(const nArbo200::tString& channelName,
                                          const nArbo200::tPhysicalChannelConfigurationItr& where,
                                          nWenda100::tStatus2& status) override;
  void disableChannel(const nArbo200::tString& channelName, nWenda100::tStatus2& status) override;
  void exportDeviceAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  void analyzeChannels(nWenda100::tStatus2& status) override;
  void analyzeTiming(nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;

  // Null until setParentExpert has succeeded, because the description is taken from the parent.
  const nHolvar100::tDeviceDescription* getCaps() override { return _device; }

 private:
  // Not owned. createChannel fails with kNullPointer while this is null, whereas device attribute
  // queries then just return null.
  nArbo200::iDeviceExpert* _parent = nullptr;
  nHolvar100::tSafeVector<nArbo200::iDeviceExpert*> _children;
  // The experts in here are owned and are deleted by the destructor.
  nHolvar100::tSafeVector<tConnectionChannelExpert*> _channels;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  ItessaObjectEZPtr _configuration;
  // Handed to each channel at its creation, so the parent has to be set before the first channel
  // is created.
  const nHolvar100::tDeviceDescription* _device = nullptr;
};

}  // namespace nHoldex100
