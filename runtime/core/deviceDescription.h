#pragma once
// The record and description types of the compiled-in device description table (deviceTable.cpp, generated
// by tools/gen-device-table.py), its named tags and codes, and findDeviceDescription.

#include <cstddef>
#include <cstdint>

#include "nWenda100/status.h"
#include "runtime/core/physicalValue.h"

// One constant record per supported product, pointing at descriptions that
// records share; readers keep pointers for the life of their object.
namespace nHoltrim100 {

// A calibration range table: {range, limits record} entries ended by an
// entry whose range is null.
struct tCalRangeEntry {
  const nHolvar100::tPhysicalInterval* range;
  const void* limits;
};

struct tCalRanges {
  const tCalRangeEntry* entries;

  // The first entry whose range equals the given one (isEqual; a failed
  // prefix alignment leaves kInvalidArgument). A null holder raises
  // kNullPointer; a null table or a null range gives null.
  static const tCalRangeEntry* findLimits(const tCalRanges* holder, const nHolvar100::tPhysicalInterval* range,
                                          nWenda100::tStatus2& status) noexcept;
};

}  // namespace nHoltrim100

namespace nHolvar100 {

// Four-byte tags are not NUL-terminated; compare them with tagEquals.
using tTag = char[4];
constexpr bool tagEquals(const tTag& tag, const char* text) noexcept {  // text: at least four bytes
  return tag[0] == text[0] && tag[1] == text[1] && tag[2] == text[2] && tag[3] == text[3];
}

// The bus, driver and family tags that code compares.
inline constexpr char kBusTagUDAQ[] = "udaq";  // every record of the table
inline constexpr char kBusTagLCT[] = " lct";
inline constexpr char kBusTagNDAQ[] = "ndaq";
inline constexpr char kDriverTagEM[] = "  em";  // every record of the table
inline constexpr char kFamilyTagLXXX[] = "Lxxx";
inline constexpr char kFamilyTagQBAY[] = "qBay";
inline constexpr char kFamilyTagBRND[] = "Brnd";
inline constexpr char kFamilyTagXS[] = "  xs";  // no record of the table

// Stable 64-bit token of a wide name (FNV-1a over the UTF-16 units), used
// where a rule names a text: unlike an address it is the same in every
// library that computes it.
constexpr std::uint64_t nameToken(const char16_t* name) noexcept {
  std::uint64_t h = 14695981039346656037ull;
  for (; name != nullptr && *name != 0; ++name) {
    h ^= static_cast<std::uint16_t>(*name);
    h *= 1099511628211ull;
  }
  return h;
}
inline constexpr std::uint64_t kExternalChannelToken = nameToken(u"_external_channel");

// ----------------------------------------------------------------- channels

// Physical-channel kinds.
inline constexpr std::uint32_t kChannelKindAO = 1;
inline constexpr std::uint32_t kChannelKindAI = 2;
inline constexpr std::uint32_t kChannelKindCounter = 3;
inline constexpr std::uint32_t kChannelKindDigital = 4;

// List terminators of the entries' code lists.
inline constexpr std::uint32_t kTerminalConfigurationEnd = 5;
inline constexpr std::uint32_t kTerminalConfigurationSkipped = 4;
inline constexpr std::uint32_t kUsageCodeEnd = 42;
inline constexpr std::uint32_t kUsageAICurrent = 0;
inline constexpr std::uint32_t kUsageAIResistance = 2;
inline constexpr std::uint32_t kUsageAIVoltage = 8;
inline constexpr std::uint32_t kUsageAIVoltageRatio = 10;
inline constexpr std::uint32_t kUsageAIBridge = 18;
inline constexpr std::uint32_t kUsageAOCurrent = 20;
inline constexpr std::uint32_t kUsageAOVoltage = 21;
inline constexpr std::uint32_t kUsageDigitalInput = 40;
inline constexpr std::uint32_t kUsageDigitalOutput = 41;
// The host usage types of digital input and output lines and ports.
inline constexpr std::uint32_t kUsageTypeDigitalInput = 1200010420u;
inline constexpr std::uint32_t kUsageTypeDigitalOutput = 1300010421u;
// Terminal-configuration codes of the entries' lists; each stands for one
// host terminal configuration (attributeValues.h).
inline constexpr std::uint32_t kTerminalCodeDifferential = 0;
inline constexpr std::uint32_t kTerminalCodePseudoDifferential = 1;
inline constexpr std::uint32_t kTerminalCodeReferencedSingleEnded = 2;
inline constexpr std::uint32_t kTerminalCodeNonReferencedSingleEnded = 3;
inline constexpr std::uint32_t kNoInput = 0xFFFFFFFFu;

// The internal channel an AI channel refers to: kind 0 names the channel
// that measures its cold junction, kind 2 (empty name) marks a cold-junction
// sensor itself, kind 3 ("_cjtemp") both channels of the thermocouple device.
struct tInternalChannelReference {
  std::uint32_t kind;
  const char16_t* name;
};

struct tPhysicalChannelEntry {
  std::uint32_t kind;        // kChannelKind*
  const char16_t* name;      // "ai0", "port0/line3", "_cjtemp"
  std::uint32_t visibility;  // 0 public, 1 or 2 internal
  // Terminal-configuration codes 0 to 3 (4 skipped), ended by 5; AI only,
  // null elsewhere. Shared between entries: initializers match it by identity.
  const std::uint32_t* terminalConfigurations;
  // Usage codes 0 to 41, ended by 42; shared and matched by identity.
  const std::uint32_t* usageCodes;
  const char* expertClass;        // device expert that serves the channel
  std::uint32_t channelInfoWord;  // handed to the host's channel information (1 digital lines)
  // AI: the two interval-constraint keys, which are the positive and the
  // negative input (kNoInput: chosen by the terminal configuration).
  // Digital: subdevice number and line number (ports 0 and 0).
  // AO and counters: the channel number and kNoInput.
  std::uint32_t intervalConstraintKeys[2];
  std::uint32_t thirdInput;             // kNoInput where there is none
  std::uint32_t physicalChannelNumber;  // "ai" N is N, "_cjtemp" N is 276 + N
  std::uint32_t sharingKind;            // 3: input shared by several channels
  const tInternalChannelReference* internalChannel;
  std::uint32_t selector;  // low three bits: coupling bits
  const char* sensorRangeInitializerClass;
  // Digital only: 1 for a port, 0 for a line; a port's lines (null-ended);
  // an extra narrow alias name or null.
  std::uint32_t portWord;
  const tPhysicalChannelEntry* const* subEntries;
  const char* aliasName;

