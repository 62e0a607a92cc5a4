#pragma once
// Enumerated kinds of the analog-input timing attributes: acquisition and sample-timing types, exported
// signals, convert timebase sources, polarity, signal kinds and wait modes.

#include <cstdint>

namespace nZundra100 {

enum class tAcquisitionType : std::int32_t {};
enum class tSampleTimingType : std::int32_t {};
enum class tExportAction : std::int32_t {};
enum class tPlexAIConvertTimebaseSource : std::int32_t {};
enum class tPolarity : std::int32_t {};
enum class tSignal : std::int32_t {};
enum class tWaitMode : std::int32_t {};

}  // namespace nZundra100
