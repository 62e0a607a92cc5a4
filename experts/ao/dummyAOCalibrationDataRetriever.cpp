#include "experts/ao/dummyAOCalibrationDataRetriever.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tDummyAOCalibrationDataRetriever, "nHoldex100::tDummyAOCalibrationDataRetriever");

void tDummyAOCalibrationDataRetriever::initialize(ItessaObjectEZPtr configuration,
                                                  const nHolvar100::tDeviceDescription*, nWenda100::tStatus2&) {
  configuration.reset();
}

void tDummyAOCalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                              nArbo200::iChannelExpert*, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  appendNominalCoefficients(coefficients);
}

void tDummyAOCalibrationDataRetriever::appendNominalCoefficients(nArbo200::tVector<double>& coefficients) {
  coefficients.push_back(0.0);
  coefficients.push_back(1.0);
}

}  // namespace nHoldex100
