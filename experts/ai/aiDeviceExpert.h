/*
 * Declares the expert that sets up and compiles one device's analog input, with the value block
 * that one compile passes between its steps. Initialization fills the private members in a fixed
 * order; compile then gathers timing, scan and transfer choices in tAICompileValues and reaches
 * the immediate or the DMA configuration through a member callback. The expert owns the parts its
 * destructor releases, while the facade, parent, children and device record are borrowed.
 * Declaration order matters, since members are destroyed in reverse.
 */
#pragma once
// tAIDeviceExpert: the configuration-time expert of one device's analog input in one task — its
// attributes, digitizer, timing expert, retriever, DMA input expert and seven runtime records, the
// buffer and transfer decision of compile, the four control-operation lists and the input terminal.
#include <cstdint>

#include "experts/ai/aiChannelExpert.h"
#include "experts/ai/aiDigitizerSubExpert.h"
#include "experts/ai/aiTimingExpert.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "experts/framework/capsProvider.h"
#include "experts/framework/configurationObject.h"
#include "experts/framework/f64k.h"
#include "experts/framework/networkConnectionBuilder.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/framework/settingsManager.h"
#include "experts/routes/routeExperts.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tAttribute.h"
#include "nCaddo200/streamFlavor.h"
#include "nCaddo200/terminal.h"
#include "nCovaDX100/inputDMAExpert.h"
#include "nFerro100/hwConfiguration.h"
#include "nPavo100/environmentID.h"
#include "nRilo220/terminalUtilities.h"
#include "nSkarv100/scanning.h"
#include "nZundra100/aiTiming.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeVector.h"
#include "runtime/settings/aiAcquisitionSettings.h"
#include "runtime/settings/aiTransferSettings.h"

namespace nZundra100 {
// Declaring the enum with its underlying type is enough to use it in an attribute here, without
// the header that lists its values.
enum class tOverwriteMode : std::int32_t;
}  // namespace nZundra100

