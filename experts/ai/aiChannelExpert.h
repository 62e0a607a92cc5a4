/*
 * Answers attribute queries for one analog-input channel, checks it against the rest of its scan
 * and builds the chain of expressions that turns raw codes into scaled values. verifyChannel takes
 * a read-only tAIScanContext plus a tAIScanReferences it may write, through which one channel's
 * settings can be held against another's. scaleValue and unscaleValue get gain, offset and limits
 * from computeInputRange, which also raises _scalingDirty for settings not yet verified.
 * computeScaling rebuilds the chain while that flag is set, so computeInputRange belongs before
 * it.
 */
#pragma once
// tAIChannelExpert, the configuration-time expert of one analog-input channel:
// its own and its sub-experts' attributes under the AI-channel hash, the
// answers it gives by device and channel kind, verification and scaling.
#include <cstdint>

#include "experts/ai/aiAutoZeroSubExpert.h"
#include "experts/ai/aiBridgeSubExpert.h"
#include "experts/ai/aiChannelScanDescription.h"
#include "experts/ai/aiCouplingSubExpert.h"
#include "experts/ai/aiExcitationSubExpert.h"
#include "experts/ai/aiFilterSubExpert.h"
#include "experts/ai/aiIntervalSubExpert.h"
#include "experts/ai/aiTerminalSubExpert.h"
#include "experts/ai/aiWiringSubExpert.h"
#include "experts/ai/softwareQuarterBridgeCompletionScaleExpression.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "experts/framework/f64k.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/framework/scalingChannelExpert.h"
#include "experts/framework/tRange.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nCaddo200/inputExpression.h"
#include "nCaddo200/inputProvider.h"
#include "nSkarv100/protocols.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nZundra100 {
// These enumerations name no values: with a fixed 32-bit underlying type they can hold whatever
// integer an attribute carries, while two attributes of different kinds still cannot be mixed up
// without a cast.
enum class tADCTimingMode : std::int32_t {};
enum class tChannelType : std::int32_t {};
enum class tCJCCapability : std::int32_t {};
enum class tDataTransferActiveTransferMode : std::int32_t {};
enum class tInputDataTransferCondition : std::int32_t {};
enum class tAINativeUnits : std::int32_t {};
enum class tDataJustification : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

class iCommittedAttributeChangeHandler;
class tAIChannelExpert;

// One node of the scan's channel list.
struct tAIChannelListNode {
  // Both links are plain pointers, so destroying a node frees neither the channel nor the node
  // after it.
  tAIChannelExpert* channel = nullptr;
  const tAIChannelListNode* next = nullptr;
};

// The scan's references for the attributes every channel of a task shares:
// each flag is raised once a channel set its value, the value is the first
// channel's.
struct tAIDeviceWideReference {
  // Test this before reading value: a value of 0 may be a real setting or just the default.
  std::uint32_t explicitlySet = 0;
  std::uint32_t value = 0;
};
// Passed by non-const reference, so what one channel stores is seen by the next one given the same
// object. Start a new scan with a fresh object, or the old scan's flags still count as set.
struct tAIScanReferences {
  tAIDeviceWideReference transferMode;       // 6177
  tAIDeviceWideReference bufferSetting;      // 6284
  tAIDeviceWideReference filterEnable;       // the filter sub-expert's pair
  tAIDeviceWideReference transferCondition;  // 6283
  tAIDeviceWideReference blockSize;          // 10894
  tAIDeviceWideReference onBoardTransfer;    // 12288
  tAIDeviceWideReference sampleCount;        // 8972
  nArbo200::tString inputSource;
  // Points at an option held elsewhere, which must outlive the scan's verification.
  const nHolvar100::tAIExcitationOption* sharedExcitationOption = nullptr;
  std::uint32_t adcTimingMode = 0;
  std::int32_t autoZeroMode = 0;
};

// What the digitizer hands verifyChannel about the scan as a whole.
struct tAIScanContext {
  const tAIChannelListNode* channels = nullptr;
  // An f64k carries its own valid flag next to the number, so ask isSet() before using value.
  f64k sampleRate;
  std::uint32_t skipADCTimingMode = 0;
  std::uint32_t channelCount = 0;
};

// The optional outputs of verifyChannel; each may be null.
struct tAIChannelVerifyOutputs {
  // The struct is passed as const, but that fixes just the pointers: the caller's variables behind
  // them can still be written.
  nArbo200::iChannelExpertScaler** childScaler = nullptr;
  tRange* limits = nullptr;
  std::uint32_t* muxIndex = nullptr;
  std::int32_t* coupling = nullptr;
  const nHolvar100::tPhysicalInterval** selectedRange = nullptr;
};

