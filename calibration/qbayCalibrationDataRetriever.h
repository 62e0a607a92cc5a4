#pragma once
// The module calibration data retrievers: the base that loads a module's EEPROM image once and reads typed
// items by calibration context, and the AI, hardware, ZCal, K405 and AO retrievers on it.
#include <cstdint>

#include "eeprom/qbayContentMap.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "nTosk110/calibrationContext.h"
#include "nTrell100/guid.h"
#include "runtime/core/safeVector.h"

namespace nHoldex100 {

// The EEPROM capability class of the hardware configuration.
inline constexpr nTrell100::tGUID kEEPROMCapabilityClassID{
    0xD516205Eu, 0x2FE4, 0x3803, {0x11, 0x5B, 0x8B, 0xEF, 0x28, 0x87, 0x5D, 0x96}};
inline constexpr std::uint32_t kPropertyCalibrationReady = 0x58C00023u;
inline constexpr std::uint32_t kPropertyCapabilityStatus = 0x5AC00024u;

inline constexpr std::int32_t kCalibrationNotReady = -200324;
inline constexpr std::int32_t kNoEEPROMCapability = -50303;
inline constexpr std::int32_t kEEPROMReadCountMismatch = -200157;
inline constexpr std::int32_t kZeroGainWarning = 200046;

// Loads the module image through the configuration's EEPROM capability (or a
// private runtime when the record asks for it) and reads items from it.
class tBaseQBayCalibrationDataRetriever : public virtual iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tBaseQBayCalibrationDataRetriever, iCalibrationDataRetriever);
  tBaseQBayCalibrationDataRetriever() noexcept = default;
  ~tBaseQBayCalibrationDataRetriever() override;
  tBaseQBayCalibrationDataRetriever(const tBaseQBayCalibrationDataRetriever&) = delete;
  tBaseQBayCalibrationDataRetriever& operator=(const tBaseQBayCalibrationDataRetriever&) = delete;

  // The channel's attributes that name its items; what the channel lacks stays out.
  virtual void captureChannelAttributes(nArbo200::iChannelExpert* channel, nTosk110::tCalibrationContext& context,
                                        nWenda100::tStatus2& status);

  void initialize(ItessaObjectEZPtr configuration, const nHolvar100::tDeviceDescription* device,
                  nWenda100::tStatus2& status) override;
  void loadCalibrationData(nWenda100::tStatus2& status) override;
  void getInfoBlock(nArbo200::tVector<std::uint8_t>& block, nWenda100::tStatus2& status) override;

  double readCalibrationItem(const nTosk110::tCalibrationContext& context, double multiplier, std::uint32_t type,
                             nWenda100::tStatus2& status);
  std::uint32_t readRawCalibrationItem(const nTosk110::tCalibrationContext& context, std::uint32_t type,
                                       nWenda100::tStatus2& status);

  const nHolvar100::tSafeVector<std::uint8_t>& image() const noexcept { return _image; }
  nHolvar100::tQBayContentMap* contentMap() const noexcept { return _contentMap; }
  std::uint32_t simulated() const noexcept { return _simulated; }
  const nHolvar100::tDeviceDescription* deviceRecord() const noexcept { return _deviceRecord; }

 protected:
  // The captured attributes with key 10717 = coefficient.
  void coefficientContext(nArbo200::iChannelExpert* channel, std::int32_t coefficient,
                          nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status);
  // {offset, gain} from the channel's limits and the converter alone.
  void appendNominalCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                                 nWenda100::tStatus2& status);
  void selectSelfArea() noexcept;

 private:
  // The item's stored bytes, or null (with the status set).
  const std::uint8_t* locate(const nTosk110::tCalibrationContext& context, std::uint32_t type,
                             nWenda100::tStatus2& status);
  void loadThroughRuntime(nWenda100::tStatus2& status);
  void loadThroughCapability(nWenda100::tStatus2& status);
  bool resizeImage(std::uint32_t size, nWenda100::tStatus2& status);
  void buildContentMap(nWenda100::tStatus2& status);

  ItessaObjectEZPtr _configuration;
  const nHolvar100::tDeviceDescription* _deviceRecord = nullptr;
  nTrell100::tGUID _deviceGUID;
  std::uint32_t _simulated = 0;
  nHolvar100::tSafeVector<std::uint8_t> _image;
  nHolvar100::tQBayContentMap* _contentMap = nullptr;
  nHolvar100::tSafeVector<std::uint8_t> _infoBlock;
};

class tBaseQBay_AICalibrationDataRetriever : public virtual tBaseQBayCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tBaseQBay_AICalibrationDataRetriever, tBaseQBayCalibrationDataRetriever);
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
};

class tQBay_AIHardwareCalibrationDataRetriever : public tBaseQBay_AICalibrationDataRetriever,
                                                 public virtual iHardwareCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tQBay_AIHardwareCalibrationDataRetriever, tBaseQBay_AICalibrationDataRetriever,
                       iHardwareCalibrationDataRetriever);
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
  void getHardwareCoefficients(nArbo200::iChannelExpert* channel, nArbo200::tVector<std::uint32_t>& words,
                               nWenda100::tStatus2& status) override;
};

class tQBay_ZCalCalibrationDataRetriever : public tBaseQBay_AICalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tQBay_ZCalCalibrationDataRetriever, tBaseQBay_AICalibrationDataRetriever);
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
};

class tK405CalibrationDataRetriever : public tQBay_AIHardwareCalibrationDataRetriever,
                                      public virtual iK405CalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tK405CalibrationDataRetriever, tQBay_AIHardwareCalibrationDataRetriever,
                       iK405CalibrationDataRetriever);
  void captureChannelAttributes(nArbo200::iChannelExpert* channel, nTosk110::tCalibrationContext& context,
                                nWenda100::tStatus2& status) override;
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
  void setOffsetMode(std::uint32_t mode, nWenda100::tStatus2& status) override;
  void setOffset(double offset, nWenda100::tStatus2& status) override;

 private:
  std::uint32_t _offsetMode = 0;
  double _offset = 0.0;
};

class tBaseQBay_AOCalibrationDataRetriever : public virtual tBaseQBayCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tBaseQBay_AOCalibrationDataRetriever, tBaseQBayCalibrationDataRetriever);
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
};

}  // namespace nHoldex100