  constexpr std::uint32_t positiveInput() const noexcept { return intervalConstraintKeys[0]; }
  constexpr std::uint32_t negativeInput() const noexcept { return intervalConstraintKeys[1]; }
  constexpr std::uint32_t subdeviceNumber() const noexcept { return intervalConstraintKeys[0]; }
  constexpr std::uint32_t lineNumber() const noexcept { return intervalConstraintKeys[1]; }
};

// Entries of a terminal map; the map is sorted by key ascending.
struct tTerminalMapEntry {
  std::int32_t key;
  const char16_t* name;
  std::uint32_t terminalNumber;
};
struct tTerminalMap {
  const tTerminalMapEntry* begin;
  const tTerminalMapEntry* end;
};

// Lists of entries are arrays of pointers ended by a null pointer, or null.
using tEntryList = const tPhysicalChannelEntry* const*;

struct tChannelDescription {
  const char* routeRegistrarClass;
  const void* reserved;  // null in every description
  tEntryList aiChannels;
  tEntryList secondAIChannels;    // null in this table
  tEntryList internalAIChannels;  // "_cjtemp", "_sensor0_ID", ...
  tEntryList aoChannels;
  tEntryList digitalChannels;  // ports, each followed by its lines
  tEntryList counterChannels;
  tEntryList extraChannels;             // null in this table
  tEntryList lastExtraChannels;         // null in this table
  const tTerminalMap* terminalMap;      // null on several products
  std::uint32_t accessoryVariant;       // 0 accepts every accessory variant
  std::uint32_t defaultConnection;      // 1: an unknown accessory is found by connector type
  const char* connectorType;            // "10PinCombicon", ... or ""
  std::uint32_t alternateNegativeFlag;  // negative input 257 for terminal configuration 10078
};

// ---------------------------------------------------------- interval rules

// Rule kinds: exclude 0 (a = key1), 1 (a = key2), 2 (a = key3), 3 (a = key1,
// b = key3), 4 (a = key2, b = key3), 10 (a = key4), 11 (a = key0), 12 (the
// u64 key = key5); select 5 (a = key1), 6 (a = key2), 7 (a = key3), 8 (a =
// key1, b = key3), 9 (a = key2, b = key3).
struct tIntervalConstraintRule {
  std::uint32_t kind;
  const tPhysicalInterval* interval;  // one of the candidates, by identity
  std::uint32_t a;
  std::uint32_t b;
  // Kind 12 keeps a u64 key in a and b (low word first).
  constexpr std::uint64_t key() const noexcept { return (std::uint64_t{b} << 32) | a; }
};

struct tIntervalConstraintDescription {
  const tPhysicalInterval* const* candidates;   // null-ended, in offer order
  void* writableData;                           // not used by the algorithm
  const tIntervalConstraintRule* const* rules;  // null-ended
  std::uint32_t word1;
  std::uint32_t word2;
};

// -------------------------------------------------------------- analog input

// {ADC timing mode index 1 to 4, value}.
struct tADCTimingModeEntry {
  std::uint32_t modeIndex;
  std::uint32_t value;  // conversion ticks of the mode

