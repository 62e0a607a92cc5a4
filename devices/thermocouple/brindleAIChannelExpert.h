#pragma once
// tBrindleAIChannelExpert, the expert of one channel of the thermocouple
// device ("ai0" or "_cjtemp"): its 32 attributes, its range and scaling,
// and the linear scale expression the host reads its codes through.
#include <cstdint>

#include "devices/thermocouple/brindleScaling.h"
#include "devices/thermocouple/brindleSharedDevice.h"
#include "experts/ai/aiBridgeSubExpert.h"
#include "experts/ai/aiCouplingSubExpert.h"
#include "experts/ai/aiIntervalSubExpert.h"
#include "experts/ai/aiTerminalSubExpert.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/framework/scalingChannelExpert.h"
#include "experts/framework/tRange.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nCaddo200/inputProvider.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nZundra100 {
enum class tChannelType : std::int32_t {};
enum class tCJCCapability : std::int32_t {};
enum class tDataTransferActiveTransferMode : std::int32_t {};
enum class tInputDataTransferCondition : std::int32_t {};
enum class tDataJustification : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

class iCommittedAttributeChangeHandler;

// The values that must agree across a task's channels, as the first
// taking part set them.
struct tBrindleCrossChannelValues {
  std::uint32_t first = 1;
  std::int32_t transferMode = 0;       // 6177
  std::uint32_t bufferSetting = 0;     // 6284
  std::int32_t transferCondition = 0;  // 6283
  nArbo200::tString terminal;          // 8600
};

class tBrindleAIChannelExpert final : public tScalingChannelExpert, public virtual nCaddo200::iInputProviderExpert {
 public:
  HOLVARU_BROKER_CLASS(tBrindleAIChannelExpert, tChannelExpertScaler, nCaddo200::iInputProviderExpert);
  using tString = nArbo200::tString;

