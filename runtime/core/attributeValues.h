#pragma once
// Named value codes of the host's enumerated attributes, as the module answers, sets and compares them;
// the numbers are the host's.

#include <cstdint>

namespace nHolvar100 {

// Terminal configurations.
inline constexpr std::int32_t kTerminalConfigurationDifferential = 10106;
inline constexpr std::int32_t kTerminalConfigurationPseudoDifferential = 12529;
inline constexpr std::int32_t kTerminalConfigurationReferencedSingleEnded = 10083;
inline constexpr std::int32_t kTerminalConfigurationNonReferencedSingleEnded = 10078;

// Input couplings.
inline constexpr std::int32_t kCouplingAC = 10045;
inline constexpr std::int32_t kCouplingDC = 10050;
inline constexpr std::int32_t kCouplingGround = 10066;

// Data-transfer mechanisms.
inline constexpr std::int32_t kTransferMechanismDMA = 10054;
inline constexpr std::int32_t kTransferMechanismInterrupts = 10204;
inline constexpr std::int32_t kTransferMechanismProgrammedIO = 10264;
inline constexpr std::int32_t kTransferMechanismUSBBulk = 12590;

// Sample modes (acquisition types).
inline constexpr std::int32_t kSampleModeFinite = 10178;
inline constexpr std::int32_t kSampleModeContinuous = 10123;
inline constexpr std::int32_t kSampleModeHardwareTimedSinglePoint = 12522;

// Sample timing types.
inline constexpr std::int32_t kSampleTimingSampleClock = 10388;
inline constexpr std::int32_t kSampleTimingOnDemand = 10390;

// Trigger usages.
inline constexpr std::int32_t kTriggerUsagePause = 12489;
inline constexpr std::int32_t kTriggerUsageReference = 12490;
inline constexpr std::int32_t kTriggerUsageStart = 12491;

// Edge, level and polarity codes that make a route invert its signal.
inline constexpr std::int32_t kEdgeFalling = 10171;
inline constexpr std::int32_t kLevelLow = 10214;
inline constexpr std::int32_t kPolarityActiveLow = 10096;

// Drive types of a digital output line.
inline constexpr std::int32_t kDriveTypeActiveDrive = 12573;
inline constexpr std::int32_t kDriveTypeOpenCollector = 12574;

}  // namespace nHolvar100