namespace nHoldex100 {

inline constexpr nArbo200::tAttributeID kAttrAIBufferSize = 6252;
inline constexpr nArbo200::tAttributeID kAttrAIOnboardBufferSize = 8970;
inline constexpr nArbo200::tAttributeID kAttrAIOverwriteMode = 4625;
inline constexpr nArbo200::tAttributeID kAttrAIWaitMode = 8754;
inline constexpr nArbo200::tAttributeID kAttrAISleepTime = 8880;
// Named by number alone, like the member attribute8903 that carries it.
inline constexpr nArbo200::tAttributeID kAttrAI8903 = 8903;
inline constexpr nArbo200::tAttributeID kAttrAI8985 = 8985;

// Transfer mechanisms (attribute 6177).
inline constexpr std::uint32_t kAITransferProgrammedIO = 10264;
inline constexpr std::uint32_t kAITransferImmediateDMA = 10054;
inline constexpr std::uint32_t kAITransferInterrupts = 10204;
inline constexpr std::uint32_t kAITransferBulk = 12590;
// Overwrite modes (attribute 4625) and wait modes (attribute 8754).
inline constexpr std::int32_t kAIOverwrite = 10252;
inline constexpr std::int32_t kAIDoNotOverwrite = 10159;
inline constexpr std::int32_t kAIWaitForInterrupt = 12523;
inline constexpr std::int32_t kAIPoll = 12524;
inline constexpr std::int32_t kAIYield = 12525;
inline constexpr std::int32_t kAISleep = 12547;
// Also the timing type a fresh tAICompileValues starts with.
inline constexpr std::uint32_t kAITimingOnDemand = 10390;

// What one compile hands from step to step (names as compile knows them).
struct tAICompileValues {
  // The defaults describe an on-demand scan with programmed I/O and no hardware timing, so a step
  // that is skipped leaves that case in place.
  std::uint32_t channelCount = 0;
  f64k rate;
  double maxRate = 0.0;
  std::uint32_t timingType = kAITimingOnDemand;
  std::uint32_t acquisitionType = 10123;
  std::uint32_t hwTimed = 0;
  std::uint32_t scanEntries = 0;
  // The channels' transfer attributes: whether one set each, and the value.
  tAIScanReferences references;
  // What buildScanList found: scanEntries is its channel count.
  tAIScanListResult scan;
  // Rates and delays are held as f64k, while maxRate is a plain double.
  f64k convertDelay;
  f64k convertRate;
  // Starts at 1, unlike the other flags around it, so an acquisition counts as continuous until a
  // step says otherwise.
  std::uint32_t continuous = 1;
  std::uint32_t reserved = 0;
  std::uint32_t hwTimedSinglePoint = 0;
  // Sample counts are 64 bits wide and go to the DMA configuration at that width; channel and scan
  // counts have 32.
  std::uint64_t preTriggerSamples = 0;
  std::uint64_t samplesPerChannel = 0;
  std::uint64_t value8980 = 0;
  std::uint32_t signalKind = 0;
  // All bits set is the starting value here and in transferPrimitiveID, which keeps a field that
  // was not written apart from a valid 0.
  std::uint32_t signalParameter = 0xFFFFFFFFu;
  std::uint32_t referenceTriggerCode = 0;
  std::uint32_t transfer = kAITransferProgrammedIO;
  std::uint32_t bufferState = 1;
  std::uint32_t scanSize = 0;
  // Passed by reference to both transfer configurations, so whichever one runs can hand back the
  // ID of its record.
  std::uint32_t transferPrimitiveID = 0xFFFFFFFFu;
  // An output of the immediate configuration; the DMA one has no such parameter.
  std::uint32_t immediateDMAFlag = 0;
  // 6284, 6283, 10894, 12288, 8972 as the transfer left them.
  std::uint32_t value6284 = 0;
  // This value and the three after it go by reference to the DMA configuration, which may change
  // them. value6284 above goes by value to the immediate one.
  std::uint32_t value6283 = 0;
  std::uint32_t value10894 = 0;
  std::uint32_t value12288 = 0;
  std::uint32_t value8972 = 0;
};

// The interfaces are virtual bases, so a base they have in common exists once in the object. A
// pointer to one of them is not simply the object's address, which is why the code converts with a
// cast and then asks for the broker object.
class tAIDeviceExpert final : public virtual nArbo200::iDeviceExpert,
                              public virtual nCaddo200::iTerminalProviderExpert,
                              public virtual nArbo200::iControlProviderExpert,
                              public virtual iCapsProvider {
 public:
  // Lists the interfaces the broker can find on this class. It is paired with
  // HOLVARU_DEFINE_BROKER_CLASS in the source file, and a new interface has to be added here as
  // well as to the base list.
  HOLVARU_BROKER_CLASS(tAIDeviceExpert, nArbo200::iDeviceExpert, nArbo200::iDeviceExpertAccessor,
                       nCaddo200::iTerminalProviderExpert, nArbo200::iControlProviderExpert, iCapsProvider,
                       nTrell100::tObject);

  // Leaves an object without a device; the parts are made in initialize, which needs the facade
  // and the configuration.
  tAIDeviceExpert() noexcept;
  ~tAIDeviceExpert() override;
  // Not copyable: a copy would release the same owned pointers a second time.
  tAIDeviceExpert(const tAIDeviceExpert&) = delete;
  tAIDeviceExpert& operator=(const tAIDeviceExpert&) = delete;

  // iDeviceExpertAccessor
  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  // The overload with a channel or object name finds nothing at device level: it gives null and
  // leaves the status alone. Device attributes come from the overload without a name.
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                nWenda100::tStatus2&) override {
    return nullptr;
  }
  // Answers from the attribute map, after refusing some IDs that belong to another converter kind.
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