  // The broker's: no channel, answers through its parent only.
  tBrindleAIChannelExpert() noexcept;
  // The digitizer's. sharedDevice is the device expert's open device, the
  // one the channel's scaling reads the information block from (null: the
  // channel belongs to no thermocouple device expert).
  tBrindleAIChannelExpert(nArbo200::iTaskFacade& taskFacade, iCommittedAttributeChangeHandler* digitizer,
                          nArbo200::iChannelExpert* parent, tBrindleAIChannelExpert* firstChannel,
                          const tString& channelName, const nArbo200::tPhysicalChannelConfiguration& configuration,
                          const nHolvar100::tDeviceDescription* device, std::uint32_t simulated,
                          nTrell100::tObject* deviceAccessor, tBrindleSharedDevice* sharedDevice,
                          nWenda100::tStatus2& status);
  tBrindleAIChannelExpert(const tBrindleAIChannelExpert&) = delete;
  tBrindleAIChannelExpert& operator=(const tBrindleAIChannelExpert&) = delete;

  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                  nWenda100::tStatus2& status) override;
  const nCaddo200::iInputExpression* getScaledInputExpression(std::uint32_t& changed,
                                                              nWenda100::tStatus2& status) override;

  // Gain, offset and the valid range of the scaled value; the cold-junction
  // channel's are fixed, the thermocouple channel's come from its interval.
  void computeScalingAndRange(const nHolvar100::tPhysicalInterval** firstValue, double* gain, double* offset,
                              tRange* range, nWenda100::tStatus2& status);
  double scaleValue(double value, std::uint32_t kind, std::uint32_t coerce, std::uint32_t* flag,
                    nWenda100::tStatus2& status) override;
  double unscaleValue(double value, std::uint32_t kind, std::uint32_t coerce, std::uint32_t* flag,
                      nWenda100::tStatus2& status) override;
  // Builds the output expression at sampleOffset of the stream and advances
  // sampleOffset by a sample.
  void setUpInputScaling(std::uint32_t& streamIdentifier, std::uint32_t& sampleOffset, nWenda100::tStatus2& status);

  // Only for a channel that takes part (8586 non-zero): the first sets the
  // reference values, every later one must match them (-200106).
  void checkAttributesAcrossChannels(tBrindleCrossChannelValues& values, nWenda100::tStatus2& status);
  // The agreed values become this channel's coerced ones.
  void storeCrossChannelValues(const tBrindleCrossChannelValues& values, nWenda100::tStatus2& status);
  void markAttributesVerified(nWenda100::tStatus2& status);

  // Kept by compile: a simulated "ai0" scales with it.
  void setSimulatedGain(double gain) noexcept { _simulatedGain = gain; }
  bool isThermocouple() const noexcept;

  static const iAttributeHash& attributeHash() noexcept;
  tPlexAttributeMap& attributes() noexcept { return _attributes; }
  tAITerminalSubExpert& terminal() noexcept { return _terminal; }
  tAIIntervalSubExpert& interval() noexcept { return _interval; }
  const tBrindleInputScaling& scaling() const noexcept { return _scaling; }
  nArbo200::tAttribute<nArbo200::tVector<double>>& deviceCoefficients() noexcept { return _deviceCoefficients; }
  nArbo200::tAttributeEnum<nZundra100::tDataTransferActiveTransferMode>& transferMode() noexcept {
    return _transferMode;
  }
  nArbo200::tAttribute<std::uint32_t>& bufferSetting() noexcept { return _bufferSetting; }
  nArbo200::tAttributeEnum<nZundra100::tInputDataTransferCondition>& transferCondition() noexcept {
    return _transferCondition;
  }
  nArbo200::tAttribute<std::uint32_t>& participation() noexcept { return _participation; }

 private:
  void registerAttributes(const nArbo200::tPhysicalChannelConfiguration& configuration,
                          iCommittedAttributeChangeHandler* digitizer, nWenda100::tStatus2& status);
  void storeCoefficients(const tBrindleScaling& scaling, nWenda100::tStatus2& status);

  const nHolvar100::tDeviceDescription* _device = nullptr;
  tAITerminalSubExpert _terminal;
  tAIIntervalSubExpert _interval;
  tPlexAttributeMap _attributes;

  nArbo200::tAttribute<tString> _physicalChannelString;
  nArbo200::tAttribute<double> _doubleSetting;
  nArbo200::tAttributeEnum<nZundra100::tBridgeConfiguration> _bridgeConfiguration;
  nArbo200::tAttribute<tString> _stringSetting;
  nArbo200::tAttributeEnum<nZundra100::tChannelType> _channelType;
  nArbo200::tAttributeEnum<nZundra100::tCJCCapability> _cjcCapability;
  nArbo200::tAttribute<std::int32_t> _signedSetting;
  nArbo200::tAttribute<std::uint32_t> _flag;
  nArbo200::tAttributeEnum<nZundra100::tCoupling> _coupling;
  nArbo200::tAttributeEnum<nZundra100::tDataTransferActiveTransferMode> _transferMode;
  nArbo200::tAttributeEnum<nZundra100::tInputDataTransferCondition> _transferCondition;
  nArbo200::tAttribute<std::uint32_t> _bufferSetting;
  nArbo200::tAttribute<std::uint32_t> _u32Setting;
  nArbo200::tAttribute<double> _scaleSetting;
  nArbo200::tAttributeEnum<nZundra100::tDataJustification> _justification;
  nArbo200::tAttribute<std::uint32_t> _rawSampleSize;
  nArbo200::tAttribute<nArbo200::tVector<double>> _deviceCoefficients;
  nArbo200::tAttribute<tString> _sensorInitializerClass;
  nArbo200::tAttribute<std::uint32_t> _participation;

  tBrindleInputScaling _scaling;
  std::uint32_t _bytesPerSample = 0;
  std::uint32_t _resolutionBits = 0;
  std::uint32_t _simulated = 0;
  nTrell100::tObject* _deviceAccessor = nullptr;
  tBrindleSharedDevice* _sharedDevice = nullptr;
  double _simulatedGain = 0.0;
};

}  // namespace nHoldex100
