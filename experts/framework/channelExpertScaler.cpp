/*
 * Sends a value through a chain of scalers by recursion: each one applies its own conversion and
 * calls a single neighbour with the same direction. Whether the conversion comes before or after
 * that call sets the order of the whole chain.
 */
#include "experts/framework/channelExpertScaler.h"

namespace nHoldex100 {

using nArbo200::iChannelExpertScaler;
using nWenda100::tStatus2;

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tChannelExpertScaler, "nHoldex100::tChannelExpertScaler");

tChannelExpertScaler::tChannelExpertScaler(nArbo200::iChannelExpert* expert, tStatus2& status) {
  if (status.isNotFatal()) attachParentScaler(expert, status);
}

tChannelExpertScaler::~tChannelExpertScaler() {
  _parentScaler = nullptr;
  _childScaler = nullptr;
  _childAttached = 0;
}

void tChannelExpertScaler::attachParentScaler(nArbo200::iChannelExpert* expert, tStatus2& status) {
  // A null expert leaves the parent link untouched; with no parent scaler, upward passes end here.
  if (status.isFatal() || expert == nullptr) return;
  _parentScaler = nTrell100::cast<iChannelExpertScaler>(
      expert->queryChannelExpertInterfaceChainToParent(iChannelExpertScaler::classID(), status));
}

void tChannelExpertScaler::attachChildScalerOnce(tStatus2& status) {
  if (_childAttached != 0) return;
  attachChildScaler(status);
  // Set whatever the lookup gave, so later calls do not repeat it.
  _childAttached = 1;
}

double tChannelExpertScaler::scale(double value, std::uint32_t kind, std::uint32_t direction, std::uint32_t mode,
                                   std::uint32_t* flag, tStatus2& status) {
  if (status.isFatal()) return value;
  attachChildScalerOnce(status);
  switch (direction) {
    case nArbo200::kScaleDown: {
      // If this scaler doubles and its child adds 3, then 5 becomes 10 here and 13 below.
      const double scaled = scaleValue(value, kind, mode, flag, status);
      return _childScaler != nullptr ? _childScaler->scale(scaled, kind, direction, mode, flag, status) : scaled;
    }
    case nArbo200::kUnscaleUp: {
      const double unscaled = unscaleValue(value, kind, mode, flag, status);
      return _parentScaler != nullptr ? _parentScaler->scale(unscaled, kind, direction, mode, flag, status) : unscaled;
    }
    case nArbo200::kScaleFromTop: {
      const double above =
          _parentScaler != nullptr ? _parentScaler->scale(value, kind, direction, mode, flag, status) : value;
      return scaleValue(above, kind, mode, flag, status);
    }
    case nArbo200::kUnscaleFromEnd: {
      // The child goes first, undoing the scaling in reverse: in that example 13 becomes 10 below,
      // then 5 here.
      const double below =
          _childScaler != nullptr ? _childScaler->scale(value, kind, direction, mode, flag, status) : value;
      return unscaleValue(below, kind, mode, flag, status);
    }
    default:
      // An unknown direction returns the value unchanged and raises no error.
      return value;
  }
}

}  // namespace nHoldex100
