#pragma once
// Enumerated kinds of the counter channel attributes: channel type, the input and output usage types and
// the data transfer mode of a measurement, the count direction of event counting, the units and kinds of
// the timebase and position measurements and the frequency and time units of a pulse train.

#include <cstdint>

namespace nZundra100 {

enum class tChannelType : std::int32_t {};
enum class tUsageTypeCI : std::int32_t {};
enum class tUsageTypeCO : std::int32_t {};
enum class tDataTransferActiveTransferMode : std::int32_t {};
enum class tCountDirection : std::int32_t {};
enum class tTimeUnits : std::int32_t {};
enum class tFrequencyUnits : std::int32_t {};
enum class tCounterFrequencyMethod : std::int32_t {};
enum class tEncoderType : std::int32_t {};
enum class tEncoderZIndexPhase : std::int32_t {};
enum class tAngleUnits : std::int32_t {};
enum class tLengthUnits : std::int32_t {};

}  // namespace nZundra100
