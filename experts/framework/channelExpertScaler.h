#pragma once
#include <cstdint>

#include "nArbo200/channelExperts.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

// Carries a value through the scaling of every expert of a channel's chain,
// each applying its own conversion once. The neighbouring scalers are found
// through the chain: the parent's at attach, the child's on first use.
// NOLINTNEXTLINE(readability-identifier-naming): the host names this abstract base with a t
class tChannelExpertScaler : public virtual nArbo200::iChannelExpertScaler {
 public:
  HOLVARU_BROKER_CLASS(tChannelExpertScaler, nArbo200::iChannelExpertScaler);

  // Looks up the parent scaler through expert's chain (expert may be null).
  explicit tChannelExpertScaler(nArbo200::iChannelExpert* expert, nWenda100::tStatus2& status);
  tChannelExpertScaler() noexcept = default;
  tChannelExpertScaler(const tChannelExpertScaler&) = delete;
  tChannelExpertScaler& operator=(const tChannelExpertScaler&) = delete;
  ~tChannelExpertScaler() override;

  // Direction 0 scales here, then down the child chain; 1 unscales here,
  // then up the parent chain; 2 scales from the top of the parent chain down
  // to here; 3 unscales from the end of the child chain up to here. kind,
  // mode and flag pass unchanged to every step.
  double scale(double value, std::uint32_t kind, std::uint32_t direction, std::uint32_t mode, std::uint32_t* flag,
               nWenda100::tStatus2& status) override;

  virtual void attachParentScaler(nArbo200::iChannelExpert* expert, nWenda100::tStatus2& status);
  virtual double scaleValue(double value, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag,
                            nWenda100::tStatus2& status) = 0;
  virtual double unscaleValue(double value, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag,
                              nWenda100::tStatus2& status) = 0;
  virtual void attachChildScaler(nWenda100::tStatus2& status) = 0;

  nArbo200::iChannelExpertScaler* getParentScaler() const noexcept { return _parentScaler; }
  nArbo200::iChannelExpertScaler* getChildScaler() const noexcept { return _childScaler; }
  bool isChildAttached() const noexcept { return _childAttached != 0; }

 protected:
  void setChildScaler(nArbo200::iChannelExpertScaler* scaler) noexcept { _childScaler = scaler; }
  // The child is looked up once: a child linked later is never seen.
  void attachChildScalerOnce(nWenda100::tStatus2& status);

 private:
  nArbo200::iChannelExpertScaler* _parentScaler = nullptr;
  std::uint32_t _childAttached = 0;
  nArbo200::iChannelExpertScaler* _childScaler = nullptr;
};

}  // namespace nHoldex100