  constexpr std::uint32_t conversionTicks() const noexcept { return value; }
};

// The converter: resolution, timing modes and conversion limits in
// master-timebase ticks (4294967295: no limit).
struct tADCDescription {
  std::uint32_t attribute9025Word;  // resolution in bits
  std::uint32_t attribute10638Word;
  const tADCTimingModeEntry* const* timingModes;  // null-ended or null
  std::uint32_t minimumConvertTicks;              // master-timebase ticks
  std::uint32_t oneResolutionFlag = 0;            // 0: terminal configuration 10083 uses the alternate resolution
  std::uint32_t alternateResolution = 0;          // bits
  std::uint32_t extraSampleCount = 0;
  std::uint32_t fastestConversionTicks = 0;
  std::uint32_t slowestConversionTicks = 0;

  constexpr std::uint32_t resolution() const noexcept { return attribute9025Word; }
};

// The current input: the first value is the shunt, which the excitation of a
// current channel reports when the voltage is not what is measured.
struct tAICurrentBlock {
  double shuntResistance;
  double maximum;
  double minimum;
  std::uint32_t voltageMeasuredFlag = 0;

  constexpr double firstValue() const noexcept { return shuntResistance; }
  constexpr double upperLimit() const noexcept { return maximum; }
  constexpr double lowerLimit() const noexcept { return minimum; }
};
using tAICurrentInputDescription = tAICurrentBlock;

// Index of the resistance input's wire-configuration lists.
enum eResistanceWireList : std::size_t { kWireListFor10278 = 0, kWireListFor10301 = 1 };

struct tAIResistanceBlock {
  double maximum;
  double minimum;
  // Allowed wire configurations, each list ended by 0 (eResistanceWireList).
  const std::int32_t* wireConfigurations[2] = {nullptr, nullptr};

  constexpr double upperLimit() const noexcept { return maximum; }
  constexpr double lowerLimit() const noexcept { return minimum; }
};
using tAIResistanceInputDescription = tAIResistanceBlock;

// The bridge input: with the completion flag, quarter bridges are completed
// in software and measured in ohms.
struct tAIBridgeInputDescription {
  std::uint32_t word1;
  std::uint32_t quarterBridgeCompletionFlag;
  const void* reserved;
  double upperLimit;
  double lowerLimit;
  double nominalResistance;
};

// Excitation options exist once each and are compared by identity.
inline constexpr std::uint32_t kExcitationKindUnspecified = 0;
inline constexpr std::uint32_t kExcitationKindSupplied = 1;
inline constexpr std::uint32_t kExcitationKindExternal = 2;
inline constexpr std::uint32_t kExcitationKindNone = 3;
struct tAIExcitationOption {
  std::uint32_t kind;  // kExcitationKind*
  tPhysicalValue value;
  std::uint32_t code;
};
// Offered when the channel's quantity equals the value: condition 0 its
// positive input, 1 its negative input, 2 its measurement-type index.
struct tAIConditionalExcitationOption {
  std::uint32_t condition;
  const tAIExcitationOption* option;
  std::int32_t value;
};
// A maximum of the unspecified kind: the largest offered value counts.
struct tAIExcitationOptionTable {
  const tAIExcitationOption* currentOption;
  const tAIExcitationOption* maximumCurrentOption;
  const tAIExcitationOption* voltageOption;
  const tAIExcitationOption* maximumVoltageOption;
  const tAIExcitationOption* const* offeredOptions;                 // null-ended
  const tAIConditionalExcitationOption* const* conditionalOptions;  // null-ended
};
struct tAIExcitationDescription {
  const tAIExcitationOptionTable* options;
  std::uint32_t perChannelFlag;  // non-zero: each channel may have its own excitation
};

// A row of the input-source table; both inputs kNoInput: the channel's own.
struct tAIInputSource {
  const char16_t* name;  // null ends the table
  std::uint32_t positiveInput;
  std::uint32_t negativeInput;
};

struct tAICoefficientScaleBlock {
  double scale;  // scaling coefficients are divided by it when enabled
  std::uint32_t enable;
};

// {u32 kind, physical value}; kind 1 adds its value, kind 3 adds 0.0.
struct tAIRangeRecord {
  std::uint32_t kind;
  tPhysicalValue value;
};
struct tAIRangeRecordBlock {
  const tAIRangeRecord* first;
  const tAIRangeRecord* second;
  const tAIRangeRecord* const* records;  // null-ended
};

// Block whose third word the reflector answers for attribute 9047; the
// first word, doubled, is the stride of the Lxxx differential calibration.
struct tAIScanBlock {
  std::uint32_t word1;
  std::uint32_t word2;
  std::uint32_t scanListCapacity;
  std::uint32_t differentialPairOffset;
};

// An internal channel of a front end and the key pair that names it.
struct tAIInternalChannel {
  const char16_t* name;
  std::uint32_t keyA;
  std::uint32_t keyB;
};

struct tAIFrontEndDescription {
  const tAIScanBlock* scanBlock;
  std::uint32_t valueCount;
  const double* values;
  double voltageMaximum;
  double voltageMinimum;
  const tAICurrentBlock* current;        // null without current input
  const tAIResistanceBlock* resistance;  // null without resistance input
  const tIntervalConstraintDescription* intervalConstraints;
  const tAIRangeRecordBlock* rangeRecords;
  const char16_t* const* names;           // null-ended or null
  std::uint32_t sharedConverterFlag = 0;  // non-zero: the channels share one multiplexed converter
  tAICoefficientScaleBlock coefficientScale = {1.0, 0};
  const tAIBridgeInputDescription* bridgeInput = nullptr;
  // Read as signed; bit 31: one extra scan entry for auto-zero, and auto-zero
  // changes need no rescaling.
  std::uint32_t flagsWord = 0;
  const tAIExcitationDescription* excitation = nullptr;
  const tAIInputSource* inputSources = nullptr;
  std::uint32_t channelSortFlag = 0;
  const double* settlingRate = nullptr;  // hertz; null without one
  std::uint32_t settlingKind = 0;        // must be 1 when a settling rate is given
  // Ended by an entry with a null name; null in the table.
  const tAIInternalChannel* internalChannels = nullptr;

