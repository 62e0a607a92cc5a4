/*
 * Asks the timebase resolver for one value and coerces the attribute to it. retrieve sends the
 * query code through the task's control operation, reads the answer from the start of the output
 * block, and lets the code's range decide between u32 and f64. setRuntime has to come first,
 * because retrieve raises an error without a runtime.
 */
#include "experts/timing/c8051ReadableAttributeRetrieval.h"

#include "nArbo200/tAttribute.h"
#include "nPavo100/controlOperation.h"
#include "nPavo100/controlParameterBlock.h"
#include "runtime/core/status.h"
#include "runtime/counter/generated/c8051Controls.h"

namespace nHoldex100 {

namespace {
constexpr char kSource[] = "tC8051ReadableAttributeRetrieval";
constexpr std::size_t kBlockSize = 64;

void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) nHolvar100::raiseStatus(status, code, kSource, line);
}

// The answer goes in only when it differs, so an equal one leaves the
// attribute (and whoever watches its coerced value) alone.
template <class T>
void store(nArbo200::iAttribute& attribute, T answer, nWenda100::tStatus2& status, std::uint32_t line) {
  // The cast yields null when the attribute holds another type than the code's answer, which is
  // reported instead of written.
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(&attribute);
  if (typed == nullptr) {
    raise(status, nHolvar100::kWrongObjectClass, line);
    return;
  }
  if (!(typed->coerced() == answer)) typed->setCoercedValue(answer, status);
}
}  // namespace

void tC8051ReadableAttributeRetrieval::retrieve(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_runtime == nullptr) {
    raise(status, nHolvar100::kNullPointer, __LINE__);
    return;
  }
  std::int32_t blocks = 0;
  nPavo100::tFixedSizeControlParameterBlock in(kBlockSize, blocks);
  nPavo100::tFixedSizeControlParameterBlock out(kBlockSize, blocks);
  // Both constructors report into the same variable, so one test covers the two blocks.
  if (blocks < 0) {
    raise(status, blocks, __LINE__);
    return;
  }
  _runtime->executeControlOperation({static_cast<std::uint32_t>(_primitiveID), _code}, &in, &out, status);
  if (status.isFatal()) return;
  std::int32_t read = 0;
  if (_code >= nHolvar100::kC8051QueryInputPrescaler && _code <= nHolvar100::kC8051QueryOutputDivisor) {
    store<std::uint32_t>(attribute, out.readU32(0, read), status, __LINE__);
  } else if (_code >= nHolvar100::kC8051QueryInputTimebaseRate && _code <= nHolvar100::kC8051LastQuery) {
    store<double>(attribute, out.readF64(0, read), status, __LINE__);
  } else {
    // Reached by a code outside both ranges, and only after the query has been executed.
    raise(status, nHolvar100::kInvalidArgument, __LINE__);
  }
}

}  // namespace nHoldex100
