#pragma once
// The USB Lxxx calibration data retrievers: one calibration block read through the configuration's
// EEPROM capability, value pairs per AI range, channel and terminal configuration and per AO channel.
#include <cstdint>

#include "experts/framework/calibrationDataRetriever.h"

namespace nHoldex100 {

class tBase_USB_Lxxx_CalibrationDataRetriever : public virtual iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tBase_USB_Lxxx_CalibrationDataRetriever, iCalibrationDataRetriever);
  tBase_USB_Lxxx_CalibrationDataRetriever() noexcept = default;
  ~tBase_USB_Lxxx_CalibrationDataRetriever() override;
  tBase_USB_Lxxx_CalibrationDataRetriever(const tBase_USB_Lxxx_CalibrationDataRetriever&) = delete;
  tBase_USB_Lxxx_CalibrationDataRetriever& operator=(const tBase_USB_Lxxx_CalibrationDataRetriever&) = delete;

  void initialize(ItessaObjectEZPtr configuration, const nHolvar100::tDeviceDescription* device,
                  nWenda100::tStatus2& status) override;
  void loadCalibrationData(nWenda100::tStatus2& status) override;
  void getInfoBlock(nArbo200::tVector<std::uint8_t>& block, nWenda100::tStatus2& status) override;

  const std::uint8_t* calibrationBlock() const noexcept { return _calibrationBlock; }
  std::uint32_t simulated() const noexcept { return _simulated; }

 protected:
  const nHolvar100::tDeviceDescription* deviceRecord() const noexcept { return _deviceRecord; }
  // The big-endian float at offset of the block: a missing block -50004, one
  // beyond it -50150.
  float blockFloat(std::uint64_t offset, nWenda100::tStatus2& status) const;

 private:
  std::uint32_t blockSize() const noexcept;

  ItessaObjectEZPtr _configuration;
  const nHolvar100::tDeviceDescription* _deviceRecord = nullptr;
  std::uint32_t _simulated = 0;
  std::uint8_t* _calibrationBlock = nullptr;
};

class tUSB_Lxxx_AICalibrationDataRetriever : public tBase_USB_Lxxx_CalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tUSB_Lxxx_AICalibrationDataRetriever, tBase_USB_Lxxx_CalibrationDataRetriever);
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
};

class tUSB_Lxxx_AOCalibrationDataRetriever : public tBase_USB_Lxxx_CalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tUSB_Lxxx_AOCalibrationDataRetriever, tBase_USB_Lxxx_CalibrationDataRetriever);
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
};

}  // namespace nHoldex100
