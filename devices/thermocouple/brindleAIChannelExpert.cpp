#include "devices/thermocouple/brindleAIChannelExpert.h"

#include "experts/ai/aiChannelRecord.h"
#include "experts/ai/aiChannelScaling.h"
#include "experts/ai/aiChannelScanDescription.h"
#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "initializers/sensorChannelInitializers.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tBrindleAIChannelExpert, "nHoldex100::tBrindleAIChannelExpert");

namespace {

using nArbo200::iAttribute;
using nWenda100::tStatus2;

constexpr char kSource[] = "tBrindleAIChannelExpert";
constexpr std::uint32_t kCategoryColdJunction = 3;
constexpr double kColdJunctionLimit = 127.0;
constexpr std::uint32_t kMuxStart = 271;

template <class T>
void copyCoerced(nArbo200::tAttribute<T>& from, nArbo200::tAttribute<T>& to, tStatus2& status) {
  const T value = from.getCoercedValue(status);
  if (status.isNotFatal()) to.setCoercedValue(value, status);
}

}  // namespace

const iAttributeHash& tBrindleAIChannelExpert::attributeHash() noexcept {
  static const tBrindleAIChannelExpertAttributeHash hash;
  return hash;
}

tBrindleAIChannelExpert::tBrindleAIChannelExpert() noexcept
    : _physicalChannelString(6432),
      _doubleSetting(6430),
      _bridgeConfiguration(135),
      _stringSetting(6438),
      _channelType(6271),
      _cjcCapability(7506),
      _signedSetting(6385),
      _flag(9048),
      _coupling(100),
      _transferMode(6177),
      _transferCondition(6283),
      _bufferSetting(6284),
      _u32Setting(6392),
      _scaleSetting(6168),
      _justification(80),
      _rawSampleSize(8922),
      _deviceCoefficients(6448),
      _sensorInitializerClass(6436),
      _participation(8586) {}

tBrindleAIChannelExpert::tBrindleAIChannelExpert(
    nArbo200::iTaskFacade& taskFacade, iCommittedAttributeChangeHandler* digitizer, nArbo200::iChannelExpert* parent,
    tBrindleAIChannelExpert* firstChannel, const tString& channelName,
    const nArbo200::tPhysicalChannelConfiguration& configuration, const nHolvar100::tDeviceDescription* device,
    std::uint32_t simulated, nTrell100::tObject* deviceAccessor, tBrindleSharedDevice* sharedDevice, tStatus2& status)
    : tBrindleAIChannelExpert() {
  _device = device;
  _simulated = simulated;
  _deviceAccessor = deviceAccessor;
  _sharedDevice = sharedDevice;
  tScalingChannelExpert::initialize(channelName, &taskFacade, parent, status);
  if (status.isFatal()) return;
  if (device == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  _resolutionBits = nAIChannelRecord::resolutionOf(device);
  _attributes.initialize(&taskFacade, attributeHash(), status);
  registerAttributes(configuration, digitizer, status);
  if (status.isNotFatal()) {
    const nHolvar100::tPhysicalChannelEntry* entry =
        _terminal.getPhysicalChannelEntry(_terminal.physicalChannelName(), status);
    initializeAIChannelAttributes(*device, _attributes, status);
    if (entry != nullptr && status.isNotFatal()) {
      const tInitializer sensor = findSensorChannelInitializer(*entry, status);
      if (sensor != nullptr && status.isNotFatal()) sensor(_attributes, status);
    }
  }
  if (status.isNotFatal()) {
    _deviceCoefficients.setDefaultValue(nArbo200::tVector<double>(), status);
    _deviceCoefficients.setDesiredValue(nArbo200::tVector<double>(), status);
    _deviceCoefficients.setCoercedValue(nArbo200::tVector<double>(), status);
  }
  if (firstChannel != nullptr) {
    copyCoerced<std::int32_t>(firstChannel->_transferMode, _transferMode, status);
    copyCoerced(firstChannel->_bufferSetting, _bufferSetting, status);
    copyCoerced<std::int32_t>(firstChannel->_transferCondition, _transferCondition, status);
  }
  if (deviceAccessor == nullptr) nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
}

void tBrindleAIChannelExpert::registerAttributes(const nArbo200::tPhysicalChannelConfiguration& configuration,
                                                 iCommittedAttributeChangeHandler* digitizer, tStatus2& status) {
  nArbo200::iTaskFacade* facade = getTaskFacade();
  _terminal.initialize(_attributes, facade, _device, configuration, digitizer, &getChannelName(), _simulated, status);
  _interval.initialize(_attributes, facade, _device, digitizer, &getChannelName(), _simulated, status);
  iAttribute* const own[] = {&_physicalChannelString,
                             &_doubleSetting,
                             &_bridgeConfiguration,
                             &_stringSetting,
                             &_channelType,
                             &_cjcCapability,
                             &_signedSetting,
                             &_flag,
                             &_coupling,
                             &_transferMode,
                             &_transferCondition,
                             &_bufferSetting,
                             &_u32Setting,
                             &_scaleSetting,
                             &_justification,
                             &_rawSampleSize,
                             &_deviceCoefficients,
                             &_sensorInitializerClass,
                             &_participation};
  static_assert(sizeof(own) / sizeof(own[0]) == 19);
  for (iAttribute* attribute : own) {
    if (status.isFatal()) return;
    attribute->verifyAllocation(status);
    _attributes.addAttribute(*attribute, status);
  }
}

bool tBrindleAIChannelExpert::isThermocouple() const noexcept { return _terminal.physicalChannelName() == u"ai0"; }

iAttribute* tBrindleAIChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, const tString& channelName,
                                                              tStatus2& status) {
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  return parent != nullptr && status.isNotFatal() ? parent->queryChannelAttributePtr(id, channelName, status) : nullptr;
}

