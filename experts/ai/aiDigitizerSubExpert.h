#pragma once
// tAIDigitizerSubExpert, owner of an AI task's channel experts and their scan order: the scan list it commits
// as the scanning front-end and ADC records, run-time range and input changes, the channel-status queries.
#include <cstdint>

#include "calibration/autoZeroCalibrationStep.h"
#include "experts/ai/aiChannelExpert.h"
#include "experts/ai/committedAttributeChangeHandler.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "experts/framework/f64k.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/framework/settingsManager.h"
#include "nArbo200/attributeStrategies.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nFerro100/configurationObject.h"
#include "nPavo100/controlParameterBlock.h"
#include "nSkarv100/scanning.h"
#include "nTrell100/guid.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/aiAcquisitionSettings.h"

namespace nHoldex100 {

// Status codes the digitizer raises first.
inline constexpr std::int32_t kScanListTooLong = -200168;
inline constexpr std::int32_t kNoDirectlyMeasuredChannel = -213705;
inline constexpr std::int32_t kNoActiveChannel = -200478;
inline constexpr std::int32_t kChannelNotInTask = -200486;
inline constexpr std::int32_t kSharedInputCouplingMismatch = -200128;

// Scanning modes of collectScanningTimes.
inline constexpr std::uint32_t kScanningModeNone = 0;
inline constexpr std::uint32_t kScanningModeSynchronous = 1;
inline constexpr std::uint32_t kScanningModeTrackHold = 3;

// Run-time controls of the scanning front end.
inline constexpr std::uint32_t kControlChannelStatus1 = 420;
inline constexpr std::uint32_t kControlChannelStatus2 = 421;
inline constexpr std::uint32_t kControlChannelStatus3 = 422;
inline constexpr std::uint32_t kControlRangeChange = 4103;
inline constexpr std::uint32_t kControlInputChange = 4104;

// One node of the digitizer's doubly linked channel list. link comes first
// and its next points at the next node's link, so verification walks the
// same nodes as a tAIChannelListNode chain.
struct tAIDigitizerChannelNode {
  tAIChannelListNode link;
  tAIDigitizerChannelNode* previous = nullptr;

  HOLVARU_PLATFORM_ALLOCATED;
  tAIChannelExpert* channel() const noexcept { return link.channel; }
  tAIDigitizerChannelNode* next() const noexcept {
    return const_cast<tAIDigitizerChannelNode*>(reinterpret_cast<const tAIDigitizerChannelNode*>(link.next));
  }
};

// The list head: owns its nodes and their channels.
struct tAIDigitizerChannelList {
  tAIDigitizerChannelNode* first = nullptr;
  tAIDigitizerChannelNode* last = nullptr;
  std::uint64_t count = 0;

  HOLVARU_PLATFORM_ALLOCATED;
};

// What buildScanList hands back to the device expert.
struct tAIScanListResult {
  std::uint32_t filterSetting = 0;
  std::uint32_t channelCount = 0;
  std::uint32_t adcTimingModeIndex = 0;
  std::uint32_t scanningMode = kScanningModeNone;
  double scanPeriod = 0.0;
  double trackHoldTimeA = 0.0;
  double trackHoldTimeB = 0.0;
  std::uint64_t reserved = 0;
  std::uint32_t scanListStep = 0;
};

// One channel-status query: the names read after the summary.
struct tAIStatusQueryGroup {
  using tStringList = nArbo200::tVector<nArbo200::tString>;
  tAIStatusQueryGroup(nArbo200::tAttributeID namesID, nArbo200::tAttributeID summaryID) noexcept
      : names(namesID), summary(summaryID) {}

