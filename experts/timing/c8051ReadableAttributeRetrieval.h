#pragma once
// tC8051ReadableAttributeRetrieval: refreshes an attribute with the value the C8051 timebase resolver
// answers for one query code, read through the task's control operation.

#include <cstdint>

#include "nArbo200/attributeStrategies.h"
#include "nArbo200/iTaskFacade.h"

namespace nHoldex100 {

class tC8051ReadableAttributeRetrieval final : public nArbo200::iAttributeRetrievalStrategy {
 public:
  explicit tC8051ReadableAttributeRetrieval(std::uint32_t code = 0) noexcept : _code(code) {}
  tC8051ReadableAttributeRetrieval(const tC8051ReadableAttributeRetrieval&) = delete;
  tC8051ReadableAttributeRetrieval& operator=(const tC8051ReadableAttributeRetrieval&) = delete;
  ~tC8051ReadableAttributeRetrieval() override = default;

  // Given at binding: the runtime the queries go through and the resolver
  // record's primitive ID.
  void setRuntime(nArbo200::iTaskFacade* runtime, std::int32_t resolverPrimitiveID) noexcept {
    _runtime = runtime;
    _primitiveID = resolverPrimitiveID;
  }
  void setCode(std::uint32_t code) noexcept { _code = code; }
  std::uint32_t code() const noexcept { return _code; }

  // u32 codes into a u32 attribute, f64 codes into an f64 one; the current
  // value changes only when the answer differs.
  void retrieve(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;

 private:
  nArbo200::iTaskFacade* _runtime = nullptr;
  std::uint32_t _code;
  std::int32_t _primitiveID = -1;
};

}  // namespace nHoldex100
