#pragma once
// tGroundDACReferenceCommittalStrategy: a change of a channel's attribute 304
// (DAC reference to ground) sent at once to the device's DAC primitive.
#include <cstdint>

#include "nArbo200/attributeStrategies.h"
#include "nArbo200/iTaskFacade.h"
#include "nPavo100/controlOperation.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

inline constexpr std::int32_t kGroundingNotAllowed = -200669;
inline constexpr std::int32_t kRunTimeControlUnavailable = -200971;

inline constexpr std::uint32_t kDACControlReferenceGrounded = 257;
inline constexpr std::uint32_t kDACControlReferenceUngrounded = 258;

// Filled by the device expert; the first commit after fill always sends.
class tGroundDACReferenceCommittalStrategy final : public virtual nArbo200::iAttributeCommittalStrategy {
 public:
  tGroundDACReferenceCommittalStrategy() noexcept = default;
  tGroundDACReferenceCommittalStrategy(const tGroundDACReferenceCommittalStrategy&) = delete;
  tGroundDACReferenceCommittalStrategy& operator=(const tGroundDACReferenceCommittalStrategy&) = delete;

  // What the device expert's initialize gives it.
  void fill(std::uint32_t dacPrimitiveID, nArbo200::iTaskFacade* taskFacade) noexcept;

  std::uint32_t commit(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;

  std::uint32_t dacPrimitiveID = 0;
  std::uint32_t groundedCode = 0;
  std::uint32_t ungroundedCode = 0;
  nArbo200::iTaskFacade* taskFacade = nullptr;
  nPavo100::tControlOperation control{0xFFFFFFFFu, 0};
  std::uint32_t groundReferenceEnabled = 0;
  std::uint32_t lastValue = 0;
  std::uint32_t currentValue = 0;
  std::uint32_t forceSend = 0;
};

}  // namespace nHoldex100
