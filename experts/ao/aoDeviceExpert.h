/*
 * Declares the expert that carries an output task on one device, holding its channel, timing and
 * DMA experts and three settings records. Control enters through the interface overrides:
 * initialize finds the device record and hands over to attach, createChannel adds channels, and
 * analyzeChannels leaves its result in one tSummary that summary() exposes. The private steps
 * named for checking, configuring and committing share that state through members instead of
 * passing it along. Failures travel in the tStatus2 argument, so a caller tests the status after a
 * step rather than relying on a return value.
 */
#pragma once
// tAORefactorDeviceExpert: the entry of an output task on one device — attach,
// its channels with their retriever, the nine device attributes, channel
// agreement and the DAC replies read at run time.
#include <cstdint>

#include "experts/ao/aoChannelExpert.h"
#include "experts/ao/aoTimingExpert.h"
#include "experts/ao/groundDACReferenceCommittalStrategy.h"
#include "experts/framework/configurationObject.h"
#include "experts/framework/settingsManager.h"
#include "nArbo200/attributeStrategies.h"
#include "nArbo200/deviceExperts.h"
#include "nCaddo200/terminal.h"
#include "nCovaDR100/dmaConfigParamBlock.h"
#include "nCovaDX100/outputDMAExpert.h"
#include "nFerro100/hwConfiguration.h"
#include "runtime/settings/aoSettings.h"

namespace nZundra100 {
// Declaring the enums with their underlying type makes them complete enough for the attribute
// members below without their enumerators. The full definitions must keep std::int32_t, or the
// declarations conflict.
enum class tRegenerationMode : std::int32_t;
enum class tWaitMode : std::int32_t;
}  // namespace nZundra100

namespace nHoldex100 {

inline constexpr std::int32_t kChannelsNotConsecutive = -200219;
inline constexpr std::int32_t kOnboardOnlyWithoutRegeneration = -200656;
inline constexpr std::int32_t kOnboardOnlyWithProgrammedIO = -200819;

inline constexpr nArbo200::tAttributeID kAttrAOBufferSize = 6253;
inline constexpr nArbo200::tAttributeID kAttrAOOnboardBufferSize = 8971;
inline constexpr nArbo200::tAttributeID kAttrAORegenerationMode = 5203;
inline constexpr nArbo200::tAttributeID kAttrAOWaitMode = 8881;
inline constexpr nArbo200::tAttributeID kAttrAOSleepTime = 8882;
// The four IDs alternate replies and names: 10730 and 10731 belong to the 259 set, 10732 and 10733
// to the 260 set. Code that tells the sets apart has to compare IDs in pairs, not by odd and even.
inline constexpr nArbo200::tAttributeID kAttrAODACReplies259 = 10730;
inline constexpr nArbo200::tAttributeID kAttrAODACNames259 = 10731;
inline constexpr nArbo200::tAttributeID kAttrAODACReplies260 = 10732;
inline constexpr nArbo200::tAttributeID kAttrAODACNames260 = 10733;
inline constexpr std::int32_t kRegenerationAllowed = 10097;
inline constexpr std::int32_t kRegenerationNotAllowed = 10158;

// One object answers as device expert, terminal provider, control provider and retrieval strategy.
// A pointer to one of these bases need not hold the same address as a pointer to another, so
// convert between them with C++ casts and never through void*.
class tAORefactorDeviceExpert final : public virtual nArbo200::iDeviceExpert,
                                      public virtual nCaddo200::iTerminalProviderExpert,
                                      public virtual nArbo200::iControlProviderExpert,
                                      public nArbo200::iAttributeRetrievalStrategy {
 public:
  HOLVARU_BROKER_CLASS(tAORefactorDeviceExpert, nArbo200::iDeviceExpert, nArbo200::iDeviceExpertAccessor,
                       nCaddo200::iTerminalProviderExpert, nArbo200::iControlProviderExpert, nTrell100::tObject);
  using tStringList = nArbo200::tVector<nArbo200::tString>;

  // The constructor has no status argument and may not throw, so it cannot report a failure. Work
  // that can fail belongs in initialize, and until that has run the pointer members are null and
  // the flags zero.
  tAORefactorDeviceExpert() noexcept;
  ~tAORefactorDeviceExpert() override;
  // A memberwise copy would hold the same raw facade, expert and retriever pointers as its source,
  // with nothing to say which of the two answers for them. Pass the expert by pointer or
  // reference.
  tAORefactorDeviceExpert(const tAORefactorDeviceExpert&) = delete;
  tAORefactorDeviceExpert& operator=(const tAORefactorDeviceExpert&) = delete;

  // iDeviceExpertAccessor
  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  // The overload with a name answers null for every ID and leaves the status as it was. A caller
  // has to test the pointer, because a good status does not mean that an attribute was found.
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                nWenda100::tStatus2&) override {
    return nullptr;
  }
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

