#pragma once
// tDummyAICalibrationDataRetriever: the AI retriever of devices without stored input calibration; nominal
// coefficients from the selected range and the converter's resolution, neutral hardware and K405 answers.

#include <cstdint>

#include "experts/framework/calibrationDataRetriever.h"
#include "experts/framework/configurationObject.h"
#include "nArbo200/channelExperts.h"
#include "nArbo200/tAttributeID.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

class tDummyAICalibrationDataRetriever : public iAICalibrationDataRetriever,
                                         public virtual iK405CalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tDummyAICalibrationDataRetriever, iAICalibrationDataRetriever, iK405CalibrationDataRetriever);

  // Stores the first record it is given and reads the simulated flag.
  void initialize(ItessaObjectEZPtr configuration, const nHolvar100::tDeviceDescription* device,
                  nWenda100::tStatus2& status) override;
  void loadCalibrationData(nWenda100::tStatus2& status) override;
  // Appends {0, (high - low) / codes}; without a stored record -50004 and
  // nothing appended.
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
  void getInfoBlock(nArbo200::tVector<std::uint8_t>& block, nWenda100::tStatus2& status) override;
  // Exactly {0, 0}, whatever the vector held.
  void getHardwareCoefficients(nArbo200::iChannelExpert* channel, nArbo200::tVector<std::uint32_t>& words,
                               nWenda100::tStatus2& status) override;
  void setOffsetMode(std::uint32_t mode, nWenda100::tStatus2& status) override;
  void setOffset(double offset, nWenda100::tStatus2& status) override;
  // Appends the pair's two zeros; the by-value object is released.
  void getCoefficients(nArbo200::tVector<double>& coefficients, std::uint32_t first, std::uint32_t second,
                       ItessaObjectEZPtr object, nWenda100::tStatus2& status) override;

  std::uint32_t simulated() const noexcept { return _simulated; }

 private:
  double _pair[2] = {0.0, 0.0};
  const nHolvar100::tDeviceDescription* _device = nullptr;
  std::uint32_t _simulated = 1;
};

}  // namespace nHoldex100