  // iDeviceExpert
  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  // Takes no ownership; a parent set here is asked first for each new channel.
  void setParentExpert(nArbo200::iDeviceExpert* parent, nWenda100::tStatus2& status) override;
  // Children are kept in the order they were added, and analyzeTiming visits them in that order.
  void addChildExpert(nArbo200::iDeviceExpert* child, nWenda100::tStatus2& status) override;
  // Returns null on failure. On success the channel comes from the digitizer.
  nArbo200::iChannelExpert* createChannel(const nArbo200::tString& channelName,
                                          const nArbo200::tPhysicalChannelConfigurationItr& where,
                                          nWenda100::tStatus2& status) override;
  void disableChannel(const nArbo200::tString& channelName, nWenda100::tStatus2& status) override;
  void exportDeviceAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  // Needs the digitizer that initialize makes, and fails with kNullPointer without it.
  void analyzeChannels(nWenda100::tStatus2& status) override;
  // Passes the call to the children and does nothing on this device's own timing expert.
  void analyzeTiming(nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;

  // iTerminalProviderExpert
  void addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                    nWenda100::tStatus2& status) override;

  // iControlProviderExpert
  void addCommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStartControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStopControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;

  // iCapsProvider
  const nHolvar100::tDeviceDescription* getCaps() override { return _deviceRecord; }

  // The two transfer configurations compile reaches through the callbacks.
  using tImmediateTransfer = void (tAIDeviceExpert::*)(std::uint32_t value6284, std::uint32_t isImmediateDMA,
                                                       std::uint32_t scanSize, std::uint32_t timingType,
                                                       std::uint32_t hwTimed, std::uint32_t hwTimedSinglePoint,
                                                       f64k& rate, std::uint32_t& transferPrimitiveID,
                                                       std::uint32_t signalParameter, std::uint32_t signalKind,
                                                       std::uint32_t& immediateDMAFlag, nWenda100::tStatus2& status);
  using tDMATransfer = void (tAIDeviceExpert::*)(std::uint32_t scanEntries, std::uint32_t scanSize,
                                                 std::uint32_t& value6283, std::uint32_t& value10894,
                                                 std::uint32_t& value12288, std::uint32_t& value8972, f64k& rate,
                                                 std::uint32_t continuous, std::uint32_t reserved,
                                                 std::uint64_t preTriggerSamples, std::uint64_t samplesPerChannel,
                                                 std::uint32_t referenceTriggerCode, std::uint32_t& transferPrimitiveID,
                                                 std::uint64_t value8980, nWenda100::tStatus2& status);

  // Defined in aiDeviceTransfer.cpp.
  void configureImmediateTransfer(std::uint32_t value6284, std::uint32_t isImmediateDMA, std::uint32_t scanSize,
                                  std::uint32_t timingType, std::uint32_t hwTimed, std::uint32_t hwTimedSinglePoint,
                                  f64k& rate, std::uint32_t& transferPrimitiveID, std::uint32_t signalParameter,
                                  std::uint32_t signalKind, std::uint32_t& immediateDMAFlag,
                                  nWenda100::tStatus2& status);
  // Has to keep the exact parameter list of tDMATransfer, because initialize stores its address in
  // _dmaTransferCallback; configureImmediateTransfer is tied to tImmediateTransfer in the same
  // way.
  void configureDMATransfer(std::uint32_t scanEntries, std::uint32_t scanSize, std::uint32_t& value6283,
                            std::uint32_t& value10894, std::uint32_t& value12288, std::uint32_t& value8972, f64k& rate,
                            std::uint32_t continuous, std::uint32_t reserved, std::uint64_t preTriggerSamples,
                            std::uint64_t samplesPerChannel, std::uint32_t referenceTriggerCode,
                            std::uint32_t& transferPrimitiveID, std::uint64_t value8980, nWenda100::tStatus2& status);
  void updateDeviceTerminal(const nPavo100::tEnvironmentID& environment, std::uint32_t rawDataWidth,
                            std::uint32_t primitiveID, nCaddo200::iStreamFlavor* flavor, nWenda100::tStatus2& status);
  void removeImmediateRecords(nWenda100::tStatus2& status);
  // compile's buffer and transfer decision.
  std::uint32_t bufferSizeState(nWenda100::tStatus2& status);
  // Takes the two hardware-timing flags and answers with one of the transfer mechanisms above.
  std::uint32_t selectDefaultTransferMode(std::uint32_t hwTimed, std::uint32_t hwTimedSinglePoint,
                                          nWenda100::tStatus2& status);
  void verifyBufferAndTransfer(tAICompileValues& values, nWenda100::tStatus2& status);
  // Takes the single values instead of the whole block, so it can be called without a compile.
  void verifyWaitMode(std::uint32_t bufferState, std::uint32_t hwTimed, std::uint32_t transfer,
                      std::uint32_t hwTimedSinglePoint, std::uint32_t timingType, nWenda100::tStatus2& status);

