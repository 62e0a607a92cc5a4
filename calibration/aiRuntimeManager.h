#pragma once
// iAIRuntimeManager, the module's interface to a private analog-input acquisition that calibration code
// configures, reads raw samples from and stops; the task manager implements it.

#include <cstdint>
#include <span>

#include "nWenda100/status.h"
#include "runtime/core/physicalValue.h"

namespace nHolvar100 {

// The classes a runtime manager may be asked to be (its casts).
enum class tAIRuntimeManagerClass : std::uint32_t {
  kRuntimeManagerInterface,
  kBufferManagedRuntimeManager,
  kCalibrationTaskManager,
};

// Operations in slot order; every one does nothing while the status is an
// error. The input mode goes before the status, as every status does.
class iAIRuntimeManager {
 public:
  virtual iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) noexcept = 0;                  // slot 0
  virtual const iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) const noexcept = 0;      // slot 1
  virtual ~iAIRuntimeManager() = default;                                                         // slot 2
  virtual void slot3(nWenda100::tStatus2& status) = 0;                                            // slot 3
  virtual void configure(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range,  // slot 4
                         std::uint64_t unused, std::uint32_t timing, std::uint32_t samplesPerChannel,
                         std::span<const std::uint32_t> channels, std::uint32_t inputMode,
                         nWenda100::tStatus2& status) = 0;
  virtual void configureAndStart(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range,  // slot 5
                                 std::uint64_t unused, std::uint32_t timing, std::uint32_t samplesPerChannel,
                                 std::uint32_t inputMode, std::uint32_t channel, nWenda100::tStatus2& status) = 0;
  // Raw samples, interleaved by sample; returns the samples read per channel.
  virtual std::uint32_t read(void* buffer, nWenda100::tStatus2& status) = 0;          // slot 6
  virtual void readScaled(double* out, nWenda100::tStatus2& status) = 0;              // slot 7
  virtual void stop(nWenda100::tStatus2& status) = 0;                                 // slot 8
  virtual void setSampleWidth(std::uint32_t bytes, nWenda100::tStatus2& status) = 0;  // slot 9
  virtual std::uint32_t getSampleWidth(nWenda100::tStatus2& status) = 0;              // slot 10
  virtual void getBuffer(void*& buffer, nWenda100::tStatus2& status) = 0;             // slot 11
  virtual void slot12(nWenda100::tStatus2& status) = 0;                               // slot 12
};

}  // namespace nHolvar100