iAttribute* tBrindleAIChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  iAttribute* attribute = _device != nullptr ? _attributes.getAttributePtr(id, status) : nullptr;
  if (attribute != nullptr || status.isFatal()) return attribute;
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  return parent != nullptr ? parent->queryChannelAttributePtr(id, status) : nullptr;
}

void tBrindleAIChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isFatal()) return;
  _attributes.exportAttributes(writer, status);
  if (nArbo200::iChannelExpert* parent = getParentChannelExpert(); parent != nullptr)
    parent->exportChannelAttributes(writer, status);
}

nTrell100::tObject* tBrindleAIChannelExpert::queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                                         tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (&wanted == &nCaddo200::iInputProviderExpert::classID())
    return static_cast<nCaddo200::iInputProviderExpert*>(this);
  return tScalingChannelExpert::queryChannelExpertInterface(wanted, status);
}

const nCaddo200::iInputExpression* tBrindleAIChannelExpert::getScaledInputExpression(std::uint32_t& changed,
                                                                                     tStatus2& status) {
  return _scaling.fetch(changed, status);
}

void tBrindleAIChannelExpert::computeScalingAndRange(const nHolvar100::tPhysicalInterval** firstValue, double* gain,
                                                     double* offset, tRange* range, tStatus2& status) {
  if (status.isFatal()) return;
  if (_device == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  const std::uint32_t category = _terminal.getChannelCategory(status);
  if (!_interval.isVerified(status)) _scaling.markDirty();
  if (status.isFatal()) return;
  if (category == kCategoryColdJunction) {
    if (gain != nullptr) *gain = 1.0;
    if (offset != nullptr) *offset = 0.0;
    if (range != nullptr) {
      range->low.setValue(-kColdJunctionLimit);
      range->high.setValue(kColdJunctionLimit);
    }
    return;
  }
  const nHolvar100::tPhysicalChannelEntry* entry =
      _terminal.getPhysicalChannelEntry(_terminal.physicalChannelName(), status);
  const std::uint32_t position =
      terminalConfigurationIndex(_terminal.terminalConfigurationAttribute().getCoercedValue(status), status);
  if (status.isFatal() || entry == nullptr) return;
  double resolution = 0.0;
  std::uint64_t rangeOffset = 0;
  _interval.computeInputRange(firstValue, &resolution, &rangeOffset, category, this,
                              bridgeConfigurationIndex(0, status), *entry, _terminal.getMeasurementTypeIndex(status),
                              position, _resolutionBits, range, status);
  if (status.isFatal()) return;
  if (gain != nullptr) *gain = resolution;
  if (offset != nullptr) *offset = static_cast<double>(rangeOffset);
}

double tBrindleAIChannelExpert::scaleValue(double value, std::uint32_t, std::uint32_t coerce, std::uint32_t*,
                                           tStatus2& status) {
  if (status.isFatal()) return value;
  double gain = 0.0, offset = 0.0;
  tRange range;
  computeScalingAndRange(nullptr, &gain, &offset, &range, status);
  return scaleThroughLimits(value, f64k(), gain, offset, range, coerce, status);
}

double tBrindleAIChannelExpert::unscaleValue(double value, std::uint32_t, std::uint32_t coerce, std::uint32_t*,
                                             tStatus2& status) {
  if (status.isFatal()) return value;
  double gain = 0.0, offset = 0.0;
  tRange range;
  computeScalingAndRange(nullptr, &gain, &offset, &range, status);
  return unscaleThroughLimits(value, f64k(), gain, offset, range, coerce, status);
}

void tBrindleAIChannelExpert::setUpInputScaling(std::uint32_t& streamIdentifier, std::uint32_t& sampleOffset,
                                                tStatus2& status) {
  if (status.isFatal()) return;
  if (!_scaling.isPlacedAt(streamIdentifier, sampleOffset) || !_doubleSetting.isVerified()) _scaling.markDirty();
  if (!_scaling.isDirty()) {
    sampleOffset += _bytesPerSample;
    return;
  }
  std::uint32_t positive = kMuxStart, negative = kMuxStart, mux = 0;
  _terminal.getInputMuxSettings(_terminal.physicalChannelName(), positive, negative, mux, status);
  _scaling.beginSetUp();
  const nHolvar100::tAISampleFormatBlock* format = nAIChannelRecord::sampleFormatOf(_device);
  _bytesPerSample = format != nullptr ? format->bytesPerSample : 0;
  _interval.rangeHighAttribute().getCoercedValue(status);
  const double low = _interval.rangeLowAttribute().getCoercedValue(status);
  tBrindleChannelScalingInputs inputs;
  inputs.thermocouple = isThermocouple();
  inputs.simulated = _simulated != 0;
  inputs.simulatedGain = _simulatedGain;
  inputs.resolutionBits = _resolutionBits;
  inputs.bytesPerSample = _bytesPerSample;
  inputs.signedData = low < 0.0;
  inputs.sharedDevice = _deviceAccessor != nullptr ? _sharedDevice : nullptr;
  tBrindleScaling scaling;
  if (setUpChannelScaling(_scaling, inputs, streamIdentifier, sampleOffset, scaling, status))
    storeCoefficients(scaling, status);
  if (status.isFatal()) addChannelNameToStatus(status);
}

void tBrindleAIChannelExpert::storeCoefficients(const tBrindleScaling& scaling, tStatus2& status) {
  nArbo200::tVector<double> coefficients;
  coefficients.push_back(scaling.offset);
  coefficients.push_back(scaling.gain);
  const nArbo200::tVector<double>& desired = _deviceCoefficients.getDesiredValue();
  const bool same = desired.size() == 2 && desired[0] == scaling.offset && desired[1] == scaling.gain;
  if (_deviceCoefficients.valueState() != nArbo200::kValueStateExpertSet || !same ||
      _deviceCoefficients.committalStrategy() != nullptr)
    _deviceCoefficients.setUserDesiredValue(coefficients, status);
  // Whoever watches the coefficients reads them once they are in place.
  _deviceCoefficients.refresh(status);
}

void tBrindleAIChannelExpert::checkAttributesAcrossChannels(tBrindleCrossChannelValues& values, tStatus2& status) {
  if (status.isFatal() || _participation.getCoercedValue(status) == 0 || status.isFatal()) return;
  const std::int32_t mode = _transferMode.getCoercedValue(status);
  const std::uint32_t buffer = _bufferSetting.getCoercedValue(status);
  const std::int32_t condition = _transferCondition.getCoercedValue(status);
  if (status.isFatal()) return;
  const std::uint32_t first = values.first;
  if (first != 0) {
    values.first = 0;
    values.transferMode = mode;
    values.bufferSetting = buffer;
    values.transferCondition = condition;
  } else if (mode != values.transferMode) {
    setEnumAttributeValueStatus(status, _transferMode, kSource, __LINE__);
  } else if (buffer != values.bufferSetting) {
    setSignedAttributeValueStatus(status, _bufferSetting, kSource, __LINE__);
  } else if (condition != values.transferCondition) {
    setEnumAttributeValueStatus(status, _transferCondition, kSource, __LINE__);
  }
  _terminal.syncTerminalString(first, values.terminal, status);
}

void tBrindleAIChannelExpert::storeCrossChannelValues(const tBrindleCrossChannelValues& values, tStatus2& status) {
  if (status.isFatal()) return;
  _transferMode.setCoercedValue(values.transferMode, status);
  _bufferSetting.setCoercedValue(values.bufferSetting, status);
  _transferCondition.setCoercedValue(values.transferCondition, status);
}

void tBrindleAIChannelExpert::markAttributesVerified(tStatus2& status) {
  if (status.isFatal()) return;
  for (const std::uint32_t* id = attributeHash().begin(); id != attributeHash().end(); ++id)
    if (iAttribute* attribute = _attributes.getAttributePtr(*id, status)) attribute->markVerified();
}

}  // namespace nHoldex100