  // iDeviceExpert
  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  void setParentExpert(nArbo200::iDeviceExpert* parent, nWenda100::tStatus2& status) override;
  void addChildExpert(nArbo200::iDeviceExpert* child, nWenda100::tStatus2& status) override;
  nArbo200::iChannelExpert* createChannel(const nArbo200::tString& channelName,
                                          const nArbo200::tPhysicalChannelConfigurationItr& where,
                                          nWenda100::tStatus2& status) override;
  void disableChannel(const nArbo200::tString& channelName, nWenda100::tStatus2& status) override;
  void exportDeviceAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  void analyzeChannels(nWenda100::tStatus2& status) override;
  // Does nothing and leaves the status unchanged, so a call at this stage succeeds or fails
  // exactly as the status did before it.
  void analyzeTiming(nWenda100::tStatus2&) override {}
  void compile(nWenda100::tStatus2& status) override;

  // iTerminalProviderExpert: the DMA expert's terminal while the DMA record is stored, else the device's.
  void addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                    nWenda100::tStatus2& status) override;

  // iControlProviderExpert
  void addCommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStartControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addStopControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) override;

  // iAttributeRetrievalStrategy: 10730 to 10733 from the DAC's replies.
  void retrieve(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;

  // Null until a record has been stored, so code that may run before initialize has to test it.
  const nHolvar100::tDeviceDescription* device() const noexcept { return _device; }
  tAORefactorTimingExpert* timingExpert() noexcept { return _timingExpert; }
  nCovaDX100::iOutputDMADataTransferExpert* dmaExpert() noexcept { return _dmaExpert; }
  std::size_t channelCount() const noexcept { return _channels.size(); }
  // No range test is made here, so the index must be below channelCount(). With three channels the
  // valid indexes are 0, 1 and 2, and an empty task has none.
  tAORefactorChannelExpert* channel(std::size_t i) noexcept { return _channels[i]; }
  iCalibrationDataRetriever* calibrationRetriever() noexcept { return _calibrationRetriever; }
  const tGroundDACReferenceCommittalStrategy& groundReferenceStrategy() const noexcept { return _groundStrategy; }
  std::uint32_t dacPrimitiveID() const noexcept { return _dacSettings.getPrimitiveID(); }
  std::uint32_t immediatePrimitiveID() const noexcept { return _immediateSettings.getPrimitiveID(); }
  std::uint32_t dmaPrimitiveID() const noexcept { return _dmaSettings.getPrimitiveID(); }
  std::uint32_t simulated() const noexcept { return _simulated; }
  // Refers to the member itself and not to a snapshot. The caller sees later changes, and must not
  // keep the reference beyond the life of the expert. The same holds for deviceName(), dmaConfig()
  // and summary().
  const nCaddo200::tTerminal& terminal() const noexcept { return _terminal; }
  const nCovaDR100::tDMAConfigParamBlock& dmaConfig() const noexcept { return _dmaConfig; }
  const nHolvar100::tAORefactorDACSettings& dacSettings() const noexcept { return _dacSettings.getSettings(); }
  const nHolvar100::tAOImmedTransferSettings& immediateSettings() const noexcept {
    return _immediateSettings.getSettings();
  }
  const nHolvar100::tOutputDMATransferSettings& dmaSettings() const noexcept { return _dmaSettings.getSettings(); }
  std::uint32_t onboardSamples() const noexcept { return _onboardSamples; }
  const nArbo200::tString& deviceName() const noexcept { return _deviceName; }

  // The channel summary of analyzeChannels.
  struct tSummary {
    std::uint32_t onboardOnly = 0;
    std::uint32_t groundReference = 0;
    std::uint32_t regenerationAllowed = 0;
    std::uint32_t value6287 = 0;
    std::uint32_t anySet6287 = 0;
    // DMA is the starting mode, so the value alone cannot show whether a channel asked for DMA or
    // nothing was set. anySetTransferMode is there to keep the two cases apart, and has to be
    // updated together with the mode.
    std::int32_t transferMode = kTransferDMA;
    // Starts at 10242 while anySetTransferCondition starts at 0. Reading 10242 with the flag still
    // 0 therefore means the default and not a request.
    std::int32_t transferCondition = 10242;
    std::uint32_t value10895 = 0;
    std::uint32_t value12289 = 0;
    std::uint32_t anySetTransferCondition = 0;
    std::uint32_t anySet10895 = 0;
    std::uint32_t anySet12289 = 0;
    std::uint32_t anySetTransferMode = 0;
  };
  const tSummary& summary() const noexcept { return _summary; }

  // Both buffer sizes are 64 bits wide, while the channel counts and _onboardSamples have 32.
  // Check the range before narrowing: 4294967296 would turn into 0 in a std::uint32_t.
  nArbo200::tAttribute<std::uint64_t> bufferSize;
  nArbo200::tAttribute<std::uint64_t> onboardBufferSize;
  nArbo200::tAttributeEnum<nZundra100::tRegenerationMode> regenerationMode;
  nArbo200::tAttributeEnum<nZundra100::tWaitMode> waitMode;
  nArbo200::tAttribute<double> sleepTime;
  // The members put names before replies in each set, the reverse of the ID order. names259
  // therefore goes with 10731 and replies259 with 10730.
  nArbo200::tAttribute<tStringList> names259;
  nArbo200::tAttribute<std::uint32_t> replies259;
  nArbo200::tAttribute<tStringList> names260;
  nArbo200::tAttribute<std::uint32_t> replies260;

 private:
  // The test struct reaches every private member, so renaming one or changing the signature of
  // attach can break the tests as well as the class.
  friend struct tAORefactorDeviceExpertTestAccess;
  // initialize from the record on: the tests hand it edited records.
  void attach(nArbo200::iTaskFacade& facade, const nHolvar100::tDeviceDescription* record, nWenda100::tStatus2& status);
  // The mask, the name list and the fresh flag come in by reference, so the 259 and 260 sets can
  // each pass their own and share one routine. Mixing members of the two sets in one call would
  // compile without complaint.
  void retrieveReplies(std::uint32_t code, nArbo200::tAttribute<std::uint32_t>& mask, tStringList& names,
                       std::uint32_t& fresh, nWenda100::tStatus2& status);
  void retrieveNames(nArbo200::tAttribute<tStringList>& attribute, tStringList& names, std::uint32_t& fresh,
                     nWenda100::tStatus2& status);
  std::uint32_t findChannelIndex(const nArbo200::tString& physical, nWenda100::tStatus2& status);
  bool makeRetriever(nWenda100::tStatus2& status);
  // channelCount() gives a std::size_t, but checkBufferSizes, checkSampleMultiples and
  // configureDMAShape take 32 bits. The status argument gives this conversion a way to report
  // trouble that a plain cast lacks.
  std::uint32_t channelCount32(nWenda100::tStatus2& status);
  void installGroundStrategy(nWenda100::tStatus2& status);
  void settleTransfer(nWenda100::tStatus2& status);
  void checkBufferSizes(std::uint32_t channels, nWenda100::tStatus2& status);
  void rebuildBufferedDACRecords(nWenda100::tStatus2& status);
  std::uint32_t transferConditionCode(nWenda100::tStatus2& status);
  bool checkSampleMultiples(std::uint32_t channels, nWenda100::tStatus2& status);
  void configureDMABlock(nWenda100::tStatus2& status);
  void configureDMAShape(std::uint32_t channels, nWenda100::tStatus2& status);
  void configureDMAFamily(nWenda100::tStatus2& status);
  void readDevice(nWenda100::tStatus2& status);
  void makeTerminalUtilities(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  void registerAttributes(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  void makeTimingExpert(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  void makeRecords(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status);
  void verifyOnboardBufferSize(nWenda100::tStatus2& status);
  void configureWaitMode(std::uint32_t sampleClock, nWenda100::tStatus2& status);
  void commitBufferedTransfer(nWenda100::tStatus2& status);
  std::uint32_t configureDMATransfer(std::uint32_t channels, nWenda100::tStatus2& status);
  void commitImmediateTransfer(std::uint32_t sampleClock, std::uint32_t value8608,
                               const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status);
  void commitImmediateTransferSettings(std::uint32_t sampleClock, std::uint32_t value8608,
                                       const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status);
  bool dmaMode() const noexcept;

  // The raw pointers in this block start null and free nothing by themselves when the expert is
  // destroyed. Any release has to be written out, and a new pointer member needs the same decision
  // about who owns it.
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  nArbo200::iDeviceExpert* _parent = nullptr;
  nHolvar100::tSafeVector<nArbo200::iDeviceExpert*> _children;
  nRilo220::iTerminalUtilities* _terminalUtilities = nullptr;
  tAORefactorTimingExpert* _timingExpert = nullptr;
  nCovaDX100::iOutputDMADataTransferExpert* _dmaExpert = nullptr;
  nHolvar100::tSafeVector<tAORefactorChannelExpert*> _channels;
  ItessaObjectEZPtr _configuration;
  // The record is read only through this pointer and must stay alive for as long as the pointer is
  // used, including a record that a test supplies.
  const nHolvar100::tDeviceDescription* _device = nullptr;
  nFerro100::tMHWConfiguration* _hardwareConfiguration = nullptr;
  nArbo200::tString _deviceName;
  std::uint32_t _simulated = 0;
  nCovaDR100::tDMAConfigParamBlock _dmaConfig;
  nCaddo200::tTerminal _terminal;
  std::uint32_t _hwTimedSinglePoint = 0;
  std::uint32_t _clockWithoutBuffer = 0;
  nCaddo200::iStreamFlavor* _outputStreamFlavor = nullptr;
  nCaddo200::iStreamFlavor* _bufferOutputStreamFlavor = nullptr;
  nTrell100::tGUID _deviceIdentifier{};
  tGroundDACReferenceCommittalStrategy _groundStrategy;
  tPlexAttributeMap _attributes;
  tStringList _names259;
  tStringList _names260;
  // Each set has its own flag, so what is known about the 259 names says nothing about the 260
  // names.
  std::uint32_t _fresh259 = 0;
  std::uint32_t _fresh260 = 0;
  tSummary _summary;
  // Three records, each with its own manager and its own primitive ID. dacPrimitiveID,
  // immediatePrimitiveID and dmaPrimitiveID read those IDs, so a caller must pair each ID with the
  // settings from the same manager.
  tSettingsManager<nHolvar100::tAORefactorDACSettings, 1> _dacSettings;
  tSettingsManager<nHolvar100::tAOImmedTransferSettings, 1> _immediateSettings;
  tSettingsManager<nHolvar100::tOutputDMATransferSettings, 1> _dmaSettings;
  std::uint32_t _dmaConfigured = 0;
  // Zero until it is filled in, so nothing may divide by it before then.
  std::uint32_t _sampleWidth = 0;
  std::uint32_t _onboardSamples = 0;
  iCalibrationDataRetriever* _calibrationRetriever = nullptr;
};

}  // namespace nHoldex100