  // Read access for the neighbours and the tests.
  const nTrell100::tGUID& getDeviceGUID() const noexcept { return _deviceGUID; }
  // Empty until initialize has read it from the hardware configuration. The digitizer holds its
  // address, so the string has to stay a member.
  const nArbo200::tString& getDeviceIdentifier() const noexcept { return _deviceIdentifier; }
  // Null before initialize, or when initialize stopped earlier; the same holds for the other
  // pointers returned below. The expert keeps ownership.
  tAIDigitizerSubExpert* getDigitizer() noexcept { return _digitizer; }
  tAITimingExpert* getTimingExpert() noexcept { return _timingExpert; }
  nCovaDX100::iInputDMADataTransferExpert* getDMAInputExpert() noexcept { return _dmaInputExpert; }
  iCalibrationDataRetriever* getCalibrationRetriever() noexcept { return _calibrationRetriever; }
  const nCaddo200::tTerminal& getDeviceTerminal() const noexcept { return _deviceTerminal; }
  std::uint32_t getTerminalChanged() const noexcept { return _terminalChanged; }
  // Exactly 0 or 1, however the property was stored.
  std::uint32_t getSimulated() const noexcept { return _simulated; }
  // In bytes; 0 when the record gives no size.
  std::uint32_t getFIFOSizeBytes() const noexcept { return _fifoSizeBytes; }
  const tAICompileValues& getCompileValues() const noexcept { return _compileValues; }

  // Device attributes, in registration order.
  nArbo200::tAttribute<std::uint64_t> bufferSize;         // 6252
  // These public attributes are declared ahead of _attributeMap, so the map they are registered in
  // is destroyed before they are.
  nArbo200::tAttribute<std::uint64_t> onboardBufferSize;  // 8970
  nArbo200::tAttributeEnum<nZundra100::tOverwriteMode> overwriteMode;
  nArbo200::tAttributeEnum<nZundra100::tWaitMode> waitMode;
  nArbo200::tAttribute<double> sleepTime;  // 8880, seconds
  nArbo200::tAttribute<std::uint32_t> attribute8903;
  nArbo200::tAttribute<std::uint32_t> attribute8985;

