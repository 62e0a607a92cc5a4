#pragma once
// tDummyAOCalibrationDataRetriever: the nominal output coefficients {0, 1}
// for a device whose record names no output retriever.
#include "experts/framework/calibrationDataRetriever.h"

namespace nHoldex100 {

class tDummyAOCalibrationDataRetriever final : public iAOCalibrationDataRetriever,
                                               public virtual iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tDummyAOCalibrationDataRetriever, iAOCalibrationDataRetriever, iCalibrationDataRetriever,
                       nTrell100::tObject);

  // Releases the reference it is given; nothing else to load.
  void initialize(ItessaObjectEZPtr configuration, const nHolvar100::tDeviceDescription* device,
                  nWenda100::tStatus2& status) override;
  void loadCalibrationData(nWenda100::tStatus2&) override {}
  // Appends 0.0 and 1.0; a failed append shows in the vector's flag.
  void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                              nWenda100::tStatus2& status) override;
  void getInfoBlock(nArbo200::tVector<std::uint8_t>&, nWenda100::tStatus2&) override {}

  void prepare() override {}
  double getSecondValue() override { return _second; }
  double getFirstValue() override { return _first; }
  void appendNominalCoefficients(nArbo200::tVector<double>& coefficients) override;
  void finish() override {}

 private:
  double _first = 0.0;
  double _second = 0.0;
};

}  // namespace nHoldex100