  tPlexAttributeMap::tStringVectorAttribute names;
  nArbo200::tAttribute<std::uint32_t> summary;
  std::uint32_t queryDone = 0;
  tStringList list;
};

class tAIDigitizerSubExpert : public iCommittedAttributeChangeHandler,
                              public virtual nArbo200::iAttributeRetrievalStrategy {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  using tString = nArbo200::tString;
  using tFrontEndManager = tSettingsManager<nHolvar100::tAIScanningFrontEndSettings>;
  using tADCManager = tSettingsManager<nHolvar100::tAI_ADCSettings>;

  // deviceGUID receives the configuration object's GUID; configuration,
  // attributes and deviceIdentifier are not owned (the identifier is kept).
  tAIDigitizerSubExpert(nArbo200::iTaskFacade& taskFacade, nTrell100::tGUID& deviceGUID,
                        nFerro100::ItessaObject* configuration, const nHolvar100::tDeviceDescription* device,
                        tPlexAttributeMap& attributes, const tString* deviceIdentifier, nWenda100::tStatus2& status);
  ~tAIDigitizerSubExpert() override;
  tAIDigitizerSubExpert(const tAIDigitizerSubExpert&) = delete;
  tAIDigitizerSubExpert& operator=(const tAIDigitizerSubExpert&) = delete;

  // The channel list.
  tAIChannelExpert* createChannel(const tString& channelName,
                                  const nArbo200::tPhysicalChannelConfiguration& configuration,
                                  iCalibrationDataRetriever* retriever, nArbo200::iChannelExpert* parent,
                                  nWenda100::tStatus2& status);
  void disableChannel(const tString& channelName, nWenda100::tStatus2& status);
  void analyzeChannels(nWenda100::tStatus2& status);
  void orderScanningChain(nWenda100::tStatus2& status);

  // Task-wide operations of a commit.
  std::uint32_t sumSampleSizes(std::uint32_t transferFlag, std::uint32_t transferMechanism,
                               nWenda100::tStatus2& status);
  // Coerced values of 6177, 6284, 6283, 10894, 12288 and 8972 of every channel.
  void propagateTaskValues(std::uint32_t transferMode, std::uint32_t bufferSetting, std::uint32_t transferCondition,
                           std::uint32_t blockSize, std::uint32_t onBoardTransfer, std::uint32_t sampleCount,
                           nWenda100::tStatus2& status);
  void assignTrackHoldTimes(f64k start, f64k step, nWenda100::tStatus2& status);

  // The scan list. sampleRate goes to every channel's verification;
  // transferValue 10390 (on demand) makes it skip the ADC timing mode.
  void buildScanList(tAIScanListResult& result, tAIScanReferences& references, f64k sampleRate,
                     std::uint32_t transferValue, nWenda100::tStatus2& status);
  void collectScanningTimes(std::uint32_t channelCount, tAIScanListResult& result, nWenda100::tStatus2& status);
  std::uint32_t computeScanListStep(nWenda100::tStatus2& status);
  void checkSharedInputCoupling(const tAIDigitizerChannelNode* node, const tString& physicalChannel,
                                nWenda100::tStatus2& status);
  void countAutoZeroEntries(std::uint32_t& channelCount, nWenda100::tStatus2& status);
  std::uint32_t getADCTimingModeIndex(nWenda100::tStatus2& status);
  tAIChannelExpert* findFirstActiveChannel(nWenda100::tStatus2& status);

  // Run-time changes after commit.
  void onCommittedRangeChange(const nZundes100::tCaseInsensitiveBasicString& channelName,
                              const nHolvar100::tPhysicalInterval* range, nWenda100::tStatus2& status) override;
  void onCommittedInputChange(const nZundes100::tCaseInsensitiveBasicString& channelName, std::uint32_t positiveInput,
                              std::uint32_t negativeInput, nWenda100::tStatus2& status) override;
  // The named channel's attribute; null when no channel has the name.
  virtual nArbo200::iAttribute* forwardToChannelHandler(nArbo200::tAttributeID id, const tString& channelName,
                                                        nWenda100::tStatus2& status);
  // The status queries of the six device attributes.
  void retrieve(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;
  std::uint32_t getChannelIndex(const tString& channelName, nWenda100::tStatus2& status);

  // What the device expert and tests read.
  const tAIDigitizerChannelNode* firstChannel() const noexcept {
    return _channels != nullptr ? _channels->first : nullptr;
  }
  std::uint64_t channelCount() const noexcept { return _channels != nullptr ? _channels->count : 0; }
  tAIChannelExpert* findChannel(const tString& channelName) const noexcept;
  tFrontEndManager& frontEndSettings() noexcept { return _frontEnd; }
  tADCManager& adcSettings() noexcept { return _adc; }
  nSkarv100::tSynchronousScanningMaster* scanningMaster() const noexcept { return _scanningMaster; }
  tAutoZeroCalibrationStep* autoZeroStep() const noexcept { return _autoZeroStep; }
  tAIStatusQueryGroup& queryGroup(std::uint32_t index) noexcept { return _groups[index]; }
  const nTrell100::tGUID& deviceGUID() const noexcept { return _deviceGUID; }
  std::uint32_t sharedConverter() const noexcept { return _sharedConverter; }
  std::uint32_t simulated() const noexcept { return _simulated; }
  std::int32_t taskAutoZeroMode() const noexcept { return _autoZeroMode; }
  std::uint32_t directlyMeasuredCount() const noexcept { return _directlyMeasured; }
  std::uint8_t listAllocationFailed() const noexcept { return _listAllocationFailed; }

 private:
  void readConfiguration(nFerro100::ItessaObject* configuration, nTrell100::tGUID& deviceGUID,
                         nWenda100::tStatus2& status);
  void makeScanningMaster(nWenda100::tStatus2& status);
  void initializeManagers(nWenda100::tStatus2& status);
  void registerQueryAttributes(tPlexAttributeMap& attributes, nWenda100::tStatus2& status);
  bool append(tAIChannelExpert* channel);
  void unlink(tAIDigitizerChannelNode* node) noexcept;
  void sortByPhysicalChannel() noexcept;
  void handProtocolsToMaster(nWenda100::tStatus2& status);
  bool anyScanningProtocol() const noexcept;
  void verifyChannels(tAIScanReferences& references, f64k sampleRate, std::uint32_t transferValue,
                      std::uint32_t channelCount, std::uint32_t step, nWenda100::tStatus2& status);
  void fillRecord(const tAIChannelScanDescription& description, std::uint32_t last,
                  nHolvar100::tAIFrontEndChannelRecord& record) const noexcept;
  void updateAutoZeroStep(nWenda100::tStatus2& status);
  void computeConvertPeriod(std::uint32_t filterSetting, nWenda100::tStatus2& status);
  void applyADCTimingMode(std::uint32_t index, nWenda100::tStatus2& status);
  nHolvar100::tAIFrontEndChannelRecord* committedRecord(std::uint32_t index, nWenda100::tStatus2& status);
  void sendRunTimeControl(std::uint32_t code, nPavo100::tFixedSizeControlParameterBlock& in,
                          nWenda100::tStatus2& status);
  void retrieveSummary(tAIStatusQueryGroup& group, std::uint32_t code, nWenda100::tStatus2& status);
  void retrieveNames(tAIStatusQueryGroup& group, std::uint32_t line, nWenda100::tStatus2& status);
  bool isADCKind(std::uint32_t kind) const noexcept;
  const nHolvar100::tAIFrontEndDescription* frontEnd() const noexcept;

  const nHolvar100::tDeviceDescription* _device = nullptr;
  const nHolvar100::tAIConverterDescription* _converter = nullptr;
  std::uint32_t _sharedConverter = 0;
  std::uint32_t _simulated = 0;
  std::uint8_t _listAllocationFailed = 0;
  tAIDigitizerChannelList* _channels = nullptr;
  nSkarv100::tSynchronousScanningMaster* _scanningMaster = nullptr;
  tFrontEndManager _frontEnd;
  tADCManager _adc;
  tAIStatusQueryGroup _groups[3] = {{10727, 10726}, {10903, 10902}, {10905, 10904}};
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  const tString* _deviceIdentifier = nullptr;
  std::int32_t _autoZeroMode = 0;
  std::uint32_t _directlyMeasured = 0;
  // Of the last build: a step above 1 leaves channels without a record.
  std::uint32_t _scanListStep = 1;
  tAutoZeroCalibrationStep* _autoZeroStep = nullptr;
  nTrell100::tGUID _deviceGUID{};
};

}  // namespace nHoldex100
