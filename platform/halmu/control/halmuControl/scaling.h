#pragma once
// Test controls of the stand-in's scaling: a scaling context that gives each
// data specification its raw block, and one call that builds and runs a scaler.

#include <cstddef>
#include <utility>
#include <vector>

#include "nCaddo200/inputExpression.h"
#include "nFluv100/scaler.h"

namespace halmuControl {

// The codes stay the caller's; they must outlive the scalers built on them.
class tScalingContext final : public nFluv100::iScalingContext {
 public:
  template <class T>
  void setRawBlock(const nCaddo200::tInputDataSpecification& specification, const std::vector<T>& codes) {
    setRawBlock(specification, {codes.data(), codes.size()});
  }
  void setRawBlock(const nCaddo200::tInputDataSpecification& specification, const nFluv100::tRawBlock& block);
  // The block of every specification without one of its own (an expression
  // whose data specification a test cannot reach).
  template <class T>
  void setRawBlockOfAny(const std::vector<T>& codes) {
    _any = nFluv100::tRawBlock{codes.data(), codes.size()};
    _hasAny = true;
  }
  const nFluv100::tRawBlock* findRawBlock(
      const nCaddo200::tInputDataSpecification& specification) const noexcept override;

 private:
  std::vector<std::pair<const nCaddo200::tInputDataSpecification*, nFluv100::tRawBlock>> _blocks;
  nFluv100::tRawBlock _any{nullptr, 0};
  bool _hasAny = false;
};

// Builds the expression's scaler, runs it over count values and deletes it;
// empty on a failure, which is in the status.
std::vector<double> runScaler(const nCaddo200::iInputExpression& expression, const nFluv100::iScalingContext& context,
                              std::size_t count, nWenda100::tStatus2& status);

}  // namespace halmuControl
