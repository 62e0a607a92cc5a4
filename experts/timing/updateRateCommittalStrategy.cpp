/*
 * Turns a new sample rate for a running task into a whole divisor of the timebase, sends that
 * divisor to the device, and records the rate the divisor really gives. Construction works out the
 * allowed range and builds the one control operation that later commits reuse; if it stops early,
 * commit answers 1 for a sample rate without contacting the device. A commit checks the range
 * first, then skips the device if the rate is already running. Both attributes and the committed
 * rate change only after the device has accepted the divisor.
 */
#include "experts/timing/updateRateCommittalStrategy.h"

#include <new>

#include "bosku/allocator.h"
#include "nPavo100/controlParameterBlock.h"
#include "nTrell100/interfaces.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::storeStatus;
using nHolvar100::nQVGarrow_1_0::addDoubleReportItem;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tUpdateRateCommittalStrategy";
constexpr std::uint32_t kLineAboveRange = 113;
constexpr std::uint32_t kLineCoercedToMinimum = 120;
constexpr std::int32_t kTagRequestedRate = 81;
constexpr std::int32_t kTagRangeLow = 179;
constexpr std::int32_t kTagRangeHigh = 180;

}  // namespace

tUpdateRateCommittalStrategy::tUpdateRateCommittalStrategy(std::uint32_t runtimePrimitiveID, std::uint32_t,
                                                           nArbo200::iTaskFacade* taskFacade,
                                                           nArbo200::iAttribute* timebaseRate, double currentRate,
                                                           std::uint32_t minimumDivisor, std::uint32_t maximumDivisor,
                                                           nArbo200::iAttribute* divisor, tStatus2& status) noexcept {
  if (status.isFatal()) return;
  _taskFacade = taskFacade;
  // The typed pointer is null both for a missing attribute and for one that does not hold a
  // double, so one test covers both.
  _timebaseRate = timebaseRate == nullptr ? nullptr : nTrell100::cast<nArbo200::tAttribute<double>>(timebaseRate);
  if (_timebaseRate == nullptr) {
    storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  const double rate = _timebaseRate->getCoercedValue(status);
  // The largest divisor gives the lowest rate, so the two limits cross over. With a timebase of
  // 1000000 and divisors 4 to 1000, the range is 1000 to 250000.
  if (status.isNotFatal()) _allowed.low.setValue(rate / maximumDivisor);
  if (status.isNotFatal()) _allowed.high.setValue(rate / minimumDivisor);
  _divisor = divisor == nullptr ? nullptr : nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(divisor);
  if (_divisor == nullptr) {
    storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  if (status.isFatal()) return;
  // This is the last step that can fail. A non-null _rateOperation therefore tells commit that
  // both attributes were found and that the rounding function is set.
  void* block = bskAllocate(sizeof(nPavo100::tControlOperation));
  if (block == nullptr) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  _rateOperation = new (block) nPavo100::tControlOperation{runtimePrimitiveID, kUpdateRateOperationCode};
  _rounding = &roundToU32Saturating;
  // Starting from the running rate lets a first commit of that same rate finish without a device
  // call.
  _committedRate = currentRate;
}

tUpdateRateCommittalStrategy::~tUpdateRateCommittalStrategy() {
  if (_rateOperation != nullptr) {
    // The object was placed in memory from bskAllocate, so it needs an explicit destructor call
    // and then bskFree; a plain delete would not match.
    _rateOperation->~tControlOperation();
    bskFree(_rateOperation);
  }
}

std::uint32_t tUpdateRateCommittalStrategy::commit(nArbo200::iAttribute& attribute, tStatus2& status) {
  // Any other attribute ID is answered 0, with status and device untouched.
  if (status.isFatal() || attribute.getID() != kAttrSampleRate) return 0;
  auto* rate = nTrell100::cast<nArbo200::tAttribute<double>>(&attribute);
  if (rate == nullptr) return 0;
  // A strategy that could not be built cannot reach the device.
  if (_rateOperation == nullptr || _taskFacade == nullptr) return 1;

  _requestedRate = rate->getCoercedValue(status);
  const double high = _allowed.high.getValue(status);
  const double low = _allowed.low.getValue(status);
  if (status.isFatal()) return 1;
  // A NaN is in no range: refused here, it would reach the device as divisor 0.
  if (!(_requestedRate <= high)) {
    // The report carries the timebase attribute and its value beside the requested rate and both
    // limits. Its items are added under the description's own status, which keeps a failure there
    // apart from the caller's status until the range error is raised.
    tGenericStatusDescription description;
    description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, _timebaseRate->getID());
    addDoubleReportItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, _timebaseRate->coerced(), description,
                        description.ownStatus());
    addDoubleReportItem(kTagRequestedRate, _requestedRate, description, description.ownStatus());
    addDoubleReportItem(kTagRangeLow, low, description, description.ownStatus());
    addDoubleReportItem(kTagRangeHigh, high, description, description.ownStatus());
    raiseStatus(status, kRateAboveTimebaseLimit, kSource, kLineAboveRange, &description);
    return 1;
  }
  // A rate that is too low is raised to the limit instead of refused: with a low limit of 1000, a
  // request for 400 goes on as 1000. The coercion is reported only if status is still 0, so a code
  // already there is not replaced.
  if (_requestedRate < low) {
    _requestedRate = low;
    if (status.getCode() == 0) raiseStatus(status, nHolvar100::kRateCoercedToMinimum, kSource, kLineCoercedToMinimum);
  }
  // Nothing is sent for a rate already running, but the attribute may still hold what was asked
  // for. After 400 was raised to a running 1000, it is set to 1000 here.
  if (_requestedRate == _committedRate) {
    if (rate->coerced() != _committedRate && status.isNotFatal()) rate->setCoercedValue(_committedRate, status);
    return status.isFatal() ? 1 : 0;
  }

  const double timebaseRate = _timebaseRate->getCoercedValue(status);
  const std::uint32_t divisor = _rounding(timebaseRate / _requestedRate);
  // The rate is worked out again from the whole divisor, because the request may not divide the
  // timebase evenly. A divisor of 3 on 1000000 gives about 333333.33, even if 300000 was asked
  // for.
  const double actualRate = timebaseRate / divisor;
  // The parameter blocks report into the caller's status through this reference, so the isFatal
  // tests below also catch their failures.
  std::int32_t& word = status.statusWord();
  nPavo100::tFixedSizeControlParameterBlock in(4, word);
  nPavo100::tFixedSizeControlParameterBlock out(4, word);
  in.writeU32(0, divisor, word);
  _taskFacade->executeControlOperation(*_rateOperation, &in, &out, status);
  if (status.isFatal()) return 1;
  // A reply of 0 counts as a refusal even without an error code; attributes and committed rate
  // then stay as they were.
  const std::uint32_t reply = out.readU32(0, word);
  if (status.isFatal() || reply == 0) return 1;
  // The divisor goes in with the rate it runs, never before the device took it.
  _divisor->setCoercedValue(divisor, status);
  rate->setCoercedValue(actualRate, status);
  if (status.isFatal()) return 1;
  _committedRate = actualRate;
  return 0;
}

}  // namespace nHoldex100
