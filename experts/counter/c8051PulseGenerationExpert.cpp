#include "experts/counter/c8051PulseGenerationExpert.h"

#include <cmath>
#include <string>

#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"
#include "runtime/core/typeConversion.h"

namespace nHoldex100 {

namespace {

namespace nQV = nHolvar100::nQVGarrow_1_0;
using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051PulseGenerationExpert";

constexpr std::int32_t kSampleTimingOnDemand = 10390;
constexpr std::int32_t kSampleTimingBySamples = 10451;
constexpr std::int32_t kContinuousSamples = 10123;
constexpr std::int32_t kFiniteSamples = 10178;
constexpr std::int32_t kIdleLow = 10192;
constexpr std::int32_t kIdleHigh = 10214;
constexpr std::uint32_t kOnDemandCounterType = 7;
constexpr std::uint32_t kTimedCounterType = 8;
constexpr std::uint8_t kNoTerminal = 255;
constexpr std::uint32_t kPeriodTicks = 65536;
// The longest period: 65536 ticks of the slowest timebase (divisor 48,
// prescaler 256).
constexpr double kLongestPeriodTicks = 805306368.0;
constexpr std::int32_t kTimebaseInconsistent = -200133;
constexpr std::int32_t kTagTickLimit = 104;

constexpr std::uint32_t kArm = 2;
constexpr std::uint32_t kDisarm = 3;

// Entries of the counter initializer row.
constexpr std::uint32_t kOutputEntry = 16;
constexpr std::uint32_t kTicksEntry = 17;
constexpr std::uint32_t kFrequencyEntry = 18;
constexpr std::uint32_t kTimeEntry = 19;

// x <= y within tolerance.
bool atMost(double x, double y, double tolerance) noexcept { return x < y || x == y || std::fabs(x - y) < tolerance; }

// The status keeps its code and origin; only the description is new.
void replaceDescription(tStatus2& status, const nWenda100::tStatus2Description& description) {
  const std::string component = status.getComponent();
  const std::string file = status.getFile();
  status._allocateImplementationObject(status.getCode(), component.c_str(), file.c_str(), status.getLine(),
                                       &description);
}

void addF64Pair(nQV::tGenericStatusDescription& description, nArbo200::tAttributeID id, double value) {
  description.addPropertyIDItem(nQV::kTagAttributeID, id);
  nQV::addDoubleReportItem(nQV::kTagAttributeValue, value, description, description.ownStatus());
}

void addU32Pair(nQV::tGenericStatusDescription& description, nArbo200::tAttributeID id, std::uint32_t value) {
  description.addPropertyIDItem(nQV::kTagAttributeID, id);
  description.addIntegerItem(nQV::kTagAttributeValue, value);
}

}  // namespace

tC8051PulseGenerationExpert::tC8051PulseGenerationExpert(const tC8051ApplicationConstruction& block,
                                                         tStatus2& status) noexcept
    : tC8051BaseGenerationExpert(block, status) {
  if (_group != nullptr) _group->concreteLevel = modeGroup();
  if (status.isNotFatal()) _outputFlavor = nCaddo200::tStreamFlavorFactory::createOutputStreamFlavor(status);
}

tC8051PulseGenerationExpert::~tC8051PulseGenerationExpert() {
  if (_group != nullptr) _group->concreteLevel = nullptr;
  tStatus2 local;
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_outputFlavor, local);
  _outputFlavor = nullptr;
  // The base's attributes outlive these retrievals.
  _generation.timebaseRate.setRetrievalStrategy(nullptr);
  _generation.masterTimebaseDivisor.setRetrievalStrategy(nullptr);
  _generation.prescaler.setRetrievalStrategy(nullptr);
}

tAttributeMap* tC8051PulseGenerationExpert::modeGroup() noexcept {
  switch (_mode) {
    case kModeTicks:
      return &_ticks;
    case kModeTime:
      return &_time;
    case kModeFrequency:
      return &_frequency;
    default:
      return nullptr;
  }
}

