/*
 * Waits for a running task's next sample clock and tells the caller whether the status code marks
 * a late sample. A new timeout is converted to whole milliseconds and sent with the timeout
 * operation; a repeat of the last accepted timeout uses the plain wait operation with no
 * parameters. The remembered timeout links one call to the next, and initialize clears it, so the
 * first wait afterwards sends its timeout.
 */
#include "experts/timing/waitForNextSampleClockExpert.h"

#include <cmath>
#include <limits>

#include "nPavo100/controlParameterBlock.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tWaitForNextSampleClockExpert, "nHoldex100::tWaitForNextSampleClockExpert");

namespace {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tWaitForNextSampleClockExpert";
constexpr char kConvertSource[] = "convertTimeout";
constexpr std::uint32_t kLineTimedOut = 97;
constexpr std::uint32_t kLineInvalidTimeout = 47;
constexpr std::int32_t kTagTimeout = 200;

// The code or its negation carries every bit of the late-sample mask.
bool isLateCode(std::int32_t code) noexcept {
  // Both signs are tested because the same bits can arrive in a warning or an error. The mask is
  // 209792, so 209792 and -209792 both match, and so does 209793, since extra bits are ignored.
  const auto plain = static_cast<std::uint32_t>(code);
  const std::uint32_t negated = 0u - plain;  // unsigned, so the most negative code cannot overflow
  return (plain & kLateSampleBits) == kLateSampleBits || (negated & kLateSampleBits) == kLateSampleBits;
}

}  // namespace

std::uint32_t convertTimeout(double timeoutSeconds, tStatus2& status) noexcept {
  if (status.isFatal()) return 0;
  // Both endless forms must be picked out first, because the range test below would reject -1 as
  // negative and infinity as too large.
  if (timeoutSeconds == -1.0 || timeoutSeconds == std::numeric_limits<double>::infinity()) return kWaitForever;
  // Rounding up keeps a short positive timeout from becoming 0: 0.0001 s gives 1 ms, and 0.0015 s
  // gives 2 ms.
  const double ms = std::ceil(timeoutSeconds * 1000.0);
  // The sign is tested on the seconds, since -0.0001 would round up to zero and pass. The upper
  // limit keeps the cast in range and keeps 4294967295 for kWaitForever, so the longest finite
  // wait is 4294967294 ms.
  if (std::isnan(timeoutSeconds) || timeoutSeconds < 0.0 || !(ms < 4294967295.0)) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagTimeout, timeoutSeconds, description, description.ownStatus());
    raiseStatus(status, kWaitTimeoutInvalid, kConvertSource, kLineInvalidTimeout, &description);
    // 0 is also the valid result for a timeout of 0, so the caller has to look at status to tell
    // them apart.
    return 0;
  }
  return static_cast<std::uint32_t>(ms);
}

void tWaitForNextSampleClockExpert::initialize(nArbo200::iTaskFacade& taskFacade,
                                               const nPavo100::tControlOperation& waitOperation,
                                               const nPavo100::tControlOperation& timeoutOperation,
                                               tStatus2& status) noexcept {
  if (status.isFatal()) return;
  // Only the address is kept, so the task facade must outlive its use by this expert; the two
  // operations are copied.
  _taskFacade = &taskFacade;
  _waitOperation = waitOperation;
  _timeoutOperation = timeoutOperation;
  _lastTimeout = f64k();
}

void tWaitForNextSampleClockExpert::waitForNextSampleClock(double timeoutSeconds, std::uint32_t& isLate,
                                                           tStatus2& status) {
  if (status.isFatal()) return;
  if (_taskFacade == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    return;
  }
  // The comparison is on the seconds exactly as passed in, before any rounding, so two timeouts
  // that round to the same milliseconds still count as different.
  if (_lastTimeout.isSet() && timeoutSeconds == _lastTimeout.value) {
    _taskFacade->executeControlOperation(_waitOperation, nullptr, nullptr, status);
  } else {
    const std::uint32_t ms = convertTimeout(timeoutSeconds, status);
    if (status.isFatal()) return;
    std::int32_t& word = status.statusWord();
    nPavo100::tFixedSizeControlParameterBlock in(4, word);
    in.writeU32(0, ms, word);
    _taskFacade->executeControlOperation(_timeoutOperation, &in, nullptr, status);
    // The platform's timeout code is cleared before kWaitTimedOut is raised, so the caller gets
    // the task-level code in its place.
    if (status.getCode() == kPlatformTimeout) {
      status.clear();
      raiseStatus(status, kWaitTimedOut, kSource, kLineTimedOut);
    }
    if (status.isFatal()) return;
    // Kept only once the device took it, so a failed timeout is sent again.
    _lastTimeout.setValue(timeoutSeconds);
  }
  // Reached only when no earlier return was taken; after those returns isLate still holds the
  // caller's value.
  isLate = isLateCode(status.getCode()) ? 1 : 0;
}

}  // namespace nHoldex100
