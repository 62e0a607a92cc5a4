#pragma once
// A K403 module for the self-calibration tests: each internal channel's voltage follows from the PWM duty
// the analog-trigger supervisor holds, coded through per-range gain and offset errors, a cubic converter
// nonlinearity and small deterministic noise.

#include <cmath>
#include <cstdint>
#include <string>

#include "calibration/k403Tables.h"
#include "gantuControl/simulatedRuntime.h"
#include "halmuControl/task.h"
#include "k403Record.h"
#include "runtime/core/physicalValue.h"

namespace holvaruTest {

class tK403Model {
 public:
  static constexpr double kReferenceVolts = 2.5;  // as the image's reference word holds it
  static constexpr double kBoardSensorVolts = 0.776;
  static constexpr double kOutputSpan = 9.0;  // the output at duty 1 (and minus at 0)
  static constexpr double kDivided = 0.018;   // the divided output's share
  static constexpr double kCubic = 0.001;     // at full scale, in codes / full scale
  static constexpr double kFullScale = 32768.0;

  tK403Model() {
    halmuControl::setSampleSource([this](const halmuControl::tSampleQuery& query) { return code(query); });
  }
  ~tK403Model() { halmuControl::setSampleSource({}); }
  tK403Model(const tK403Model&) = delete;
  tK403Model& operator=(const tK403Model&) = delete;

  static double gainError(std::uint32_t range) { return 0.004 - 0.0015 * range; }
  static double offsetError(std::uint32_t range) { return (range % 2 == 0 ? 0.012 : -0.007) * rangeHigh(range) / 10.0; }
  static double rangeHigh(std::uint32_t range) {
    return nHolvar100::tPhysicalValue::toDouble(nHolvar100::kK403Ranges[range].high);
  }
  static double lsb(std::uint32_t range) { return rangeHigh(range) / kFullScale; }
  // What a calibration should find: value = gain x code + offset.
  static double expectedGain(std::uint32_t range) { return lsb(range) / (1.0 + gainError(range)); }
  static double expectedOffset(std::uint32_t range) { return -offsetError(range) / (1.0 + gainError(range)); }
  // The converter's code of an ideal code u.
  static double converter(double u) { return u + kCubic * u * u * u / (kFullScale * kFullScale); }

  double output() const { return kOutputSpan * (2.0 * _duty - 1.0); }
  double nodeVolts(std::uint32_t key) const {
    switch (key) {
      case 274:
        return output();
      case 273:
        return kDivided * output();
      case 263:
        return kReferenceVolts;
      case 266:
        return kBoardSensorVolts;
      case 0:
        return 1.25;
      case 8:
        return -1.25;
      default:
        return 0.0;  // ground
    }
  }
  std::uint64_t samplesServed() const { return _served; }

 private:
  double code(const halmuControl::tSampleQuery& query) {
    if (query.index == 0) refreshDuty();
    ++_served;
    std::u16string name = query.internalChannel;
    if (name.empty()) name = query.physicalChannel.substr(query.physicalChannel.find(u'/') + 1);
    std::uint32_t keyA = 257, keyB = 257;
    for (const auto* c = tK403Record::kInternalChannels; c->name != nullptr; ++c)
      if (name == c->name) keyA = c->keyA, keyB = c->keyB;
    std::uint32_t range = 0;
    for (std::uint32_t r = 0; r < nHolvar100::kK403RangeCount; ++r)
      if (std::fabs(rangeHigh(r) - query.upper) < 1e-9) range = r;
    const double volts = nodeVolts(keyA) - nodeVolts(keyB);
    const double u = (volts * (1.0 + gainError(range)) + offsetError(range)) / lsb(range);
    const double noise = 0.3 * static_cast<double>(static_cast<int>((query.index * 7919u) % 5u) - 2);
    const double c = std::round(converter(u) + noise);
    return std::fmin(32767.0, std::fmax(-32768.0, c));
  }
  void refreshDuty() {
    const auto primitives = gantuControl::analogTriggerPrimitives();
    for (auto p = primitives.rbegin(); p != primitives.rend(); ++p) {
      if (p->applied.empty()) continue;
      const auto& fields = p->applied.back();
      const double a = fields.field3, b = fields.field4;
      _duty = a + b > 0.0 ? a / (a + b) : 0.5;
      return;
    }
  }

  double _duty = 0.5;
  std::uint64_t _served = 0;
};

}  // namespace holvaruTest
