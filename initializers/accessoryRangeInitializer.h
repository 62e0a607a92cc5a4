#pragma once
// The range initializer classes created by name: one generated step table
// per class, run on the provider the creator hands in.
#include <cstddef>
#include <iterator>
#include <span>

#include "initializers/initializerSteps.h"
#include "nArbo200/iAttributeRangeInitializer.h"
#include "nTrell100/class.h"
#include "runtime/core/broker.h"

// Range initializer classes created by name: one generated step table per
// class, run on the provider the creator hands in.
namespace nHoldex100 {

struct tAccessoryRangeInitializerRow {
  const char* className;
  std::span<const tAttributeStep> steps;
};

inline constexpr std::size_t kAccessoryChannelInitializerCount = 13;
extern const tAccessoryRangeInitializerRow kAccessoryChannelInitializerRows[kAccessoryChannelInitializerCount];
inline constexpr std::size_t kAccessorySensorInitializerCount = 5;
extern const tAccessoryRangeInitializerRow kAccessorySensorInitializerRows[kAccessorySensorInitializerCount];
inline constexpr std::size_t kModuleSensorInitializerCount = 6;
extern const tAccessoryRangeInitializerRow kModuleSensorInitializerRows[kModuleSensorInitializerCount];

// One class per row: each instantiation has a class identity of its own and
// is registered under its row's name.
template <const tAccessoryRangeInitializerRow* kRows, std::size_t kRow>
class tAccessoryRangeInitializer final : public virtual nArbo200::iAttributeRangeInitializer {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{kRows[kRow].className};
    return id;
  }
  TRELL_CAST_CHAIN(tAccessoryRangeInitializer, nArbo200::iAttributeRangeInitializer);
  const nTrell100::tClass* getClass() const noexcept override {
    return nTrell100::tClass::forName(kRows[kRow].className);
  }

  void initialize(nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status) override {
    runAttributeSteps(kRows[kRow].steps, provider, status);
  }
};

}  // namespace nHoldex100