 private:
  friend struct tAIDeviceExpertTestAccess;
  // --- the data transfer's own (aiDeviceTransfer.cpp) ---
  friend struct tAIDeviceTransferTestAccess;
  using tImmediateManager = tSettingsManager<nHolvar100::tAIImmediateTransferSettings>;
  // Step 7 of the decision: wait mode, sizes, the chosen transfer, then the
  // channels' task values and scaling.
  void configureTransfer(tAICompileValues& values, nWenda100::tStatus2& status);
  // verifyBufferAndTransfer's steps, in the order it takes them.
  void takeTransferValues(tAICompileValues& values, nWenda100::tStatus2& status);
  // Takes the values as const, like the timing check after it: both can refuse through the status
  // but cannot change what compile carries on with.
  void verifyTransferThreshold(const tAICompileValues& values, nWenda100::tStatus2& status);
  void verifyTimingAgainstBuffer(const tAICompileValues& values, nWenda100::tStatus2& status);
  // This step and the three after it take the block by non-const reference, so what one writes is
  // seen by those that follow.
  void verifyDefaultBuffer(tAICompileValues& values, nWenda100::tStatus2& status);
  void sizeDefaultBuffer(tAICompileValues& values, nWenda100::tStatus2& status);
  void verifyUserBuffer(tAICompileValues& values, nWenda100::tStatus2& status);
  void verifyWithoutBuffer(tAICompileValues& values, nWenda100::tStatus2& status);
  // configureImmediateTransfer's steps.
  tImmediateManager* selectImmediateRecords(std::uint32_t value6284, std::uint32_t isImmediateDMA,
                                            std::uint32_t hwTimed, tImmediateManager*& user,
                                            nWenda100::tStatus2& status);
  // Works on the device-side and the user-side record together, so both can be given the same
  // timing.
  void fillImmediateTiming(nHolvar100::tAIImmediateTransferSettings& device,
                           nHolvar100::tAIImmediateTransferSettings& user, std::uint32_t timingType,
                           std::uint32_t hwTimed, f64k& rate, nWenda100::tStatus2& status);
  std::uint32_t signalImmediateTransfer(nHolvar100::tAIImmediateTransferSettings& device, std::uint32_t isImmediateDMA,
                                        std::uint32_t signalParameter, std::uint32_t signalKind,
                                        std::uint32_t& immediateDMAFlag);
  // The user record comes as a pointer because there may be none, while the device record is
  // required.
  void commitImmediateRecords(tImmediateManager& device, tImmediateManager* user, std::uint32_t isImmediateDMA,
                              std::uint32_t scanSize, std::uint32_t reconfigure, std::uint32_t& transferPrimitiveID,
                              nWenda100::tStatus2& status);
  // configureDMATransfer's steps.
  bool setDMABuffering(nCovaDX100::iInputDMADataTransferExpert& dma, nHolvar100::tAI_DMATransferSettings& record,
                       std::uint32_t& value12288, std::uint64_t preTriggerSamples, std::uint64_t value8980,
                       nWenda100::tStatus2& status);
  // Gets the transfer expert as a reference, so the caller has to rule out a null _dmaInputExpert
  // first.
  void setDMADeviceWords(nCovaDX100::iInputDMADataTransferExpert& dma, std::uint32_t scanSize,
                         nWenda100::tStatus2& status);
  void commitDMARecords(nCovaDX100::iInputDMADataTransferExpert& dma, nHolvar100::tAI_DMATransferSettings& record,
                        std::uint32_t& value6283, std::uint32_t& value8972, std::uint32_t continuous,
                        std::uint32_t& transferPrimitiveID, nWenda100::tStatus2& status);
  // --- end of the data transfer's own ---

