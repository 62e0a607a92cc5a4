#pragma once
#include <cstdint>

#include "nArbo200/ranges.h"

namespace nArbo200 {

// Range objects for static records. The same record always gives the same
// object; objects live until the library unloads and are never freed by the
// caller. Null (with the code in the status) on failure, and at once while
// the status is negative.
class tRangeFactory {
 public:
  static iRange<tString>* getRangeInstancePtr(const tDiscreteRangeFlyweight<const char16_t*>& record,
                                              nWenda100::tStatus2& status);
  static iRange<std::int32_t>* getRangeInstancePtr(const tDiscreteRangeFlyweight<std::int32_t>& record,
                                                   nWenda100::tStatus2& status);
  static iRange<std::uint32_t>* getRangeInstancePtr(const tDiscreteRangeFlyweight<std::uint32_t>& record,
                                                    nWenda100::tStatus2& status);
  static iRange<std::uint64_t>* getRangeInstancePtr(const tDiscreteRangeFlyweight<std::uint64_t>& record,
                                                    nWenda100::tStatus2& status);
  static iRange<double>* getRangeInstancePtr(const tDiscreteRangeFlyweight<double>& record,
                                             nWenda100::tStatus2& status);
  static iRange<std::uint32_t>* getRangeInstancePtr(const tContinuousRangeFlyweight<std::uint32_t>& record,
                                                    nWenda100::tStatus2& status);
  static iRange<std::uint64_t>* getRangeInstancePtr(const tContinuousRangeFlyweight<std::uint64_t>& record,
                                                    nWenda100::tStatus2& status);
  static iRange<double>* getRangeInstancePtr(const tContinuousRangeFlyweight<double>& record,
                                             nWenda100::tStatus2& status);
};

}  // namespace nArbo200