void tC8051PulseGenerationExpert::bindLevel(tStatus2& status) {
  if (status.isFatal()) return;
  if (_group == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _frequency.registerAttributes(_facade, status);
  _time.registerAttributes(_facade, status);
  _ticks.registerAttributes(_facade, status);
  runCounterInitializer(kOutputEntry, status);
  if (_mode == kModeFrequency) runCounterInitializer(kFrequencyEntry, status);
  if (_mode == kModeTime) runCounterInitializer(kTimeEntry, status);
  if (_mode == kModeTicks) runCounterInitializer(kTicksEntry, status);
  if (status.isFatal()) return;
  const auto resolver = static_cast<std::int32_t>(_resolverID);
  struct tLink {
    tC8051ReadableAttributeRetrieval& retrieval;
    nArbo200::iAttribute& attribute;
  };
  const tLink links[] = {
      {_rateInEffect, _generation.timebaseRate},   {_divisorInEffect, _generation.masterTimebaseDivisor},
      {_prescalerInEffect, _generation.prescaler}, {_frequencyInEffect, _frequency.frequency},
      {_highTimeInEffect, _time.highTime},         {_lowTimeInEffect, _time.lowTime},
  };
  for (const tLink& link : links) {
    link.retrieval.setRuntime(_facade, resolver);
    link.attribute.setRetrievalStrategy(&link.retrieval);
  }
}

void tC8051PulseGenerationExpert::prepareSettings(tStatus2& status) {
  if (status.isFatal()) return;
  switch (_mode) {
    case kModeFrequency:
      _frequency.frequency.setCommittalStrategy(nullptr);
      _frequency.dutyCycle.setCommittalStrategy(nullptr);
      break;
    case kModeTime:
      _time.highTime.setCommittalStrategy(nullptr);
      _time.lowTime.setCommittalStrategy(nullptr);
      break;
    case kModeTicks:
      _ticks.highTicks.setCommittalStrategy(nullptr);
      _ticks.lowTicks.setCommittalStrategy(nullptr);
      break;
    default:
      break;
  }
  auto& timing = _manager->timing();
  const std::int32_t acquisition = timing.acquisitionType.getDesiredValue();
  const std::uint64_t samples = timing.sampleCount.getDesiredValue();
  const bool bySamples = timing.sampleTimingType.hasLeftDefault() &&
                         (acquisition == kContinuousSamples || (acquisition == kFiniteSamples && samples >= 2));
  if (!bySamples) {
    _timedOutput = 0;
    _settings.field5 = 1;
    _settings.field6 = 0;
    timing.acquisitionType.setCoercedValue(kFiniteSamples, status);
    if (timing.sampleCount.isAtDefault()) timing.sampleCount.setCoercedValue(1, status);
    return;
  }
  _settings.field5 = static_cast<std::uint32_t>(samples);
  _timedOutput = 1;
  _settings.field6 = acquisition == kContinuousSamples ? 1 : 0;
}

void tC8051PulseGenerationExpert::compile(tStatus2& status) {
  tC8051BaseGenerationExpert::compile(status);
  if (status.isFatal()) return;
  if (_timedOutput == 0) {
    _specificationLive = 0;
    return;
  }
  _specificationLive = 1;
  const std::int32_t idle = _generation.idleLevel.getCoercedValue(status);
  if (status.isFatal()) return;
  _updateSpecification.setCounterPrimitiveID(_primitiveID, status);
  _updateSpecification.setSecondSelector(0, status);
  _updateSpecification.setDataCode(1, status);
  _updateSpecification.setRuntime(_facade, _resolverID, status);
  _updateSpecification.setIdleHigh(idle == kIdleLow ? 1 : 0);
  _updateSpecification.setPeriodMode(kPulsePeriodMode65536);
  _updateSpecification.setTickLimits(1, 65535);
}

void tC8051PulseGenerationExpert::addArmOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, kArm}, status);
}

void tC8051PulseGenerationExpert::addDisarmOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, kDisarm}, status);
}

const nCaddo200::iOutputExpression* tC8051PulseGenerationExpert::getOutputExpression(std::uint32_t& live) {
  live = _specificationLive;
  return _specificationLive != 0 ? &_updateSpecification : nullptr;
}

void tC8051PulseGenerationExpert::firstVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  const std::int32_t timing = _manager->timing().sampleTimingType.getCoercedValue(status);
  if (status.isFatal()) return;
  std::uint32_t type = 0;
  if (timing == kSampleTimingOnDemand) type = kOnDemandCounterType;
  if (timing == kSampleTimingBySamples) type = kTimedCounterType;
  if (type == 0) return;
  _settings.field3 = type;
  _resolver.parameters.applicationKind = type;
}

