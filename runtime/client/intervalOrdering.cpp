#include "runtime/client/intervalOrdering.h"

#include "runtime/core/approximateDouble.h"
#include "runtime/core/status.h"

namespace nHolvar100::nIntervalOrdering {

namespace {
double lowOf(const tPhysicalInterval& interval) noexcept { return tPhysicalValue::toDouble(interval.low); }
double highOf(const tPhysicalInterval& interval) noexcept { return tPhysicalValue::toDouble(interval.high); }
}  // namespace

double width(const tPhysicalInterval& interval, std::int32_t& status) noexcept {
  const double w = highOf(interval) - lowOf(interval);
  if (w < 0.0) {
    storeStatus(status, kInvalidArgument);
    return 0.0;
  }
  return w;
}

bool contains(const tPhysicalInterval& interval, double x) noexcept {
  const nHoldex100::tApproximateDouble point{x, kTolerance};
  if (point.isLessThan(lowOf(interval))) return false;
  return point <= highOf(interval);
}

double coverage(const tPhysicalInterval& interval, const tProbe& probe, std::int32_t& status) noexcept {
  if (status < 0) return 0.0;
  if (interval.low.unit != probe.unit || interval.high.unit != probe.unit) return 0.0;
  if (!contains(interval, probe.low) || !contains(interval, probe.high)) return 0.0;
  if (probe.high < probe.low) {
    storeStatus(status, kInvalidArgument);
    return 0.0;
  }
  const double w = width(interval, status);
  return w > 0.0 ? (probe.high - probe.low) / w : 0.0;
}

bool coverageBefore(const tPhysicalInterval* a, const tPhysicalInterval* b, const tProbe& probe,
                    std::int32_t& status) noexcept {
  if (a == nullptr || b == nullptr) return false;
  return coverage(*a, probe, status) < coverage(*b, probe, status);
}

bool rangeBefore(const tPhysicalInterval* a, const tPhysicalInterval* b, const tProbe& probe,
                 std::int32_t& status) noexcept {
  if (a == nullptr || b == nullptr) return false;
  const bool aNegative = a->low.mantissa < 0;
  const bool bNegative = b->low.mantissa < 0;
  if (aNegative != bNegative) return aNegative;
  return coverageBefore(a, b, probe, status);
}

void sortByRange(const tPhysicalInterval** intervals, std::size_t count, const tProbe& probe,
                 std::int32_t& status) noexcept {
  for (std::size_t i = 1; i < count; ++i) {
    const tPhysicalInterval* moving = intervals[i];
    std::size_t j = i;
    for (; j > 0 && rangeBefore(moving, intervals[j - 1], probe, status); --j) intervals[j] = intervals[j - 1];
    intervals[j] = moving;
  }
}

}  // namespace nHolvar100::nIntervalOrdering
