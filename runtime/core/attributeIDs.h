#pragma once
// Named IDs (kAttr...) of the host's attributes the module answers or reads; every comparison with an
// attribute ID (reflector, maps, hashes, initializers, experts, their tests) uses them.

#include <cstdint>

// The numbers are the host's. Where a description field is all that gives an
// answer its meaning, the name says which field it is.
namespace nHolvar100 {

// Device capabilities answered from the record, channel name ignored unless
// marked per channel.

// Device and timebase.
inline constexpr std::uint32_t kAttrFamilyValue = 9020;
inline constexpr std::uint32_t kAttrAIRangesPresent = 10628;
inline constexpr std::uint32_t kAttrTriggersSupported = 10629;
inline constexpr std::uint32_t kAttrTimebaseCount = 10739;
inline constexpr std::uint32_t kAttrDeviceMasterTimebaseRate = 10740;
inline constexpr std::uint32_t kAttrSecondTimebaseRatePresent = 10741;
inline constexpr std::uint32_t kAttrSecondTimebaseRate = 10742;
inline constexpr std::uint32_t kAttrTimebaseReservedFlag = 10743;
inline constexpr std::uint32_t kAttrThirdDeviceValue = 9042;

// Analog input.
inline constexpr std::uint32_t kAttrAIDeviceValueList = 9016;
inline constexpr std::uint32_t kAttrAIFIFOSize = 9017;
inline constexpr std::uint32_t kAttrAIPFISupported = 9018;
inline constexpr std::uint32_t kAttrAIPFITerminals = 9019;
inline constexpr std::uint32_t kAttrAIMaximumRate = 9021;
inline constexpr std::uint32_t kAttrAIChannelRangeHighs = 9022;  // per channel
inline constexpr std::uint32_t kAttrAIChannelRangeLows = 9023;   // per channel
inline constexpr std::uint32_t kAttrAIResolution = 9025;
inline constexpr std::uint32_t kAttrAIChannelTerminalConfigurations = 9026;  // per channel
inline constexpr std::uint32_t kAttrAIDeviceValue = 9038;
inline constexpr std::uint32_t kAttrAIDataTransferMechanisms = 9043;
inline constexpr std::uint32_t kAttrAIScanListCapacity = 9047;
inline constexpr std::uint32_t kAttrAITriggerUsages = 10630;
inline constexpr std::uint32_t kAttrAIMaximumConvertRate = 10636;
inline constexpr std::uint32_t kAttrAIMaximumSampleRate = 10637;
inline constexpr std::uint32_t kAttrAIMinimumRate = 10638;
inline constexpr std::uint32_t kAttrAIMultipleConverters = 10639;
inline constexpr std::uint32_t kAttrAIVoltageRanges = 10640;
inline constexpr std::uint32_t kAttrAICurrentRanges = 10641;
inline constexpr std::uint32_t kAttrAICouplings = 10644;
inline constexpr std::uint32_t kAttrAILowpassCutoffFrequencies = 10645;
inline constexpr std::uint32_t kAttrAIVoltageRangeRecords = 10697;
inline constexpr std::uint32_t kAttrAICurrentRangeRecords = 10699;
inline constexpr std::uint32_t kAttrAIResistanceRanges = 10773;
inline constexpr std::uint32_t kAttrAIVoltageRatioRanges = 10774;
inline constexpr std::uint32_t kAttrAIBridgeRanges = 12240;
inline constexpr std::uint32_t kAttrAIFrontEndNames = 12248;
inline constexpr std::uint32_t kAttrAISampleModes = 12252;

// Analog output.
inline constexpr std::uint32_t kAttrAOWord3 = 9027;
inline constexpr std::uint32_t kAttrAOSampleTimingTypes = 9028;
inline constexpr std::uint32_t kAttrAOClockRate = 9029;
inline constexpr std::uint32_t kAttrAOResolution = 9030;
inline constexpr std::uint32_t kAttrAOSecondValueList = 9031;
inline constexpr std::uint32_t kAttrAORangeMaxima = 9032;
inline constexpr std::uint32_t kAttrAODeviceValue = 9039;
inline constexpr std::uint32_t kAttrAODataTransferMechanisms = 9044;
inline constexpr std::uint32_t kAttrAOOutputMaximum = 9045;
inline constexpr std::uint32_t kAttrAOOutputMinimum = 9046;
inline constexpr std::uint32_t kAttrAOTriggerUsages = 10631;
inline constexpr std::uint32_t kAttrAOSampleClockSupported = 10646;
inline constexpr std::uint32_t kAttrAOMaximumRate = 10647;
inline constexpr std::uint32_t kAttrAOMinimumRate = 10648;
inline constexpr std::uint32_t kAttrAOVoltageRanges = 10651;
inline constexpr std::uint32_t kAttrAOCurrentRanges = 10652;
inline constexpr std::uint32_t kAttrAOChannelTerminalConfigurations = 10659;  // per channel
inline constexpr std::uint32_t kAttrAOSampleModes = 12253;

// Digital ports and lines.
inline constexpr std::uint32_t kAttrDigitalDeviceWord1 = 9033;
inline constexpr std::uint32_t kAttrDigitalDeviceWord2 = 9034;
inline constexpr std::uint32_t kAttrDigitalDeviceWord3 = 9050;
inline constexpr std::uint32_t kAttrDigitalDeviceValue1 = 9040;
inline constexpr std::uint32_t kAttrDigitalDeviceValue2 = 9041;
inline constexpr std::uint32_t kAttrDIMaximumRate = 10649;
inline constexpr std::uint32_t kAttrDOMaximumRate = 10650;
inline constexpr std::uint32_t kAttrDIPortLineCount = 10660;          // per channel
inline constexpr std::uint32_t kAttrDIPortSupported = 10661;          // per channel
inline constexpr std::uint32_t kAttrDIPortSupportedOnLCTBus = 10662;  // per channel
inline constexpr std::uint32_t kAttrDOPortLineCount = 10663;          // per channel
inline constexpr std::uint32_t kAttrDOPortSupported = 10664;          // per channel
inline constexpr std::uint32_t kAttrDISampleModes = 12256;            // per channel
inline constexpr std::uint32_t kAttrDOSampleModes = 12257;            // per channel
inline constexpr std::uint32_t kAttrDigitalFlag1 = 12362;
inline constexpr std::uint32_t kAttrDigitalFlag2 = 12363;

// Counters.
inline constexpr std::uint32_t kAttrCounterWidth = 9036;
inline constexpr std::uint32_t kAttrCounterFlag1 = 10654;
inline constexpr std::uint32_t kAttrCounterSecondWidth = 10655;
inline constexpr std::uint32_t kAttrCounterFlag2 = 12123;
inline constexpr std::uint32_t kAttrCounterFlag3 = 12138;

// Channel attributes the experts hold: the user's limits of a scaled channel
// and the custom scale named between the channel and the user.
inline constexpr std::uint32_t kAttrAIMaximumValue = 6109;
inline constexpr std::uint32_t kAttrAIMinimumValue = 6110;
inline constexpr std::uint32_t kAttrAICustomScaleName = 6112;
inline constexpr std::uint32_t kAttrAOMaximumValue = 4486;
inline constexpr std::uint32_t kAttrAOMinimumValue = 4487;
inline constexpr std::uint32_t kAttrAOCustomScaleName = 4488;

// Thermocouple device client: device attributes it answers, and what it
// reads from the configuration storage.
inline constexpr std::uint32_t kAttrStoredDeviceWord = 1586;  // stored with the device, reported unchanged
inline constexpr std::uint32_t kAttrUSBInterfaceNumber = 12117;
inline constexpr std::uint32_t kAttrStoredDevicePath = 12130;
inline constexpr std::uint32_t kAttrStoredProductNumber = 8989;

// Accessory channel attributes: the wiring a connection accessory reports,
// and how a cold-junction accessory compensates a channel.
inline constexpr std::uint32_t kAttrAccessoryName = 8650;
inline constexpr std::uint32_t kAttrAccessoryTerminal = 8654;
inline constexpr std::uint32_t kAttrAccessoryGroundTerminal = 8655;
inline constexpr std::uint32_t kAttrAccessorySecondTerminal = 8853;
inline constexpr std::uint32_t kAttrCJCChannel = 6432;
inline constexpr std::uint32_t kAttrCJCSource = 6385;
inline constexpr std::uint32_t kAttrCJCSensorRangeInitializer = 6436;
inline constexpr std::uint32_t kAttrCJCCapability = 7506;
inline constexpr std::uint32_t kAttrCJCCoefficientKind = 12218;
inline constexpr std::uint32_t kAttrCJCCoefficientsSecond = 12219;
inline constexpr std::uint32_t kAttrCJCCoefficientsFirst = 12220;

// Routes: the signal sources and export terminal lists the route experts own.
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

// Static digital lines: the output drive type, one per line.
inline constexpr std::uint32_t kAttrDODriveType = 4407;

// Timing: the sample clock and the timebases it is divided from, as a task
// sets them.
inline constexpr std::uint32_t kAttrMasterTimebaseRate = 5269;
inline constexpr std::uint32_t kAttrSampleClockTimebaseRate = 4867;
inline constexpr std::uint32_t kAttrSampleClockTimebaseDivisor = 4869;
inline constexpr std::uint32_t kAttrSampleClockTimebaseEdge = 6380;
inline constexpr std::uint32_t kAttrSampleClockDivisor = 6379;
inline constexpr std::uint32_t kAttrSampleClockTerminal = 12059;
inline constexpr std::uint32_t kAttrSampleClockEdge = 4865;
inline constexpr std::uint32_t kAttrSampleRate = 4932;

}  // namespace nHolvar100