class tAIChannelExpert final : public tScalingChannelExpert, public virtual nCaddo200::iInputProviderExpert {
 public:
  HOLVARU_BROKER_CLASS(tAIChannelExpert, tChannelExpertScaler, nCaddo200::iInputProviderExpert);
  using tString = nArbo200::tString;

  // The broker's: no record and no map; it answers through its parent only.
  tAIChannelExpert() noexcept;
  // The digitizer's. changeHandler (the digitizer) goes to the terminal and
  // interval sub-experts; deviceIdentifier is not owned.
  tAIChannelExpert(nArbo200::iTaskFacade& taskFacade, iCommittedAttributeChangeHandler* changeHandler,
                   nArbo200::iChannelExpert* parent, tAIChannelExpert* firstChannel, const tString& channelName,
                   const nArbo200::tPhysicalChannelConfiguration& configuration,
                   const nHolvar100::tDeviceDescription* device, iCalibrationDataRetriever* retriever,
                   std::uint32_t simulated, const tString* deviceIdentifier, nWenda100::tStatus2& status);
  ~tAIChannelExpert() override;
  // Copying is ruled out because _inputExpression and the inputs of the chain's stages point at
  // members of this same object; a memberwise copy would leave the new object pointing into the
  // old one.
  tAIChannelExpert(const tAIChannelExpert&) = delete;
  tAIChannelExpert& operator=(const tAIChannelExpert&) = delete;

  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  // The channel name is not needed here: this form is getAttribute under the name the interface
  // asks for.
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override {
    return getAttribute(id, status);
  }
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                  nWenda100::tStatus2& status) override;
  const nCaddo200::iInputExpression* getScaledInputExpression(std::uint32_t& changed,
                                                              nWenda100::tStatus2& status) override;

  // Own attributes, the map's, or the parent's answer; null when none has it.
  nArbo200::iAttribute* getAttribute(nArbo200::tAttributeID id, nWenda100::tStatus2& status);

  void verifyChannel(std::uint32_t& firstChannel, tAIChannelScanDescription& description, tAIScanReferences& references,
                     const tAIScanContext& scan, const tAIChannelVerifyOutputs& outputs, nWenda100::tStatus2& status);
  void verifyCrossChannelAttributes(std::uint32_t& firstChannel, tAIScanReferences& references,
                                    const tAIChannelListNode* channels, nWenda100::tStatus2& status);

  // More than a query: it may verify the excitation and raise _scalingDirty. computeScaling itself
  // looks just at the data layout and the auto-zero mode, so an unverified interval, filter or
  // _doubleSetting reaches it through the flag raised here. gain, offset and childScaler may be
  // null; scaleValue, for one, passes null for selectedRange and childScaler.
  void computeInputRange(const nHolvar100::tPhysicalInterval** selectedRange, double* gain, double* offset,
                         nArbo200::iChannelExpertScaler** childScaler, tRange* limits, nWenda100::tStatus2& status);
  // kind and flag are accepted for the interface and not read. If status is already fatal, value
  // comes back unchanged.
  double scaleValue(double value, std::uint32_t kind, std::uint32_t coerce, std::uint32_t* flag,
                    nWenda100::tStatus2& status) override;
  // Works backwards from scaleValue: the limits are applied to the scaled value first, then
  // offset, gain and raw-code divisor are undone.
  double unscaleValue(double value, std::uint32_t kind, std::uint32_t coerce, std::uint32_t* flag,
                      nWenda100::tStatus2& status) override;
  void coerceToRangeEnd(const tRange& limits, std::uint32_t coerce, double& value, nWenda100::tStatus2& status);
  // Rebuilds the expression chain when anything it depends on changed.
  // primitiveID and dataPosition lay out the raw codes; k405Offset is the
  // auto-zero offset the K405's retriever takes.
  void computeScaling(std::uint32_t& primitiveID, std::uint32_t& dataPosition, double& k405Offset,
                      nWenda100::tStatus2& status);

  void setTrackHoldTime(f64k time, nWenda100::tStatus2& status);
  bool isScanCompatibleWith(tAIChannelExpert& other, nWenda100::tStatus2& status);

  // The AI-channel attribute hash (57 IDs), in export order.
  static const iAttributeHash& attributeHash() noexcept;

  // What the members registered, as the initializers see it.
  tPlexAttributeMap& attributeMap() noexcept { return _map; }
  // The references returned here and by the accessors below reach the live members, so a change
  // made through them acts on this channel at once, and they end with it.
  tAITerminalSubExpert& terminal() noexcept { return _terminal; }
  tAIIntervalSubExpert& interval() noexcept { return _interval; }
  // Null until the protocol has been made, so callers test it first, as computeScaling does.
  nSkarv100::tSynchronousScanningProtocol* synchronousScanningProtocol() const noexcept { return _scanningProtocol; }
  nSkarv100::tTrackHoldProtocol* trackHoldProtocol() const noexcept { return _trackHoldProtocol; }
  // A channel measured through a scanning accessory, not by the device directly.
  bool isRoutedThroughAccessory(nWenda100::tStatus2& status);
  tAIBridgeSubExpert& bridge() noexcept { return _bridge; }
  tAIResistanceSubExpert& resistance() noexcept { return _resistance; }
  tAICouplingSubExpert& coupling() noexcept { return _coupling; }
  tAIFilterSubExpert& filter() noexcept { return _filter; }
  tAIExcitationSubExpert& excitation() noexcept { return _excitation; }
  tAIAutoZeroSubExpert& autoZero() noexcept { return _autoZero; }
  const tSoftwareQuarterBridgeCompletionScaleExpression& quarterBridgeStage() const noexcept { return _quarterBridge; }
  // An unset divisor means the raw codes are used as they are; check isSet() before dividing.
  const f64k& rawCodeDivisor() const noexcept { return _rawCodeDivisor; }
  std::uint32_t scalingDirty() const noexcept { return _scalingDirty; }
  const nCaddo200::tInputDataSpecification& dataSpecification() const noexcept { return _dataSpecification; }
  // For a channel split at midscale these are the upper segment's terms; the lower segment goes to
  // _piecewise and is not kept here. They are also the values before the front end's coefficient
  // scale is divided out.
  const nArbo200::tVector<double>& coefficients() const noexcept { return _coefficients; }
  // Nonzero makes computeScaling return at once, with no chain built and no error stored.
  std::uint32_t hasNoInput() const noexcept { return _noInput; }

 private:
  void constructMembers(const nArbo200::tPhysicalChannelConfiguration& configuration,
                        iCommittedAttributeChangeHandler* changeHandler, nWenda100::tStatus2& status);
  void registerOwnAttributes(nWenda100::tStatus2& status);
  void runInitializers(nWenda100::tStatus2& status);
  void copyDeviceWideValues(tAIChannelExpert& first, nWenda100::tStatus2& status);
  nArbo200::iAttribute* availableAttribute(nArbo200::tAttributeID id, bool& failed, nWenda100::tStatus2& status);
  nArbo200::iAttribute* wiringAttribute(nArbo200::tAttributeID id, bool& failed, nWenda100::tStatus2& status);
  nTrell100::tObject* scanningProtocol(nWenda100::tStatus2& status);
  void chooseADCTimingMode(const tAIScanContext& scan, nWenda100::tStatus2& status);
  bool checkDeviceWide(std::uint32_t firstChannel, nWenda100::tStatus2& status, tAIScanReferences& references);
  void checkSampleCount(std::uint32_t firstChannel, tAIDeviceWideReference& reference, nWenda100::tStatus2& status);
  void checkColdJunctionPair(const tAIChannelListNode* channels, nWenda100::tStatus2& status);
  // Fills _coefficients and may move _inputExpression to _piecewise, so computeScaling points it
  // at _polynomial beforehand.
  void setCalibrationPolynomial(std::uint32_t positiveMux, nWenda100::tStatus2& status);
  // Reads what setCalibrationPolynomial left in _coefficients, so it has to run after it.
  void storeDeviceCoefficients(nWenda100::tStatus2& status);
  void fillFrontEnd(tAIChannelScanDescription& description, const tAIScanReferences& references,
                    const tAIChannelVerifyOutputs& outputs, nWenda100::tStatus2& status);
  void verifyExcitation(nWenda100::tStatus2& status);
  void fillSubExpertWords(tAIChannelScanDescription& description, nWenda100::tStatus2& status);

  // Null for an object made by the broker's constructor; computeInputRange and computeScaling test
  // it and store kNullPointer.
  const nHolvar100::tDeviceDescription* _device = nullptr;
  const tString* _deviceIdentifier = nullptr;
  std::uint32_t _zeroedWord = 0;
  // Members are built in the order declared and destroyed in reverse, so the sub-experts exist
  // before _map and outlive it. Keep a new sub-expert above _map, since lookups there lead to
  // attributes that sub-experts own.
  tAIAutoZeroSubExpert _autoZero;
  tAITerminalSubExpert _terminal;
  tAICouplingSubExpert _coupling;
  tAIResistanceSubExpert _resistance;
  tAIBridgeSubExpert _bridge;
  tAIFilterSubExpert _filter;
  tAIExcitationSubExpert _excitation;
  tAIIntervalSubExpert _interval;
  // Made on the first wiring query.
  tAIWiringSubExpert* _wiring = nullptr;
  // A lookup may answer null, because a sub-expert's attribute is not registered for every
  // channel: 135 and 5984 are both tested before use.
  tPlexAttributeMap _map;
  // The excitation's outputs for the interval sub-expert.
  std::uint32_t _excitationEnabled = 0;
  // When _excitationEnabled is nonzero, this becomes the first scaling value of the _linear stage,
  // with 0.0 as the second.
  double _excitationValue = 0.0;
  double _excitationActual = 0.0;

  nArbo200::tAttributeEnum<nZundra100::tADCTimingMode> _adcTimingMode;
  nArbo200::tAttribute<tString> _physicalChannelString;
  // While this is unverified, computeInputRange raises _scalingDirty.
  nArbo200::tAttribute<double> _doubleSetting;
  nArbo200::tAttribute<tString> _stringSetting;
  nArbo200::tAttributeEnum<nZundra100::tChannelType> _channelType;
  nArbo200::tAttributeEnum<nZundra100::tCJCCapability> _cjcCapability;
  nArbo200::tAttribute<std::int32_t> _signedSetting;
  nArbo200::tAttribute<std::uint32_t> _flag;
  nArbo200::tAttributeEnum<nZundra100::tDataTransferActiveTransferMode> _transferMode;
  nArbo200::tAttributeEnum<nZundra100::tInputDataTransferCondition> _transferCondition;
  nArbo200::tAttribute<std::uint32_t> _sampleCount;
  nArbo200::tAttribute<std::uint32_t> _scanWord;
  nArbo200::tAttribute<std::uint32_t> _bufferSetting;
  nArbo200::tAttribute<std::uint32_t> _u32Setting;
  nArbo200::tAttribute<double> _scaleSetting;
  nArbo200::tAttributeEnum<nZundra100::tAINativeUnits> _nativeUnits;
  nArbo200::tAttributeEnum<nZundra100::tDataJustification> _justification;
  nArbo200::tAttribute<std::uint32_t> _rawSampleSize;
  // A copy of _coefficients, divided by the front end's coefficient scale where that is enabled.
  // storeDeviceCoefficients skips the write when the values have not changed and no committal
  // strategy is attached.
  nArbo200::tAttribute<nArbo200::tVector<double>> _deviceCoefficients;
  nArbo200::tAttribute<nArbo200::tVector<std::int32_t>> _coldJunctionList;
  nArbo200::tAttribute<tString> _sensorInitializerClass;
  nArbo200::tAttribute<double> _trackHoldTime;
  nArbo200::tAttribute<std::uint32_t> _onBoardTransfer;
  nArbo200::tAttribute<std::uint32_t> _blockSize;
  nArbo200::tAttribute<std::uint32_t> _calibrationSetting;
  nArbo200::tAttribute<std::uint32_t> _participation;

  // The chain, rewired in place: the host keeps what it fetched.
  nCaddo200::tInputPolynomialScaleExpression _polynomial;
  // Takes the place of _polynomial at the start of the chain when the channel is split at
  // midscale; computeScaling then feeds _dataSpecification to this stage instead.
  nCaddo200::tInputPieceWisePolynomialScaleExpression _piecewise;
  // The last stage, added after auto-zero when the excitation is enabled.
  nCaddo200::tInputLinearScaleExpression _linear;
  // Sits directly on the calibration stage, ahead of auto-zero and excitation.
  tSoftwareQuarterBridgeCompletionScaleExpression _quarterBridge;
  // The outermost stage, moved outwards as computeScaling adds stages. It is not owned, and is
  // null until a chain has been set up.
  const nCaddo200::iInputExpression* _inputExpression = nullptr;
  // The innermost input of the chain. Its primitive ID and data position are also the record of
  // the last layout used: a difference from the requested one forces a rebuild.
  nCaddo200::tInputDataSpecification _dataSpecification;
  // Made on the host's first request.
  nSkarv100::tSynchronousScanningProtocol* _scanningProtocol = nullptr;
  nSkarv100::tTrackHoldProtocol* _trackHoldProtocol = nullptr;

  // Starts at 1 so that the first computeScaling builds a chain even if the requested layout
  // happens to equal the defaults of _dataSpecification.
  std::uint32_t _scalingDirty = 1;
  // Used both for the interval's range calculation and for the sample format code, so the two
  // agree on the converter's width.
  std::uint32_t _resolution = 0;
  f64k _rawCodeDivisor;
  // Nonzero turns off the midscale split and the device's unsigned-data override.
  std::uint32_t _simulated = 0;
  nArbo200::tVector<double> _coefficients;
  std::uint32_t _noInput = 0;
  // May be null, in which case setCalibrationPolynomial leaves the coefficients alone. On a device
  // of ADC kind 7 it must also be an iK405CalibrationDataRetriever, or computeScaling fails.
  iCalibrationDataRetriever* _retriever = nullptr;
};

}  // namespace nHoldex100
