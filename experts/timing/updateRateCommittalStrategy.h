#pragma once
// Committal strategy of a running output task's sample rate: coerces the new rate into what the timebase and
// divisor range allow and sends the divisor to the timing primitive.

#include <cstdint>

#include "experts/framework/tRange.h"
#include "nArbo200/attributeStrategies.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nPavo100/controlOperation.h"
#include "nWenda100/status.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

using nHolvar100::kAttrSampleRate;

inline constexpr std::uint32_t kUpdateRateOperationCode = 257;
inline constexpr std::int32_t kRateAboveTimebaseLimit = -200490;

class tUpdateRateCommittalStrategy final : public nArbo200::iAttributeCommittalStrategy {
 public:
  HOLVARU_PLATFORM_ALLOCATED;

  // operationCode is not used: the timing primitive takes a rate change as
  // 257 only. A timebase-rate or divisor attribute of another kind gives
  // kWrongObjectClass, and commit then refuses every change.
  tUpdateRateCommittalStrategy(std::uint32_t runtimePrimitiveID, std::uint32_t operationCode,
                               nArbo200::iTaskFacade* taskFacade, nArbo200::iAttribute* timebaseRate,
                               double currentRate, std::uint32_t minimumDivisor, std::uint32_t maximumDivisor,
                               nArbo200::iAttribute* divisor, nWenda100::tStatus2& status) noexcept;
  ~tUpdateRateCommittalStrategy() override;
  tUpdateRateCommittalStrategy(const tUpdateRateCommittalStrategy&) = delete;
  tUpdateRateCommittalStrategy& operator=(const tUpdateRateCommittalStrategy&) = delete;

  // True when the new value was not applied.
  std::uint32_t commit(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;

  double getCommittedRate() const noexcept { return _committedRate; }
  const tRange& getAllowedRange() const noexcept { return _allowed; }

 private:
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  double _requestedRate = 0.0;
  double _committedRate = 0.0;
  tRange _allowed;
  nArbo200::tAttribute<double>* _timebaseRate = nullptr;
  nPavo100::tControlOperation* _rateOperation = nullptr;
  nArbo200::tAttribute<std::uint32_t>* _divisor = nullptr;
  std::uint32_t (*_rounding)(double) noexcept = nullptr;
};

}  // namespace nHoldex100
