#pragma once
// Broker class names of the runtime settings records, in registration order, for the tests and the fuzz
// target that go through every record.

namespace nHolvar100 {

inline constexpr const char* kSettingsRecordClassNames[] = {
    "nHolvar100::tAISubsystemSettings",
    "nHolvar100::tAIDeviceFIFOSettings",
    "nHolvar100::tAI_ADCSettings",
    "nHolvar100::tAIScanningFrontEndSettings",
    "nHolvar100::tAITimingControllerSettings",
    "nHolvar100::tAIImmediateTransferSettings",
    "nHolvar100::tAIInterruptTransferSettings",
    "nHolvar100::tAI_DMATransferSettings",
    "nHolvar100::tAI_WFNSCSettings",
    "nHolvar100::tAnalogTriggerSettings",
    "nHolvar100::tAORefactorDACSettings",
    "nHolvar100::tAOImmedTransferSettings",
    "nHolvar100::tOutputDMATransferSettings",
    "nHolvar100::tOutputTimingControllerSettings",
    "nHolvar100::tEEPROMSettings",
    "nHolvar100::tTEDSSettings",
    "nHolvar100::tUSBDAQImmedDigSettings",
    "nHolvar100::tNetworkConnectionHandlerSettings",
    "nHolvar100::tK401RouteHandlerSettings",
    "nHolvar100::tC8051CounterSettings",
    "nHolvar100::tC8051TimebaseResolverSettings",
};

}  // namespace nHolvar100
