#pragma once
// The K403 module as a record the table does not hold, built over the K407's: internal channels by the
// calibration library's key pairs, layout bits 0x6D, four calibrated ranges, self-calibration and the K403
// board calibrator.

#include <cstdint>

#include "calibration/k403Tables.h"
#include "runtime/core/deviceDescription.h"

namespace holvaruTest {

inline constexpr char kK403AnalogTriggerSupervisor[] = "nHolvar100::tK403AnalogTriggerSupervisor";
inline constexpr char kK403BoardCalibratorClass[] = "nHolvar100::tK403BoardCalibrator";
// The ranges of kK403Ranges that the module stores coefficients for.
inline constexpr std::uint32_t kK403CalibratedRanges[4] = {0, 1, 3, 5};  // +-10 V, +-5 V, +-1 V, +-200 mV

struct tK403Record {
  // {maximum offset, -, minimum offset, maximum gain, -, minimum gain}
  static constexpr double kLimits[6] = {1.0, 0.0, -1.0, 1.0e-2, 0.0, 0.0};

  explicit tK403Record(std::uint32_t converterCount = 1) {
    const nHolvar100::tDeviceDescription& base = *nHolvar100::kDeviceDescriptions[14];
    frontEnd = *base.ai->converter[0].frontEnd;
    frontEnd.internalChannels = kInternalChannels;
    for (auto& c : converters) c = base.ai->converter[0];
    for (auto& c : converters) c.frontEnd = &frontEnd;
    ai = *base.ai;
    ai.converterCount = converterCount;
    ai.converter = converters;
    ai.analogTriggerSupervisor = kK403AnalogTriggerSupervisor;
    for (std::uint32_t i = 0; i < 4; ++i) entries[i] = {&nHolvar100::kK403Ranges[kK403CalibratedRanges[i]], kLimits};
    entries[4] = {nullptr, nullptr};
    textLimits = *base.calibration->capabilities->list->textLimits;
    textLimits.textWrites = 1;  // the K403 writes its texts and password
    capabilityList.textLimits = &textLimits;
    capabilities = *base.calibration->capabilities;
    capabilities.capabilityBits = 0x6D;
    capabilities.list = &capabilityList;
    calibration = *base.calibration;
    calibration.boardCalibratorClass = kK403BoardCalibratorClass;
    calibration.calRanges = &ranges;
    calibration.calibrationManagerClass = "nHolvar100::tEmbeddedK403CalibrationManager";
    calibration.capabilities = &capabilities;
    calibration.selfCalibrationFlag = 1;
    calibration.temperatureSignFlag = 1;  // the sensor is read against ground
    calibration.externalCalibrationTables[0] = &externalTable;
    calibration.externalCalibrationTables[1] = nullptr;
    calibration.aiLayout = &layout;
    record = base;
    record.productName = "K403 (synthetic)";
    record.ai = &ai;
    record.calibration = &calibration;
  }
  tK403Record(const tK403Record&) = delete;
  tK403Record& operator=(const tK403Record&) = delete;

  // Output, references, ground and board sensor of the library's
  // acquisitions, each by its key pair.
  static constexpr nHolvar100::tAIInternalChannel kInternalChannels[] = {
      {u"_pwm_vs_aignd", 274, 257},  {u"_ref_vs_pwm", 263, 274},      {u"_aignd_vs_pwm", 257, 274},
      {u"_refA_vs_pwm", 0, 274},     {u"_refB_vs_pwm", 8, 274},       {u"_aignd_vs_aignd", 257, 257},
      {u"_pwmB_vs_aignd", 273, 257}, {u"_ref_vs_aignd", 263, 257},    {u"_refA_vs_aignd", 0, 257},
      {u"_refB_vs_aignd", 8, 257},   {u"_aignd_vs_sensor", 257, 266}, {nullptr, 0, 0},
  };

  nHolvar100::tAIFrontEndDescription frontEnd{};
  nHolvar100::tAIConverterDescription converters[4]{};
  nHolvar100::tAIDescription ai{};
  nHoltrim100::tCalRangeEntry entries[5]{};
  nHoltrim100::tCalRanges ranges{entries};
  nHolvar100::tCalibrationTextLimits textLimits{};
  nHolvar100::tCalibrationCapabilityList capabilityList{};
  nHolvar100::tAICalibrationDataBlock capabilities{};
  // Gains u32 (x 10^-12), offsets i32 (x 10^-9), polynomial terms f32.
  nHolvar100::tAICalibrationLayout layout{0, -12, -9, 0, 0, 7, 4, 1, 0};
  nHolvar100::tExternalCalibrationTable externalTable{1};
  nHolvar100::tCalibrationDescription calibration{};
  nHolvar100::tDeviceDescription record{};
};

}  // namespace holvaruTest
