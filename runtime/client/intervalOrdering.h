#pragma once
// How the attribute reflector orders the input ranges it reports: tolerant containment and coverage of
// probe intervals, used by the AI range lists.

#include <cstddef>
#include <cstdint>

#include "runtime/core/physicalValue.h"

namespace nHolvar100::nIntervalOrdering {

// A probe interval in doubles, with the unit it must match.
struct tProbe {
  double low;
  double high;
  std::int16_t unit;
};

inline constexpr double kTolerance = 1e-7;

// high - low as f64; a negative width sets kInvalidArgument (directly) and gives 0.
double width(const tPhysicalInterval& interval, std::int32_t& status) noexcept;
// x is inside unless it lies below low by the tolerance or more, or above
// high by the tolerance or more; equality with an end is always inside.
bool contains(const tPhysicalInterval& interval, double x) noexcept;
// Share of the interval the probe covers: 0 on an error status, a unit
// mismatch or a probe that is not inside; kInvalidArgument (directly) for a
// reversed probe.
double coverage(const tPhysicalInterval& interval, const tProbe& probe, std::int32_t& status) noexcept;
// a before b when a covers less of the probe (a null interval is never before).
bool coverageBefore(const tPhysicalInterval* a, const tPhysicalInterval* b, const tProbe& probe,
                    std::int32_t& status) noexcept;
// Intervals with a negative low end first; on the same side, coverage order.
bool rangeBefore(const tPhysicalInterval* a, const tPhysicalInterval* b, const tProbe& probe,
                 std::int32_t& status) noexcept;
// Stable in-place sort by rangeBefore (no allocation).
void sortByRange(const tPhysicalInterval** intervals, std::size_t count, const tProbe& probe,
                 std::int32_t& status) noexcept;

}  // namespace nHolvar100::nIntervalOrdering
