#pragma once
// Waiting for the next sample clock of a running task, with a timeout in seconds, and the conversion of
// that timeout to the milliseconds the device takes.

#include <cstdint>

#include "experts/framework/f64k.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/timingExperts.h"
#include "nPavo100/controlOperation.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

inline constexpr std::int32_t kWaitTimeoutInvalid = -200453;
inline constexpr std::int32_t kWaitTimedOut = -200475;
inline constexpr std::int32_t kPlatformTimeout = -88700;
inline constexpr std::uint32_t kLateSampleBits = 0x33380;
inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

// -1 and +inf wait without limit; negative, NaN or 4294967295 ms and more
// give kWaitTimeoutInvalid and 0.
std::uint32_t convertTimeout(double timeoutSeconds, nWenda100::tStatus2& status) noexcept;

class tWaitForNextSampleClockExpert final : public virtual nArbo200::iWaitForNextSampleClockExpert {
 public:
  HOLVARU_BROKER_CLASS(tWaitForNextSampleClockExpert, nArbo200::iWaitForNextSampleClockExpert);

  tWaitForNextSampleClockExpert() noexcept = default;
  ~tWaitForNextSampleClockExpert() override = default;
  tWaitForNextSampleClockExpert(const tWaitForNextSampleClockExpert&) = delete;
  tWaitForNextSampleClockExpert& operator=(const tWaitForNextSampleClockExpert&) = delete;

  // Whoever creates the expert by name gives it the task and the two
  // operations; until then a wait gives kNullPointer.
  void initialize(nArbo200::iTaskFacade& taskFacade, const nPavo100::tControlOperation& waitOperation,
                  const nPavo100::tControlOperation& timeoutOperation, nWenda100::tStatus2& status) noexcept;

  void waitForNextSampleClock(double timeoutSeconds, std::uint32_t& isLate, nWenda100::tStatus2& status) override;

 private:
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  nPavo100::tControlOperation _waitOperation;
  nPavo100::tControlOperation _timeoutOperation;
  f64k _lastTimeout;
};

}  // namespace nHoldex100
