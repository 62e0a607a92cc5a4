#pragma once
#include <cstdint>

#include "nFerro100/physicalChannelInfo.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

// The physical-channel suppliers the hardware configuration creates by name
// to list a device's channels: one information object per entry of the
// channel description of the device's record, in the record's list order.
// The Plex supplier also names every digital line "line<n>", numbered per
// device across all ports.
namespace nHoldex100 {

class tPhysicalChannelSupplier : public nFerro100::iPhysicalChannelSupplier {
 public:
  HOLVARU_BROKER_CLASS(tPhysicalChannelSupplier, nFerro100::iPhysicalChannelSupplier);
  ~tPhysicalChannelSupplier() override = default;

  void supplyPhysicalChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                              nFerro100::tMHWConfiguration& configuration, nWenda100::tStatus2& status) override;
  virtual void supplyAIChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                                nWenda100::tStatus2& status);
  virtual void supplyAOChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                                nWenda100::tStatus2& status);
  virtual void supplyDigitalChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                                     nWenda100::tStatus2& status);
  virtual void supplyCounterChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                                     nWenda100::tStatus2& status);
  virtual void supplyExtraChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                                   nWenda100::tStatus2& status);
  virtual void supplyLastExtraChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                                       nWenda100::tStatus2& status);
  // Adds the aliases of a digital entry; none in this class.
  virtual void addAliases(const nHolvar100::tPhysicalChannelEntry& entry, nFerro100::tWideTextList& aliases,
                          nWenda100::tStatus2& status);

 protected:
  // The record found by the last supply call; null until then.
  const nHolvar100::tDeviceDescription* _deviceDescription = nullptr;

 private:
  nFerro100::tPhysicalChannelInfo* addEntry(const nHolvar100::tPhysicalChannelEntry& entry,
                                            const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                                            nWenda100::tStatus2& status);
  void addEntries(nHolvar100::tEntryList entries, const nTrell100::tGUID& device,
                  nFerro100::tPhysicalChannelInfoList& list, nWenda100::tStatus2& status);
  void addDigitalFields(const nHolvar100::tPhysicalChannelEntry& entry, nFerro100::tPhysicalChannelInfo& info,
                        nWenda100::tStatus2& status);
};

class tPlexPhysicalChannelSupplier : public tPhysicalChannelSupplier {
 public:
  HOLVARU_BROKER_CLASS(tPlexPhysicalChannelSupplier, tPhysicalChannelSupplier);

  // Restarts the line numbering, then supplies as the base does.
  void supplyPhysicalChannels(const nTrell100::tGUID& device, nFerro100::tPhysicalChannelInfoList& list,
                              nFerro100::tMHWConfiguration& configuration, nWenda100::tStatus2& status) override;
  void addAliases(const nHolvar100::tPhysicalChannelEntry& entry, nFerro100::tWideTextList& aliases,
                  nWenda100::tStatus2& status) override;

 private:
  std::uint32_t _lineCounter = 0;
};

}  // namespace nHoldex100
