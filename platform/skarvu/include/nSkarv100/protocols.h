#pragma once
// Synchronous scanning nSkarv100: the scanning and track-and-hold protocols
// of an analog-input channel, with their interface tokens.

#include <cstdint>

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nSkarv100 {

// A channel's part in a synchronous scan through a scanning accessory.
class iSynchronousScanningProtocol : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iSynchronousScanningProtocol, nTrell100::tObject);
  // Slot 6: the protocol's own name in a chain of accessories.
  virtual const char16_t* getName(nWenda100::tStatus2& status) = 0;
  virtual void setChannelName(const char16_t* name, nWenda100::tStatus2& status) = 0;            // slot 7
  virtual void setDataSpecificationValue(std::uint32_t value, nWenda100::tStatus2& status) = 0;  // slot 9
  // Slot 10: non-zero when the channel's input is routed through an accessory.
  virtual std::uint32_t isRoutedThroughAccessory(nWenda100::tStatus2& status) = 0;
  // Slot 14: the name of the protocol that must precede this one; empty for none.
  virtual const char16_t* getPredecessorName(nWenda100::tStatus2& status) = 0;
  virtual void setDataPosition(std::uint32_t position, nWenda100::tStatus2& status) = 0;  // slot 17
  virtual double getScanPeriod(nWenda100::tStatus2& status) = 0;                          // slot 18, seconds
  virtual void setScanPeriod(double period, nWenda100::tStatus2& status) = 0;             // slot 19
};

// The hold time a channel's track-and-hold stage asks for.
class iTrackHoldProtocol : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTrackHoldProtocol, nTrell100::tObject);
  virtual double getTime(nWenda100::tStatus2& status) = 0;         // slot 0, seconds
  virtual double getTrackTime(nWenda100::tStatus2& status) = 0;    // slot 2, seconds
  virtual std::uint32_t hasTime(nWenda100::tStatus2& status) = 0;  // slot 4
};

class tSynchronousScanningProtocol : public virtual iSynchronousScanningProtocol {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tSynchronousScanningProtocol, iSynchronousScanningProtocol);
  // A failed construction leaves its error in the status.
  explicit tSynchronousScanningProtocol(nWenda100::tStatus2& status);
  ~tSynchronousScanningProtocol() override;
  tSynchronousScanningProtocol(const tSynchronousScanningProtocol&) = delete;
  tSynchronousScanningProtocol& operator=(const tSynchronousScanningProtocol&) = delete;

  const char16_t* getName(nWenda100::tStatus2& status) override;
  void setChannelName(const char16_t* name, nWenda100::tStatus2& status) override;
  void setDataSpecificationValue(std::uint32_t value, nWenda100::tStatus2& status) override;
  std::uint32_t isRoutedThroughAccessory(nWenda100::tStatus2& status) override;
  const char16_t* getPredecessorName(nWenda100::tStatus2& status) override;
  void setDataPosition(std::uint32_t position, nWenda100::tStatus2& status) override;
  double getScanPeriod(nWenda100::tStatus2& status) override;
  void setScanPeriod(double period, nWenda100::tStatus2& status) override;
};

class tTrackHoldProtocol : public virtual iTrackHoldProtocol {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tTrackHoldProtocol, iTrackHoldProtocol);
  tTrackHoldProtocol();
  ~tTrackHoldProtocol() override;
  tTrackHoldProtocol(const tTrackHoldProtocol&) = delete;
  tTrackHoldProtocol& operator=(const tTrackHoldProtocol&) = delete;

  double getTime(nWenda100::tStatus2& status) override;
  double getTrackTime(nWenda100::tStatus2& status) override;
  std::uint32_t hasTime(nWenda100::tStatus2& status) override;
};

}  // namespace nSkarv100
