#pragma once
// Enumerated kinds of the timing attributes the counter and analog-input timing experts share: acquisition
// and sample-timing types.

#include <cstdint>

namespace nZundra100 {

enum class tAcquisitionType : std::int32_t {};
enum class tSampleTimingType : std::int32_t {};

}  // namespace nZundra100
