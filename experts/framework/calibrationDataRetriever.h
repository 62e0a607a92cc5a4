#pragma once
// Calibration data retriever interfaces: what the AI and AO experts ask a
// device's retriever for, and newCalibrationDataRetriever to make one by name.
// All are registered abstract; the retriever classes live in calibration/.
#include <cstdint>

#include "experts/framework/configurationObject.h"
#include "nArbo200/channelExperts.h"
#include "nArbo200/tAttributeID.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

// Coefficients {c0, c1, ...}: value = c0 + c1 x + c2 x^2 + ...
class iCalibrationDataRetriever : public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(iCalibrationDataRetriever, nTrell100::tObject);
  // Takes its own reference to the configuration object.
  virtual void initialize(ItessaObjectEZPtr configuration, const nHolvar100::tDeviceDescription* device,
                          nWenda100::tStatus2& status) = 0;
  virtual void loadCalibrationData(nWenda100::tStatus2& status) = 0;
  // Appends; callers clear the vector first.
  virtual void getScalingCoefficients(nArbo200::tVector<double>& coefficients, nArbo200::iChannelExpert* channel,
                                      nWenda100::tStatus2& status) = 0;
  virtual void getInfoBlock(nArbo200::tVector<std::uint8_t>& block, nWenda100::tStatus2& status) = 0;
};

// Calibration the hardware applies itself: the raw words it takes.
class iHardwareCalibrationDataRetriever : public virtual iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(iHardwareCalibrationDataRetriever, iCalibrationDataRetriever, nTrell100::tObject);
  virtual void getHardwareCoefficients(nArbo200::iChannelExpert* channel, nArbo200::tVector<std::uint32_t>& words,
                                       nWenda100::tStatus2& status) = 0;
};

// The K405's run-time offset; both store only while the status is good.
class iK405CalibrationDataRetriever : public virtual iHardwareCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(iK405CalibrationDataRetriever, iHardwareCalibrationDataRetriever, iCalibrationDataRetriever,
                       nTrell100::tObject);
  virtual void setOffsetMode(std::uint32_t mode, nWenda100::tStatus2& status) = 0;
  virtual void setOffset(double offset, nWenda100::tStatus2& status) = 0;
};

// Implemented by the nominal AI and AO retrievers only.
class iAICalibrationDataRetriever : public virtual iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(iAICalibrationDataRetriever, iCalibrationDataRetriever, nTrell100::tObject);
  // Appends the retriever's own coefficient pair; the by-value object is
  // released whatever the status.
  virtual void getCoefficients(nArbo200::tVector<double>& coefficients, std::uint32_t first, std::uint32_t second,
                               ItessaObjectEZPtr object, nWenda100::tStatus2& status) = 0;
};

// The nominal AO retriever's own interface; nothing calls through it.
class iAOCalibrationDataRetriever : public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(iAOCalibrationDataRetriever, nTrell100::tObject);
  virtual void initialize(ItessaObjectEZPtr configuration, const nHolvar100::tDeviceDescription* device,
                          nWenda100::tStatus2& status) = 0;
  virtual void prepare() = 0;
  virtual double getSecondValue() = 0;
  virtual double getFirstValue() = 0;
  virtual void appendNominalCoefficients(nArbo200::tVector<double>& coefficients) = 0;
  virtual void finish() = 0;
};

// Registered by name only; nothing implements it.
class iAnalogTriggerCalibrationDataRetriever : public virtual iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(iAnalogTriggerCalibrationDataRetriever, iCalibrationDataRetriever, nTrell100::tObject);
};

// Makes the retriever class by name: unknown -50004, not a retriever -89000
// (the instance deleted again).
iCalibrationDataRetriever* newCalibrationDataRetriever(const char* className, nWenda100::tStatus2& status) noexcept;

}  // namespace nHoldex100