  // initialize from the found record on: the tests hand it synthetic records.
  void initializeWithRecord(const nHolvar100::tDeviceDescription* record, nWenda100::tStatus2& status);
  // Runs first and needs nothing but the facade, which is not stored yet and is therefore passed
  // in.
  void registerAttributes(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  void makeTerminalUtilities(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  // Needs _configuration and sets _hardwareConfiguration, without which the device identifier
  // cannot be read.
  void openHardwareConfiguration(nWenda100::tStatus2& status);
  void readDeviceGUID(nWenda100::tStatus2& status);
  // Needs the device record and _configuration. It comes before channels can be created, as each
  // new channel is given the retriever.
  void makeCalibrationRetriever(nWenda100::tStatus2& status);
  // Comes after the GUID and the identifier, both of which the digitizer takes.
  void makeDigitizer(nWenda100::tStatus2& status);
  // Needs the terminal utilities, the GUID and the record's class set, so it follows the steps
  // that fetch them.
  void makeTimingExpert(nWenda100::tStatus2& status);
  // Uses _deviceGUID for the record identifiers and _simulated for the transfer records, so both
  // must be set before.
  void initializeManagers(nWenda100::tStatus2& status);
  void makeStreamFlavors(nWenda100::tStatus2& status);
  void makeRouteExpert(nWenda100::tStatus2& status);
  void destroyDMAInputExpert() noexcept;
  // True when the record has an export route with a nonzero word; decides whether a route expert
  // is made.
  bool routeFieldSet() const noexcept;
  void runConfiguredTransfer(tAICompileValues& values, nWenda100::tStatus2& status);

  // Zeroed at first. It is filled from the configuration object and written again when the
  // digitizer is constructed.
  nTrell100::tGUID _deviceGUID{};
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  // Borrowed and possibly null: a device without a parent handles its channels alone.
  nArbo200::iDeviceExpert* _parentExpert = nullptr;
  nHolvar100::tSafeVector<nArbo200::iDeviceExpert*> _childExperts;
  // A counted reference, released with the object; the raw pointer given to initialize remains the
  // caller's.
  ItessaObjectEZPtr _configuration;
  // Borrowed from the description lookup and read throughout. It is set early in initialize, so
  // null means that no record was reached.
  const nHolvar100::tDeviceDescription* _deviceRecord = nullptr;
  // Ended through tMHWConfiguration::finalize and not deleted.
  nFerro100::tMHWConfiguration* _hardwareConfiguration = nullptr;
  nArbo200::tString _deviceIdentifier;
  // Stays null until a query for the accessory interface makes it.
  nSkarv100::tAccessoryControlOperationSequence* _accessorySequence = nullptr;
  tAIDigitizerSubExpert* _digitizer = nullptr;
  tAITimingExpert* _timingExpert = nullptr;
  nCovaDX100::iInputDMADataTransferExpert* _dmaInputExpert = nullptr;
  // Released through its broker class in the destructor and handed out as it is by
  // queryExpertInterface, null included.
  nTrell100::tObject* _waitForNextSampleClockExpert = nullptr;
  nCaddo200::tTerminal _deviceTerminal;
  // Starts at 1, so the terminal counts as changed before its first update.
  std::uint32_t _terminalChanged = 1;
  // Both flavors come from the stream flavor factory and have to go back to it.
  nCaddo200::iStreamFlavor* _inputStreamFlavor = nullptr;
  nCaddo200::iBufferInputStreamFlavor* _bufferInputStreamFlavor = nullptr;
  iCalibrationDataRetriever* _calibrationRetriever = nullptr;
  // Seven managers, one for each runtime record. Being members they are destroyed from last to
  // first, after the destructor body has released the experts.
  tSettingsManager<nHolvar100::tAISubsystemSettings, 0> _subsystemSettings;
  tSettingsManager<nHolvar100::tAIDeviceFIFOSettings, 0> _fifoSettings;
  tSettingsManager<nHolvar100::tAIImmediateTransferSettings> _immediateSettings;
  tSettingsManager<nHolvar100::tAIImmediateTransferSettings> _immediateDMASettings;
  tSettingsManager<nHolvar100::tAI_DMATransferSettings, 1> _dmaSettings;
  tSettingsManager<nHolvar100::tAIImmediateTransferSettings> _immediateUserSettings;
  tSettingsManager<nHolvar100::tAIImmediateTransferSettings> _immediateDMAUserSettings;
  // Holds the registered attributes, and is also passed to the digitizer, which the destructor
  // deletes while the map still exists.
  tPlexAttributeMap _attributeMap;
  tNetworkConnectionHandlerSettingsBuilder _networkSettingsBuilder;
  nRilo220::iTerminalUtilities* _terminalUtilities = nullptr;
  // All bits set marks that no transfer count has been recorded yet.
  std::uint32_t _lastTransferCount = 0xFFFFFFFFu;
  std::uint32_t _fifoSizeBytes = 0;
  tRouteExpert* _routeExpert = nullptr;
  // Both callbacks stay null until initialize has passed its last step, so a compile must not call
  // through them before that.
  tImmediateTransfer _immediateTransferCallback = nullptr;
  tDMATransfer _dmaTransferCallback = nullptr;
  std::uint32_t _simulated = 0;
  // Kept as a member, so the values of a compile can still be read through getCompileValues
  // afterwards.
  tAICompileValues _compileValues;
};

}  // namespace nHoldex100