void tC8051PulseGenerationExpert::thirdVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  const std::int32_t idle = _generation.idleLevel.getCoercedValue(status);
  if (status.isFatal()) return;
  _resolver.parameters.lowTimeIsExact = idle == kIdleLow ? 1 : 0;

  if (!_routes.validateTerminal(_generation.outputTerminal, status)) return;
  const std::uint8_t line = terminalLine(_generation.outputTerminal.coerced(), kSource, status);
  if (status.isFatal()) return;
  _settings.terminals[3].line = line;
  if (idle == kIdleLow) {
    _settings.terminals[3].flag = 0;
  } else if (idle == kIdleHigh) {
    _settings.terminals[3].flag = 1;
  } else {
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  }
  for (int i = 0; i < 3; ++i) _settings.terminals[i].line = kNoTerminal;

  auto& rate = _generation.timebaseRate;
  if (_mode == kModeFrequency && rate.isUserSet() &&
      rate.getDesiredValue() != _frequency.frequency.getDesiredValue() * kPeriodTicks)
    return raiseRateMismatch(status);

  if (_mode == kModeTicks) return checkTicks(idle, status);
  computePulse(status);
  describePulseFailure(status);
}

void tC8051PulseGenerationExpert::checkTicks(std::int32_t idle, tStatus2& status) {
  const std::uint32_t low = _ticks.lowTicks.getCoercedValue(status);
  const std::uint32_t high = _ticks.highTicks.getCoercedValue(status);
  if (status.isFatal()) return;
  _settings.field9 = low;
  _settings.field10 = high;
  if (idle != kIdleHigh && idle != kIdleLow) return;
  if (static_cast<std::uint64_t>(low) + high == kPeriodTicks) return;
  nQV::tConflictingAttributesStatusDescription description;
  if (idle == kIdleHigh) {
    description.addAttributeU32(4465, low);
    description.addAttributeU32(4465, kPeriodTicks - high);
  } else {
    description.addAttributeU32(4457, high);
    description.addAttributeU32(4457, kPeriodTicks - low);
  }
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
}

void tC8051PulseGenerationExpert::raiseRateMismatch(tStatus2& status) {
  nQV::tGenericStatusDescription description;
  addF64Pair(description, 6338, _generation.timebaseRate.coerced());
  addU32Pair(description, 6339, _generation.masterTimebaseDivisor.coerced());
  addU32Pair(description, 8813, _generation.prescaler.coerced());
  addF64Pair(description, 5269, _manager->timing().masterTimebaseRate.coerced());
  raiseStatus(status, kTimebaseInconsistent, kSource, __LINE__, &description);
}

void tC8051PulseGenerationExpert::computePulse(tStatus2& status) {
  if (status.isFatal()) return;
  const double master = _timebase != nullptr ? _timebase->masterFrequency() : 0.0;
  const double ticks = _timebase != nullptr ? static_cast<double>(_timebase->tickLimit() + 1) : 65536.0;
  const double tolerance = master != 0.0 ? 1.0 / master : 2.220446049250313e-16;
  auto& block = _resolver.parameters;
  if (_mode == kModeTime) {
    const double high = _time.highTime.getDesiredValue();
    const double low = _time.lowTime.getDesiredValue();
    const double period = high + low;
    const double shortest = ticks / master;
    const double longest = kLongestPeriodTicks / master;
    if (atMost(shortest, period, tolerance) && atMost(period, longest, tolerance)) {
      block.highTime = high;
      block.lowTime = low;
      block.minimum = block.maximum = period;
      _settings.field9 = _settings.field10 = 0;
      return;
    }
    tStatus2 local;
    const std::int32_t idle = _generation.idleLevel.coerced();
    const bool highSide = idle == kIdleLow;
    const double value = highSide ? high : low;
    const double other = highSide ? low : high;
    const nQV::tContinuousRangeErrorDescription<double> description(value, highSide ? 6330 : 6331, shortest - other,
                                                                    longest - other, local);
    return (void)raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
  }
  if (_mode != kModeFrequency) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  auto& duty = _frequency.dutyCycle;
  block.minimum = block.maximum = 1.0 / _frequency.frequency.getDesiredValue();
  if (_generation.idleLevel.coerced() == kIdleHigh) {
    const std::uint32_t high = nTirra100::roundToU32(duty.getDesiredValue() * kPeriodTicks, status);
    if (status.isFatal()) return;
    const double effective = static_cast<double>(high) / kPeriodTicks;
    if (duty.coerced() != effective) duty.setCoercedValue(effective, status);
    _settings.field9 = kPeriodTicks - high;
    _settings.field10 = high;
  } else {
    const std::uint32_t low = nTirra100::roundToU32((1.0 - duty.getDesiredValue()) * kPeriodTicks, status);
    if (status.isFatal()) return;
    const double effective = static_cast<double>(kPeriodTicks - low) / kPeriodTicks;
    if (duty.coerced() != effective) duty.setCoercedValue(effective, status);
    _settings.field9 = low;
    _settings.field10 = kPeriodTicks - low;
  }
}

