#pragma once
#include <cstdint>

#include "experts/framework/channelExpert.h"
#include "experts/framework/channelExpertScaler.h"
#include "experts/framework/tRange.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

// Status codes of the limit checks.
inline constexpr std::int32_t kScaledRangeCollapsed = -200357;
inline constexpr std::int32_t kLimitBeyondCustomScaledRange = -200537;
inline constexpr std::int32_t kLimitBeyondRangeAfterCoercion = -200535;
inline constexpr std::int32_t kLimitBeyondRange = -200536;

// The scale-name attribute class: a plain string attribute is not one.
using tScaleNameAttribute = nArbo200::tAttribute<nArbo200::tString, nArbo200::tScaleNameSerializationStrategy>;

// Base of the channel experts whose values are scaled: one object that is
// both a link of the channel's expert chain and a scaler of it, and that
// checks a user's limit against what the channel can reach, in the user's
// units when a custom scale lies between.
// NOLINTNEXTLINE(readability-identifier-naming): the host names this abstract base with a t
class tScalingChannelExpert : public tChannelExpert, public tChannelExpertScaler {
 public:
  HOLVARU_BROKER_CLASS(tScalingChannelExpert, tChannelExpertScaler);

  tScalingChannelExpert() noexcept = default;
  tScalingChannelExpert(const nZundes100::tCaseInsensitiveBasicString& channelName, nArbo200::iTaskFacade* taskFacade,
                        nArbo200::iChannelExpert* parent, nWenda100::tStatus2& status);
  ~tScalingChannelExpert() override;

  void initialize(const nZundes100::tCaseInsensitiveBasicString& channelName, nArbo200::iTaskFacade* taskFacade,
                  nArbo200::iChannelExpert* parent, nWenda100::tStatus2& status) override;
  // The scaler part for iChannelExpertScaler; derived experts add theirs.
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                  nWenda100::tStatus2& status) override;
  void attachChildScaler(nWenda100::tStatus2& status) override;

  // Checks the user's value of one limit (minimum or maximum) against the
  // allowed range. A limit within tolerance of an end passes. Outside, the
  // error speaks of the range as the user sees it through the child
  // scalers; oppositeLimitID is reported when they reverse the order.
  void verifyLimit(nArbo200::tAttribute<double>& limit, const tRange& allowed, double tolerance,
                   nWenda100::tStatus2& status, nArbo200::tAttributeID oppositeLimitID, std::uint32_t inputFlag);
  // The error of a limit inside the scaled range but outside the allowed
  // one; nothing when it is outside the scaled range too.
  void reportLimitError(nArbo200::tAttribute<double>& limit, double value, double scaledLower, double scaledUpper,
                        nArbo200::iChannelExpert* channelExpert, double lower, double upper, std::uint32_t lowerFlag,
                        nWenda100::tStatus2& status, std::uint32_t inputFlag);
};

}  // namespace nHoldex100