  constexpr double upperInputLimit() const noexcept { return voltageMaximum; }
  constexpr double lowerInputLimit() const noexcept { return voltageMinimum; }
  constexpr const tAICurrentInputDescription* currentInput() const noexcept { return current; }
  constexpr const tAIResistanceInputDescription* resistanceInput() const noexcept { return resistance; }
  constexpr std::uint32_t lowPassCutoffCount() const noexcept { return valueCount; }
  constexpr const double* lowPassCutoffs() const noexcept { return values; }  // ascending
};

struct tAIConverterDescription {
  const tADCDescription* adc;
  const tAIFrontEndDescription* frontEnd;
  std::uint32_t convertDivisor;
  std::uint32_t sampleDivisor;
};

// Allowed sample divisors: factor x each of divisors[0 .. count).
struct tAIDivisorSet {
  std::uint32_t factor;
  std::uint32_t count;
  const std::uint32_t* divisors;
};
// Limits of the AI timing, in master-timebase ticks where they are ticks;
// the allowed sample-clock divisors are the divisor set's.
struct tAITimingLimits {
  std::uint32_t minimumConvertDelayTicks;
  std::uint32_t maximumConvertDelayTicks;
  std::uint32_t word3;
  std::uint32_t minimumConvertDivisor;
  std::uint32_t maximumConvertDivisor;
  std::uint32_t minimumStartTriggerDelayTicks;
  std::uint32_t maximumStartTriggerDelayTicks;
  std::uint32_t word8;
  std::uint32_t minimumSampleClockDivisor;
  std::uint32_t maximumSampleClockDivisor;
  std::uint32_t minimumPretriggerSamples;
  std::uint32_t maximumPretriggerSamples;
  std::uint32_t minimumSamplesPerChannel;
  std::uint32_t maximumPostTriggerCount;
  std::uint32_t word15;
  std::uint32_t perChannelRateFlag;   // 1: conversions spread evenly over the sample period
  const tAIDivisorSet* divisorSteps;  // null without a set
};

struct tAITimingBlock {
  std::uint32_t divisor;
  const tAIDivisorSet* divisorSet;  // null without a set
};

// Index of the AI class set's names.
enum eAIClass : std::size_t {
  kAIClassADCSupervisor = 0,
  kAIClassDeviceFIFOSupervisor = 1,
  kAIClassBulkTransferSupervisor = 2,
  kAIClassImmediateTransferSupervisor = 3,
  kAIClassScanningFrontEndSupervisor = 8,
  kAIClassSubsystemSupervisor = 9,
  kAIClassTimingControllerSupervisor = 10,
  kAIClassTimingExpert = 13,
  kAIClassRouteExpert = 14,
  kAIClassCount = 15
};

// FIFO size (the input word, stored once), bytes per sample and whether
// samples are left-justified in them.
struct tAISampleFormatBlock {
  const std::uint32_t* fifoSizeInBytes;
  std::uint32_t secondWidth;  // bytes
  std::uint32_t bytesPerSample;
  std::uint32_t leftJustifiedFlag;
};

// Fields 4 to 9 of the AI transfer capabilities; fields 1 to 3 are the three
// capability words. Field 9 non-zero makes channel attribute 8972 apply.
struct tAITransferCapabilities {
  std::uint32_t capField4;
  std::uint32_t capField5;
  std::uint32_t capField6;
  std::uint32_t perSampleWidth;  // bytes
  std::uint32_t capField8;
  std::uint32_t capField9;  // the FIFO threshold
};

// The on-board buffer block; its fourth word is the value a pre-triggered
// transfer sets 12288 to.
struct tAIOnBoardBufferBlock {
  std::uint32_t word1;
  std::uint32_t word2;
  std::uint32_t word3;
  std::uint32_t onBoardTransferValue;
};

struct tAIDescription {
  std::uint32_t converterCount;
  const tAIConverterDescription* converter;
  const tAITimingBlock* timing;  // null without hardware timing
  const std::uint32_t* inputWord;
  const void* rangePresence;  // only tested for null; null everywhere
  std::uint32_t aiFlags[4];
  const std::uint32_t* capabilityFlags;  // three words
  const char* const* classSet;           // kAIClassCount names, or null
  const std::uint32_t* modeWord;         // or null
  std::uint32_t hardwareTimedFlag;
  const char* kindName;
  const tAISampleFormatBlock* sampleFormat = nullptr;
  std::uint32_t unsignedDataWord = 0;
  std::uint32_t runTimeChangeFlag = 0;  // non-zero: committed channels may change range and input
  std::uint32_t sharedInputFlag = 0;
  std::uint32_t bipolarFlag = 0;                                  // codes lie on both sides of zero
  const tAITimingLimits* timingLimits = nullptr;                  // null without timing limits
  const tAITransferCapabilities* transferCapabilities = nullptr;  // null: every field 0
  // The runtime class of the analog-trigger primitive (the K403's PWM
  // calibration reference); null in the table.
  const char* analogTriggerSupervisor = nullptr;
  // Non-zero: a task's channels are sorted by physical-channel name (0 in
  // every record the table holds).
  std::uint32_t channelOrderingFlag = 0;
  const tAIOnBoardBufferBlock* onBoardBuffer = nullptr;  // null: no on-board transfer