void tC8051PulseGenerationExpert::describePulseFailure(tStatus2& status) {
  const std::int32_t code = status.getCode();
  const bool timeFailed = code == -200746 || code == -200137;
  const bool frequencyFailed = code == -200745 || code == -200136;
  if (!timeFailed && !frequencyFailed && code != -200305) return;
  nQV::tGenericStatusDescription description;
  auto& timing = _manager->timing();
  const std::u16string source(_generation.timebaseSource.coerced().view());
  if (code == -200305) {
    if (_mode == kModeFrequency) {
      addF64Pair(description, 4472, _frequency.frequency.getDesiredValue());
      addF64Pair(description, 4470, _frequency.dutyCycle.getDesiredValue());
      addF64Pair(description, 665, _frequency.initialDelay.getDesiredValue());
    } else if (_mode == kModeTime) {
      addF64Pair(description, 6330, _time.highTime.getDesiredValue());
      addF64Pair(description, 6331, _time.lowTime.getDesiredValue());
      addF64Pair(description, 6332, _time.initialDelay.getDesiredValue());
    } else {
      addU32Pair(description, 4457, _ticks.highTicks.getDesiredValue());
      addU32Pair(description, 4465, _ticks.lowTicks.getDesiredValue());
      addU32Pair(description, 664, _ticks.initialDelayTicks.getDesiredValue());
    }
    description.addStringAttributeItems(825, source);
    description.addPropertyIDItem(nQV::kTagAttributeID, 4880);
    description.addU64Item(nQV::kTagAttributeValue, timing.sampleCount.coerced());
    return replaceDescription(status, description);
  }
  if (timeFailed) {
    addF64Pair(description, 6330, _time.highTime.getDesiredValue());
    addF64Pair(description, 6331, _time.lowTime.getDesiredValue());
    addF64Pair(description, 6332, _time.initialDelay.coerced());
  } else {
    addF64Pair(description, 4472, _frequency.frequency.getDesiredValue());
    addF64Pair(description, 4470, _frequency.dutyCycle.coerced());
    addF64Pair(description, 665, _frequency.initialDelay.coerced());
  }
  description.addStringAttributeItems(825, source);
  addF64Pair(description, 6338, _generation.timebaseRate.getDesiredValue());
  addU32Pair(description, 6339, _generation.masterTimebaseDivisor.getDesiredValue());
  addF64Pair(description, 5269, timing.masterTimebaseRate.coerced());
  description.addU64Item(kTagTickLimit, _timebase != nullptr ? _timebase->tickLimit() : 65535);
  replaceDescription(status, description);
}

nArbo200::iAttribute* tC8051PulseGenerationExpert::findInNextLevel(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (id == 6414) return &_generation.attribute6414;
  tAttributeMap* group = modeGroup();
  if (group == nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, __LINE__);
    return nullptr;
  }
  return group->find(id);
}

void tC8051PulseGenerationExpert::exportNextLevel(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isFatal()) return;
  _generation.attribute6414.exportUserDesiredValue(writer, status);
  if (tAttributeMap* group = modeGroup()) group->exportAll(writer, status);
}

}  // namespace nHoldex100
