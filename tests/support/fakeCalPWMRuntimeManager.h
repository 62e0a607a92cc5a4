#pragma once
// tFakeCalPWMRuntimeManager: a PWM reference for tests that logs its calls into
// a shared log and remembers the last value set, whose duty cycle the
// reference gives.
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/calPWMRuntimeManager.h"

namespace nHolvar100 {

class tFakeCalPWMRuntimeManager final : public iCalPWMRuntimeManager {
 public:
  std::vector<std::string>* log = nullptr;
  std::uint32_t value = 0;
  void open(nWenda100::tStatus2& status) override {
    if (status.isNotFatal()) log->push_back("pwm.open");
  }
  void close(nWenda100::tStatus2& status) override {
    if (status.isNotFatal()) log->push_back("pwm.close");
  }
  void setValueAndRun(std::uint32_t v, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    value = v;
    log->push_back("pwm.set " + std::to_string(v & 0xFFFF) + " " + std::to_string(v >> 16));
  }
  // Low word high, high word low; 0 before any value.
  double duty() const {
    const double a = value & 0xFFFF;
    const double b = value >> 16;
    return a + b > 0 ? a / (a + b) : 0.0;
  }
};

}  // namespace nHolvar100