  // The ADC kind is the mode word (null on most products).
  constexpr const std::uint32_t* adcKind() const noexcept { return modeWord; }
};

// ------------------------------------------------------------- analog output

// The runtime classes an output task names; an unused entry is "".
struct tAOClassNames {
  const char* names[15];
};
inline constexpr std::size_t kAOClassDACSupervisor = 0;
inline constexpr std::size_t kAOClassTimingControllerSupervisor = 1;
inline constexpr std::size_t kAOClassImmediateTransferSupervisor = 2;
inline constexpr std::size_t kAOClassImmediateTransferPrimitiveFactory = 3;
inline constexpr std::size_t kAOClassBulkTransferSupervisor = 4;
inline constexpr std::size_t kAOClassTimingExpert = 5;

// What a family-4 output transfer starts from.
struct tAOTransferDefaults {
  std::uint32_t first;
  std::uint32_t second;
  std::uint32_t defaultBlockCount;
  double value1;
  double value2;
  double value3;
};

// An output range a record may carry (current, audio); present 0: none.
struct tAORangeBlock {
  std::uint32_t present;
  double low;
  double high;
};

struct tAODescription {
  std::uint32_t sampleWidth;  // 2
  std::uint32_t resolutionBits;
  std::uint32_t fifoSize;
  std::uint32_t sampleMultiple;
  std::uint32_t dacChannelCount;
  std::uint32_t consecutiveChannelFlag;
  std::uint32_t unipolarAllowed;
  double unipolarHigh;
  double unipolarLow;
  std::uint32_t bipolarFlag;
  double relativeHigh;  // output bounds measured from the offset value
  double relativeLow;
  std::uint32_t referenceValueCount;  // never 0: readers take the first and last
  const double* referenceValues;
  std::uint32_t offsetValueCount;  // never 0
  const double* offsetValues;
  const tAORangeBlock* currentRange;  // or null
  std::uint32_t minimumDivisor;       // 0: no hardware timing
  std::uint32_t rateDivider;
  std::uint32_t maximumDivisor;
  std::uint32_t fastDivisor;
  std::uint32_t hardwareTimedFlag;
  double defaultOutputHigh;  // output limits of a voltage channel
  double defaultOutputLow;
  std::uint32_t rangeErrorVariant;
  double externalReferenceHigh;
  double externalReferenceLow;
  const char* const* referenceSourceNames;  // null-terminated, or null: no external terminal
  double externalOffsetHigh;
  double externalOffsetLow;
  const char* const* offsetSourceNames;
  std::uint32_t codeOffsetMode;
  const tAORangeBlock* audioRange;  // or null
  std::uint32_t chunkCountField;    // bounds the finite sample count; 0: no rate warning
  std::uint32_t minimumSampleCount;
  std::uint32_t chunkSize;
  std::uint32_t startDelayMinimum;
  std::uint32_t startDelayMaximum;
  std::uint32_t query6287Flag;
  std::uint32_t defaultTransferSelector;  // 0 10054, 1 10204, 2 12590, else the task's
  const tAOClassNames* classNames;
  std::uint32_t runTimeRateFlag;
  const tAOTransferDefaults* transferDefaults;  // or null
};

// An onboard output FIFO that clocked immediate output goes through; no
// record has one.
struct tOutputFIFODescription {
  std::uint32_t size;
};

// ------------------------------------------------------------- other parts

struct tDigitalPortEntry {
  const char* const* supervisorClass;  // runtime supervisor of the port, or ""
  std::uint32_t flag;
};
struct tDigitalDescription {
  const tDigitalPortEntry* ports;  // indexed by subdevice number
  std::uint32_t portCount;
  std::uint32_t kind;
  // The counters' runtime supervisor class by counter index, null-ended;
  // null where the device has no such counters.
  const char* const* counterSupervisors;
};

// A known bad section-0 checksum that an opening module storage rewrites.
struct tEEPROMRepairRecord {
  std::uint32_t highestInformationWord;
  std::uint32_t badSection0Checksum;
};

struct tEEPROMDescription {
  std::uint32_t firstWord;
  const char* supervisorClass;
  std::uint32_t layoutKind;  // 4: identity at bytes 496/497; 3: at bytes 6/7
  const char* runtimeManagerClass;
  std::uint32_t sizeInBytes;
  std::uint32_t runtimeReadFlag;  // retrievers read through a private EEPROM runtime
  const tEEPROMRepairRecord* repairRecord;
};

// Calibration texts: word 4 enables writing them, word 5 a terminating unit
// (words 6-7) after the maximum units.
struct tCalibrationTextLimits {
  std::uint32_t words0To3[4];
  std::uint32_t textWrites;
  std::uint32_t terminatingUnit;
  const char16_t* terminator;
  std::uint32_t word8;
  std::uint32_t maxUnits14690;
  std::uint32_t word10;
  std::uint32_t maxUnits14691;
  std::uint32_t word12;
  std::uint32_t maxUnits14692;
};
struct tCalibrationCapabilityList {
  const tCalibrationTextLimits* textLimits;
};

// The capability record of a module's calibration: flags of the AI channel
// layer, the bits that choose the coefficient layout (0x100: least
// significant byte first) and the list led by the text limits.
struct tAICalibrationDataBlock {
  std::uint32_t flags;
  std::uint32_t capabilityBits;
  const tCalibrationCapabilityList* list;
};

// Item types: 1 f32, 2 i16, 3 i24, 4 i32, 5 u16, 6 u24, 7 u32.
struct tAICalibrationLayout {
  std::uint32_t kind;  // 1: the K408 layout, hardware-applied
  std::int32_t gainExponent;
  std::int32_t offsetExponent;
  std::uint32_t offsetSign;
  std::uint32_t word4;
  std::uint32_t gainType;
  std::uint32_t offsetType;
  std::uint32_t zcalType;
  std::uint32_t furtherType;  // a further item of each channel record, 0 = none
};
struct tAOCalibrationLayout {
  std::int32_t gainExponent;
  std::int32_t offsetExponent;
  std::uint32_t offsetSign;
  std::uint32_t gainType;
  std::uint32_t offsetType;
};

// Read by the calibration managers.
struct tExternalCalibrationTable {
  std::uint32_t word;
};

struct tCalibrationDescription {
  const char* boardCalibratorClass;
  const char* aiRetrieverClass;  // "" : the dummy retriever
  const char* aoRetrieverClass;
  const char* fourthText;
  const char* fifthText;
  const nHoltrim100::tCalRanges* calRanges;
  const char* calibrationManagerClass;
  const tAICalibrationDataBlock* capabilities;  // null on the Lxxx devices
  std::uint32_t validationCode;
  std::uint32_t adjustmentCode;
  std::uint32_t calibrationInterval;
  std::uint32_t boardTemperatureFlag;
  std::uint32_t temperatureSignFlag;
  std::uint32_t sessionFlag;
  std::uint32_t selfCalibrationFlag;
  const tExternalCalibrationTable* externalCalibrationTables[2];
  const tAICalibrationLayout* aiLayout;
  const tAOCalibrationLayout* aoLayout;
  const char* lastText;
  const void* coldJunctionList = nullptr;  // non-null offers 10760 on cold-junction channels

