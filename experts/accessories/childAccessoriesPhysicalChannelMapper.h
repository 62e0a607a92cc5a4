#pragma once
// tChildAccessoriesPhysicalChannelMapper: which device experts serve an
// analog-input channel through the accessories the user connected.
#include <cstdint>
#include "runtime/core/safeVector.h"

#include "experts/framework/configurationObject.h"
#include "nFerro100/hwConfiguration.h"
#include "nFerro100/physicalChannelMapper.h"
#include "runtime/core/broker.h"
#include "runtime/core/caseInsensitiveString.h"

// Which device experts serve an analog-input channel of one of the module's
// devices: the connection or cold-junction expert of each accessory the
// user connected, or the device's own connection expert.
namespace nHoldex100 {

inline constexpr char kConnectionDeviceExpertClass[] = "nHoldex100::tConnectionDeviceExpert";
inline constexpr char kCJCAccessoryDeviceExpertClass[] = "nHoldex100::tCJCAccessoryDeviceExpert";

// The identifier a connection's list elements are asked about; the first
// that answers 0 carries the cold-junction flag.
inline constexpr nTrell100::tGUID kConnectionElementIdentifier = {
    0xF217FAF1u, 0x4D84u, 0x3FD9u, {0x39, 0xE8, 0xCF, 0x0A, 0xF3, 0xA0, 0xEE, 0x83}};

class tChildAccessoriesPhysicalChannelMapper : public virtual nFerro100::iParentPhysicalChannelMapper {
 public:
  HOLVARU_BROKER_CLASS(tChildAccessoriesPhysicalChannelMapper, nFerro100::iParentPhysicalChannelMapper);

  void mapPhysicalChannels(nFerro100::tMHWConfiguration* configuration,
                           const nFerro100::tPhysicalChannelMapping& channel,
                           nFerro100::tPhysicalChannelMappingList& result, nWenda100::tStatus2& status) override;
};

// {object, [the channel's first name unless empty], class}, appended for a
// position below 1, else inserted at that index.
void addMapping(nFerro100::tPhysicalChannelMappingList& result, const nTrell100::tGUID& objectID,
                const nFerro100::tPhysicalChannelMapping& channel, const char* expertClass, std::int32_t position,
                nWenda100::tStatus2& status);

// Whether the connection sits on the connector the terminal name gives; an
// empty name is on every connector.
bool isOnAccessoryConnector(const nZundes100::tCaseInsensitiveBasicString& terminalName,
                            const nTrell100::tGUID& connectionID, ItessaStorageEZPtr storage,
                            nWenda100::tStatus2& status);

// The objects of a list property, each held with a reference of the list's.
void readObjectListProperty(ItessaObjectEZPtr& object, std::uint32_t property,
                            nHolvar100::tSafeVector<ItessaObjectEZPtr>& list, nWenda100::tStatus2& status);

}  // namespace nHoldex100
