#pragma once
// Enumerated kinds of the trigger attributes: the units of a digital width or delay, and the active edge
// and level of a trigger or clock source.

#include <cstdint>

namespace nZundra100 {

enum class tDigitalWidthUnits : std::int32_t {};
enum class tEdge : std::int32_t {};
enum class tLevel : std::int32_t {};

}  // namespace nZundra100
