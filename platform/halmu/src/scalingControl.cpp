/*
 * Holds raw blocks for input specifications and runs the scaler that an expression builds from
 * such a context. Blocks are keyed by the address of the specification, so an equal copy is not
 * found, and setting a block again replaces the old one. The runner returns an empty vector on
 * failure, so callers tell that from a count of zero by the status.
 */
#include <memory>

#include "halmuControl/scaling.h"

namespace halmuControl {

void tScalingContext::setRawBlock(const nCaddo200::tInputDataSpecification& specification,
                                  const nFluv100::tRawBlock& block) {
  for (auto& entry : _blocks) {
    if (entry.first == &specification) {
      entry.second = block;
      return;
    }
  }
  _blocks.emplace_back(&specification, block);
}

const nFluv100::tRawBlock* tScalingContext::findRawBlock(
    const nCaddo200::tInputDataSpecification& specification) const noexcept {
  for (const auto& entry : _blocks) {
    if (entry.first == &specification) return &entry.second;
  }
  // The fallback block serves specifications that have no entry of their own; without one the
  // answer is null.
  return _hasAny ? &_any : nullptr;
}

std::vector<double> runScaler(const nCaddo200::iInputExpression& expression, const nFluv100::iScalingContext& context,
                              std::size_t count, nWenda100::tStatus2& status) {
  std::unique_ptr<nFluv100::iScaler> scaler(expression.createScaler(context, status));
  if (status.isFatal() || scaler == nullptr) return {};
  std::vector<double> out(count);
  scaler->scale(out.data(), count, status);
  if (status.isFatal()) return {};
  return out;
}

}  // namespace halmuControl
