#pragma once
// The attribute IDs and value codes that routes attach to and compare
// with, named for the route experts and strategies.
#include <cstdint>

// Attribute IDs and value codes that routes are attached to and compare
// with; the numbers are the host's.
namespace nHoldex100 {

inline constexpr std::uint32_t kAttrStartTriggerSource = 5127;
inline constexpr std::uint32_t kAttrReferenceTriggerSource = 5172;
inline constexpr std::uint32_t kAttrPauseTriggerSource = 4985;
inline constexpr std::uint32_t kAttrPauseTriggerLevel = 4992;
inline constexpr std::uint32_t kAttrSampleClockSource = 6226;
inline constexpr std::uint32_t kAttrSampleClockTimebaseSource = 4872;
inline constexpr std::uint32_t kAttrMasterTimebaseSource = 4931;
inline constexpr std::uint32_t kAttrStartTriggerOutputTerminals = 1412;
inline constexpr std::uint32_t kAttrSampleClockOutputTerminals = 5731;
inline constexpr std::uint32_t kAttrReferenceTriggerOutputTerminals = 1424;
inline constexpr std::uint32_t kAttrExportOutputTerminals5653 = 5653;
inline constexpr std::uint32_t kAttrExportOutputTerminals5767 = 5767;
inline constexpr std::uint32_t kAttrExportOutputTerminals6381 = 6381;

inline constexpr std::int32_t kEdgeFalling = 10171;
inline constexpr std::int32_t kLevelLow = 10214;
inline constexpr std::int32_t kPolarityActiveLow = 10096;

// Signal modifier bit: invert.
inline constexpr std::uint32_t kSignalInvert = 2;

}  // namespace nHoldex100