  // Non-null: attribute 10748 applies (the capability record is the flag word).
  constexpr const tAICalibrationDataBlock* flagWord() const noexcept { return capabilities; }
};

struct tCounterRecord {
  std::uint32_t first;
  std::uint32_t width;
};
struct tCounterDescription {
  const tCounterRecord* const* counters;  // null-ended
};

struct tPortRateDescription {
  std::uint32_t flag;
  double inputRate;
  double outputRate;
};

struct tFirmwareFileEntry {
  const char* fileName;
};
struct tFirmwareDescription {
  const void* first;
  const tFirmwareFileEntry* file;
};

struct tDeviceValuesAI {
  const double* values;  // ended by 0.0
  double value;
};
struct tDeviceValuesDigital {
  std::uint32_t word1;
  std::uint32_t word2;
  std::uint32_t word3;
  double value1;
  double value2;
};
struct tDeviceValuesDescription {
  const tDeviceValuesAI* ai;
  const double* ao;
  const double* third;
  const tDeviceValuesDigital* digital;
};

// Master timebase and the internal timebases derived from it. Three readers
// share it: the timebase sub-expert (divisors, lookup names, terminal names,
// flags, sub-expert class), the attribute reflector (frequency, divisors,
// terminal names, timebaseCount, secondRateFlag, secondFrequency) and the
// resolver. Lists end at the first zero divisor or null name.
struct tTimebaseDescription {
  double masterFrequency;              // Hz
  double secondFrequency;              // Hz; equals the master unless secondRateFlag
  const std::uint32_t* divisors;       // ascending, ended by 0
  const char16_t* const* lookupNames;  // parallel to divisors, null-ended
  std::uint32_t has20MHzTimebase;
  const char16_t* const* terminalNames;  // parallel to divisors, null-ended
  std::uint32_t has10MHzReferenceClock;
  std::uintptr_t further[4];
  const char16_t* name;
  const char* const* subExpertClass;
  std::uint32_t exportFlag;
  std::uint32_t timebaseCount;   // named timebases (terminalNames entries)
  std::uint32_t secondRateFlag;  // 1 where the second frequency differs
};

struct tTimingDescription {
  std::uint32_t word1;
  std::uint32_t word2;
  std::uint32_t word3;
  std::uint32_t word4;
  const char* text;
  const char16_t* masterTimebaseName;
  const void* pointers[4];
  double rate1;
  double rate2;
  const void* further;
  std::uint32_t lastWord;
};

// Family codes.
inline constexpr std::uint32_t kFamilyUSBDevice = 4;
inline constexpr std::uint32_t kFamilyThermocoupleDevice = 5;
inline constexpr std::uint32_t kFamilyNetworkCarrier = 9;

// The output experts read their two 6287 flags from the fourth and fifth
// words (both 0 in every record); the fifth is the 6287-capability flag.
struct tDeviceFamilyDescription {
  std::uint32_t familyCode;
  std::uint32_t secondWord;  // the DMA transfer selector
  std::uint32_t thirdWord;
  std::uint32_t attribute9020Value;
  std::uint32_t familyFlagB;
  // Non-null on the records whose analog input streams in transfer blocks
  // (12590 by default); its word goes to the DMA expert.
  const std::uint32_t* transferBlock = nullptr;
  // The byte whose low 7 bits name the input transfer's endpoint.
  const std::uint8_t* endpoint = nullptr;
};

struct tTEDSDescription {
  std::uint32_t firstWord;
  const char* supervisorClass;
  const void* further1;
  const void* further2;
};

struct tDeviceClientFactoryDescription {
  const char* text1;
  const char* text2;
  const char* text3;
  const char* text4;
  const char* factoryClass;
};

// ------------------------------------------------------------------ record

struct tDeviceDescription {
  const char* productName;
  std::uint32_t productNumber;
  tTag busTag;     // "udaq"
  tTag driverTag;  // "  em"
  tTag familyTag;  // "Lxxx", "qBay", "Brnd"
  std::uint32_t flag1;
  std::uint32_t word2;
  const char* helpKey;
  const tTimingDescription* timing;
  const tAIDescription* ai;
  const tAODescription* ao;
  const tDigitalDescription* digital;
  const tEEPROMDescription* eeprom;
  const tCalibrationDescription* calibration;
  const tChannelDescription* channels;
  const tCounterDescription* counter;
  const tPortRateDescription* portRate;
  const tFirmwareDescription* firmware;
  const tDeviceValuesDescription* deviceValues;
  std::uint32_t flag3;
  const tTimebaseDescription* timebase;
  std::uint32_t flag4;
  const tDeviceFamilyDescription* family;
  const tTEDSDescription* teds;
  std::uint32_t word5;
  tTag secondDriverTag;
  std::uint32_t versionWord;
  const tDeviceClientFactoryDescription* clientFactory;
  std::uint32_t flag6;
  std::uint32_t flag7;
  std::uint32_t flag8;
  const char* displayName;
  std::uint32_t flag9;
  std::uint32_t manufacturingReadWord;       // tested by the exported EEPROM read on "  xs" devices
  const std::uint32_t* syncStrategyFlag;     // null in this table
  const std::uint32_t* attributeHidingFlag;  // null in this table
  const tOutputFIFODescription* outputFIFO;  // null in every record
  const std::uint32_t* exportRoute;          // null in every record
};

inline constexpr std::size_t kDeviceDescriptionCount = 39;
inline constexpr std::size_t kUnsupportedProductCount = 32;

// Terminal-configuration lists of the AI entries, named by the codes they
// hold (kTerminalCode*), and the AI usage
// lists that the sensor-channel initializers match by identity.
extern const std::uint32_t kTerminalConfigurationList0[];
extern const std::uint32_t kTerminalConfigurationList02[];
extern const std::uint32_t kTerminalConfigurationList1[];
extern const std::uint32_t kTerminalConfigurationList2[];
extern const std::uint32_t kAIUsageListMA[];
extern const std::uint32_t kAIUsageListMB[];
extern const std::uint32_t kAIUsageListMC[];
extern const std::uint32_t kAIUsageListMD[];
extern const std::uint32_t kAIUsageListME[];
extern const std::uint32_t kAIUsageListMF[];
extern const std::uint32_t kAIUsageListMG[];
extern const std::uint32_t kAIUsageListMH[];

// The host's values of the entries' codes: terminal configurations 0 to 3
// and usage codes 0 to 41 (what a supplier hands the host for each code).
extern const std::uint32_t kTerminalConfigurationTypes[4];
extern const std::uint32_t kUsageTypes[42];

// The excitation options in table order, and the three that code names.
inline constexpr std::size_t kExcitationOptionCount = 10;
extern const tAIExcitationOption kExcitationOptions[kExcitationOptionCount];
extern const tAIExcitationOption* const kNoExcitationOption;
extern const tAIExcitationOption* const kUnspecifiedExcitationOption;
extern const tAIExcitationOption* const kExternalExcitationOption;

// The interval pool's zero interval [0 V, 0 V] and its zero value.
extern const tPhysicalInterval kZeroInterval;
extern const tPhysicalValue kZeroVolts;

// The records in table order, and the products known but no longer supported.
extern const tDeviceDescription* const kDeviceDescriptions[kDeviceDescriptionCount];
extern const std::uint32_t kUnsupportedProductNumbers[kUnsupportedProductCount];

// The record of a product: -209852 for an unsupported product, -223747 for
// any other unknown one (stored without detail); null on a negative status.
const tDeviceDescription* findDeviceDescription(std::uint32_t productNumber, nWenda100::tStatus2& status) noexcept;

// The ADC timing-mode pair with the smallest value, the first of equal ones;
// -223749 for a null or empty list.
const tADCTimingModeEntry* selectLowestRankedEntry(const tADCDescription& adc, nWenda100::tStatus2& status) noexcept;

// ADC timing-mode attribute values and the indices of the pair lists:
// 14713 is 1, 14714 is 2, 14712 is 3, 10195 is 4; others give -223744 and 0.
std::uint32_t attributeValueToIndex(std::uint32_t value, nWenda100::tStatus2& status) noexcept;
std::uint32_t indexToAttributeValue(std::uint32_t index, nWenda100::tStatus2& status) noexcept;

}  // namespace nHolvar100
