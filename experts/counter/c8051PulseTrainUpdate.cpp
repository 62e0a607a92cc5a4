/*
 * Turns run-time updates of a counter pulse train into raw pairs of high and low ticks. The
 * specification class holds the settings, and createScaler copies them into a new scaler; the same
 * settings can also arrive through readExternal. The stream form of scale checks the call, derives
 * the period from the mode, obtains the timebase rate for updates in hertz or seconds, and passes
 * each record to the converter of its format. A converter either fills a tick pair or raises the
 * status, which ends the loop. After a successful query the rate is kept for later calls, so
 * scaling changes the object.
 */
#include "experts/counter/c8051PulseTrainUpdate.h"

#include <cstring>

#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tC8051OutputCounterPulseTrainUpdateScaler,
                            "nHoldex100::tC8051OutputCounterPulseTrainUpdateScaler");

namespace {

namespace nQV = nHolvar100::nQVGarrow_1_0;

constexpr char kSource[] = "tC8051OutputCounterPulseTrainUpdateScaler";
constexpr char kScalerClassName[] = "nHoldex100::tC8051OutputCounterPulseTrainUpdateScaler";

// Report items of an update out of range.
constexpr std::int32_t kItemRequestedFrequency = nQV::kTagRejectedValue;  // 36
constexpr std::int32_t kItemNominalFrequency = nQV::kTagAllowedValues;    // 19
constexpr std::int32_t kItemValue = 195;
constexpr std::int32_t kItemLowerBound = 37;
constexpr std::int32_t kItemUpperBound = 38;

// Each refused field has its own code, so the caller can tell a bad high side from a bad low side,
// and times from ticks.
constexpr std::int32_t kFrequencyOutOfRange = -200685;
constexpr std::int32_t kDutyCycleOutOfRange = -200684;
constexpr std::int32_t kHighTimeOutOfRange = -200686;
constexpr std::int32_t kLowTimeOutOfRange = -200687;
constexpr std::int32_t kHighTicksOutOfRange = -200688;
constexpr std::int32_t kLowTicksOutOfRange = -200689;

constexpr nArbo200::tAttributeID kHighTicks = 4457;
constexpr nArbo200::tAttributeID kLowTicks = 4465;

// The resolver's rate is not asked again after a failure within one call;
// the limits of that call rest on the master timebase.
constexpr double kFallbackRate = 24000000.0;

// Does nothing once the status is fatal, so the first error of a call survives and later checks
// may raise without testing first. The line is a parameter because __LINE__ has to be taken where
// the error is found.
void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line,
           const nWenda100::tStatus2Description* description = nullptr) {
  if (status.isNotFatal()) nHolvar100::raiseStatus(status, code, kSource, line, description);
}

// Ticks in one period; 0 for a mode that has none.
constexpr std::uint32_t periodTicks(std::uint32_t mode) noexcept {
  // Mode 202 gives 65536 and mode 74 gives 256. The 0 for other modes is a marker that callers
  // must test before they divide by the period or subtract from it.
  return mode == kPulsePeriodMode65536 ? 65536u : mode == kPulsePeriodMode256 ? 256u : 0u;
}

// Both bounds belong to the range. A NaN fails both comparisons and counts as outside, so the
// converters refuse it before it can reach roundTicks.
constexpr bool within(double value, double low, double high) noexcept { return value >= low && value <= high; }

// Copies the bytes instead of casting the pointer, because the caller chooses the stride and a
// record need not lie on a boundary suitable for a double.
template <class T>
T readAt(const unsigned char* at) noexcept {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void raiseDoubleRange(nWenda100::tStatus2& status, std::int32_t code, double value, double low, double high,
                      std::uint32_t line) {
  nQV::tGenericStatusDescription description;
  nQV::addDoubleReportItem(kItemValue, value, description, description.ownStatus());
  nQV::addDoubleReportItem(kItemLowerBound, low, description, description.ownStatus());
  nQV::addDoubleReportItem(kItemUpperBound, high, description, description.ownStatus());
  raise(status, code, line, &description);
}

void raiseTicksRange(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t value, std::uint32_t low,
                     std::uint32_t high, std::uint32_t line) {
  nQV::tGenericStatusDescription description;
  description.addIntegerItem(kItemValue, value);
  description.addIntegerItem(kItemLowerBound, low);
  description.addIntegerItem(kItemUpperBound, high);
  raise(status, code, line, &description);
}

void raiseFrequency(nWenda100::tStatus2& status, double frequency, double nominal, std::uint32_t line) {
  nQV::tGenericStatusDescription description;
  nQV::addDoubleReportItem(kItemRequestedFrequency, frequency, description, description.ownStatus());
  nQV::addDoubleReportItem(kItemNominalFrequency, nominal, description, description.ownStatus());
  raise(status, kFrequencyOutOfRange, line, &description);
}

// The side the idle state makes exact, with what the other side leaves it.
void raiseTicksConflict(nWenda100::tStatus2& status, bool idleHigh, std::uint32_t high, std::uint32_t low,
                        std::uint32_t period, std::uint32_t line) {
  nQV::tConflictingAttributesStatusDescription description;
  // Reports the side that convertTimes would derive under the same idle state, first as requested
  // and then as the other side would require it. With period 256, idle high, high 100 and low 100,
  // the report holds high ticks 100 and 156.
  if (idleHigh) {
    description.addAttributeU32(kHighTicks, high);
    description.addAttributeU32(kHighTicks, period - low);
  } else {
    description.addAttributeU32(kLowTicks, low);
    description.addAttributeU32(kLowTicks, period - high);
  }
  raise(status, nHolvar100::kInvalidAttributeValue, line, &description);
}

// Half away from zero, as nTirra100::roundToU32 rounds: the values are
// checked ticks of one period, never negative and never beyond it.
inline std::uint32_t roundTicks(double ticks) noexcept {
  // Adding one half before the cut turns 76.8 into 77 and 179.2 into 179. The conversion to
  // unsigned is defined only for values that fit, which is why the range checks must come first.
  return static_cast<std::uint32_t>(ticks + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// Converts record by record into 8-byte raw records; the first that fails
// ends the call with the ones before it written.
template <class tConvert>
void convertAll(const unsigned char* from, std::ptrdiff_t inStride, unsigned char* to, std::ptrdiff_t outStride,
                std::size_t count, tConvert convert) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t ticks[2];
    // The pair is built locally, so a record that fails leaves its own output slot untouched. The
    // converter has already raised the status by then.
    if (!convert(from, ticks)) return;
    std::memcpy(to, ticks, sizeof ticks);
    from += inStride;
    to += outStride;
  }
}

}  // namespace

void* tC8051OutputCounterPulseTrainUpdateScaler::___KeshDynamicCast(const nTrell100::tClassID& id) noexcept {
  if (void* scaler = nFluv100::castAsScaler(this, id)) return scaler;
  return nTrell100::castChain<tC8051OutputCounterPulseTrainUpdateScaler, nTrell100::iExternalizable,
                              nFluv100::iStreamDataMask, tC8051TimebaseResolverQueryingScaler>(this, id);
}

std::size_t tC8051OutputCounterPulseTrainUpdateScaler::getScaledDataWidth(std::uint32_t format) const noexcept {
  // Also serves as the format check of scale: a width of 0 marks a format it refuses. The formats
  // in doubles take 16 bytes a record, the tick format 8.
  switch (format) {
    case kPulseUpdateDutyCycleAndFrequency:
    case kPulseUpdateHighAndLowTime:
      return 2 * sizeof(double);
    case kPulseUpdateHighAndLowTicks:
      return 2 * sizeof(std::uint32_t);
    default:
      return 0;
  }
}

void tC8051OutputCounterPulseTrainUpdateScaler::scale(double*, std::size_t, nWenda100::tStatus2& status) {
  raise(status, nHolvar100::kInvalidArgument, __LINE__);
}

// Returns the rate for this call and refreshes the frequency and time limits the converters read,
// so it must run before convertDutyCycle or convertTimes.
double tC8051OutputCounterPulseTrainUpdateScaler::prepareTimebase(std::uint32_t period, nWenda100::tStatus2& status) {
  double rate = _rate;
  if (_timebaseKnown == 0) {
    rate = queryTimebaseRate(status);
    if (status.isFatal()) {
      // The fallback is not stored and the rate stays unknown, so the next call queries again. The
      // fatal status makes scale return before it converts a record; only the limits are computed
      // from this rate.
      rate = kFallbackRate;
    } else {
      _rate = rate;
      _timebaseKnown = 1;
    }
  }
  // The period must not be 0. At 24 MHz and 256 ticks the nominal frequency is 93750 Hz, and
  // requests from 46875 to 187500 Hz are accepted.
  _nominalFrequency = rate / period;
  _maximumFrequency = 2.0 * _nominalFrequency;
  _minimumFrequency = 0.5 * _nominalFrequency;
  // Without a positive rate the time limits keep their previous values instead of becoming
  // infinite or negative. At 24 MHz, limits of 1 and 255 ticks become about 41.7 ns and 10.625 us.
  if (rate > 0.0) {
    _minimumTime = _minimumTicks / rate;
    _maximumTime = _maximumTicks / rate;
  }
  return rate;
}

// The frequency is checked and sets the duty cycle bounds, but the ticks come from the duty cycle
// and the fixed period alone.
bool tC8051OutputCounterPulseTrainUpdateScaler::convertDutyCycle(const unsigned char* in, std::uint32_t period,
                                                                 double rate, std::uint32_t (&ticks)[2],
                                                                 nWenda100::tStatus2& status) const {
  const double duty = readAt<double>(in);
  const double frequency = readAt<double>(in + sizeof(double));
  if (!within(frequency, _minimumFrequency, _maximumFrequency)) {
    raiseFrequency(status, frequency, _nominalFrequency, __LINE__);
    return false;
  }
  // The share of one timebase tick in a period of the requested frequency, which leaves each side
  // at least one such tick. For 93750 Hz at 24 MHz it is 1/256, so the duty cycle may run from
  // 1/256 to 255/256.
  const double q = frequency / rate;
  if (!within(duty, q, 1.0 - q)) {
    raiseDoubleRange(status, kDutyCycleOutOfRange, duty, q, 1.0 - q, __LINE__);
    return false;
  }
  // A duty cycle of 0.3 with 256 ticks gives 76.8 and 179.2, stored as 77 high and 179 low.
  ticks[0] = roundTicks(duty * period);
  ticks[1] = roundTicks((1.0 - duty) * period);
  return true;
}

// Both times must lie within the limits, but only one of them determines the ticks; the idle state
// selects which. Because the second side is a remainder, the pair always adds up to the period.
bool tC8051OutputCounterPulseTrainUpdateScaler::convertTimes(const unsigned char* in, std::uint32_t period, double rate,
                                                             std::uint32_t (&ticks)[2],
                                                             nWenda100::tStatus2& status) const {
  const double high = readAt<double>(in);
  const double low = readAt<double>(in + sizeof(double));
  if (!within(high, _minimumTime, _maximumTime)) {
    raiseDoubleRange(status, kHighTimeOutOfRange, high, _minimumTime, _maximumTime, __LINE__);
    return false;
  }
  if (!within(low, _minimumTime, _maximumTime)) {
    raiseDoubleRange(status, kLowTimeOutOfRange, low, _minimumTime, _maximumTime, __LINE__);
    return false;
  }
  // The exact side is rounded; the other takes the rest of the period.
  if (_idleHigh != 0) {
    ticks[1] = roundTicks(low * rate);
    ticks[0] = period - ticks[1];
  } else {
    // At 24 MHz with 256 ticks, a high time of 5 us becomes 120 ticks and the low side gets 136,
    // whatever low time was requested. A tick maximum below the period, as readExternal demands,
    // keeps the remainder at 1 or more.
    ticks[0] = roundTicks(high * rate);
    ticks[1] = period - ticks[0];
  }
  return true;
}

// Takes ticks as they are, without rounding or a rate. Unlike convertTimes it does not adjust a
// side: a pair that misses the period is refused.
bool tC8051OutputCounterPulseTrainUpdateScaler::checkTicks(const unsigned char* in, std::uint32_t period,
                                                           std::uint32_t (&ticks)[2],
                                                           nWenda100::tStatus2& status) const {
  const auto high = readAt<std::uint32_t>(in);
  const auto low = readAt<std::uint32_t>(in + sizeof(std::uint32_t));
  if (high < _minimumTicks || high > _maximumTicks) {
    raiseTicksRange(status, kHighTicksOutOfRange, high, _minimumTicks, _maximumTicks, __LINE__);
    return false;
  }
  if (low < _minimumTicks || low > _maximumTicks) {
    raiseTicksRange(status, kLowTicksOutOfRange, low, _minimumTicks, _maximumTicks, __LINE__);
    return false;
  }
  // Widened to 64 bits so that large counts cannot wrap onto the period: in 32 bits, 4294967295 +
  // 257 would give 256.
  if (static_cast<std::uint64_t>(high) + low != period) {
    raiseTicksConflict(status, _idleHigh != 0, high, low, period, __LINE__);
    return false;
  }
  ticks[0] = high;
  ticks[1] = low;
  return true;
}

void tC8051OutputCounterPulseTrainUpdateScaler::scale(const void* in, std::ptrdiff_t inStride, void* out,
                                                      std::ptrdiff_t outStride, std::size_t count, std::uint32_t format,
                                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  const std::size_t width = getScaledDataWidth(format);
  // The format is checked before the count, so an unknown format fails even for an empty call,
  // while an empty call with a known format succeeds with null pointers.
  if (width == 0) {
    raise(status, nHolvar100::kInvalidArgument, __LINE__);
    return;
  }
  if (count == 0) return;
  if (in == nullptr || out == nullptr) {
    raise(status, nHolvar100::kNullPointer, __LINE__);
    return;
  }
  // Overlapping records would read a half-written update or overwrite a
  // converted one.
  if (inStride < static_cast<std::ptrdiff_t>(width) ||
      outStride < static_cast<std::ptrdiff_t>(kPulseUpdateRawRecordWidth)) {
    raise(status, nHolvar100::kInvalidArgument, __LINE__);
    return;
  }
  const std::uint32_t period = periodTicks(_periodMode);
  double rate = _rate;
  // Tick updates need no rate, so they never query the resolver. A period of 0 is replaced by 1
  // here because prepareTimebase divides by it; the unsupported mode is reported just below.
  if (format != kPulseUpdateHighAndLowTicks) rate = prepareTimebase(period == 0 ? 1 : period, status);
  if (period == 0) {
    raise(status, nHolvar100::kOperationNotSupported, __LINE__);
    return;
  }
  // Catches a failed rate query. If the mode was unsupported as well, raise has kept the query's
  // error.
  if (status.isFatal()) return;
  const auto* from = static_cast<const unsigned char*>(in);
  auto* to = static_cast<unsigned char*>(out);
  switch (format) {
    case kPulseUpdateDutyCycleAndFrequency:
      return convertAll(from, inStride, to, outStride, count, [&](const unsigned char* r, std::uint32_t(&t)[2]) {
        return convertDutyCycle(r, period, rate, t, status);
      });
    case kPulseUpdateHighAndLowTime:
      return convertAll(from, inStride, to, outStride, count, [&](const unsigned char* r, std::uint32_t(&t)[2]) {
        return convertTimes(r, period, rate, t, status);
      });
    // Only the tick format can arrive here, since the width check has already turned away unknown
    // formats.
    default:
      return convertAll(from, inStride, to, outStride, count,
                        [&](const unsigned char* r, std::uint32_t(&t)[2]) { return checkTicks(r, period, t, status); });
  }
}

std::uint32_t tC8051OutputCounterPulseTrainUpdateScaler::markStreamDataMask(std::uint32_t channel,
                                                                            nFluv100::tStreamDataMaskBytes& mask,
                                                                            nWenda100::tStatus2& status) {
  // For another channel the mask is left as it was; for this scaler's own channel every byte is
  // set.
  if (status.isFatal() || channel != this->channel()) return 0;
  mask.fill(255);
  return 1;
}

// The order of the fields is the stream format and must match readExternal. The rate and the
// derived limits are not written, since they are worked out again after loading.
void tC8051OutputCounterPulseTrainUpdateScaler::writeExternal(nTrell100::iObjectWriter& writer,
                                                              std::int32_t& status) const {
  if (status < 0) return;
  writeRuntime(writer, status);
  writer.writeU32(_periodMode, status);
  writer.writeU32(_idleHigh, status);
  writer.writeU32(_minimumTicks, status);
  writer.writeU32(_maximumTicks, status);
}

void tC8051OutputCounterPulseTrainUpdateScaler::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  if (status < 0) return;
  std::uint64_t runtime = 0;
  std::uint32_t resolverID = 0;
  readRuntimeFields(reader, runtime, resolverID, status);
  const std::uint32_t mode = reader.readU32(status);
  const std::uint32_t idleHigh = reader.readU32(status);
  const std::uint32_t minimum = reader.readU32(status);
  const std::uint32_t maximum = reader.readU32(status);
  // Everything is read into locals first, so a failed read or a refused value leaves the scaler as
  // it was.
  if (status < 0) return;
  // A maximum of a whole period would leave the other side of a time
  // update no tick, or wrap it.
  const std::uint32_t period = periodTicks(mode);
  // In mode 74 the period is 256, so limits of 1 and 255 pass, while a minimum of 0 or a maximum
  // of 256 is refused.
  if (period == 0 || minimum < 1 || minimum > maximum || maximum >= period) {
    nHolvar100::storeStatus(status, nHolvar100::kInvalidArgument);
    return;
  }
  adoptRuntime(runtime, resolverID);
  _periodMode = mode;
  _idleHigh = idleHigh;
  _minimumTicks = minimum;
  _maximumTicks = maximum;
  // The stored rate belonged to the previous runtime and resolver, so the next update that needs a
  // rate has to query it again.
  _timebaseKnown = 0;
}

nFluv100::iScaler* tC8051OutputCounterPulseTrainUpdateDataSpecification::createScaler(
    nWenda100::tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  auto* scaler =
      nHolvar100::createByName<tC8051OutputCounterPulseTrainUpdateScaler>(kScalerClassName, status.statusWord());
  if (scaler == nullptr) {
    // Takes effect only if creation has not already left a fatal status, so a more specific error
    // is kept.
    raise(status, nHolvar100::kWrongObjectClass, __LINE__);
    return nullptr;
  }
  // The values are handed over as they stand. The specification's tick limits are 0 until its own
  // setTickLimits is called, so that must happen before a scaler is created.
  scaler->setTickLimits(_minimumTicks, _maximumTicks);
  scaler->setRuntime(_runtime, _resolverPrimitiveID, status);
  scaler->setIdleHigh(_idleHigh);
  scaler->setPeriodMode(_periodMode);
  return scaler;
}

// The runtime pointer is shared with the source, not duplicated. A new field has to be added here
// by hand, whereas the defaulted copy constructor picks it up by itself.
tC8051OutputCounterPulseTrainUpdateDataSpecification& tC8051OutputCounterPulseTrainUpdateDataSpecification::operator=(
    const tC8051OutputCounterPulseTrainUpdateDataSpecification& other) noexcept {
  if (this == &other) return *this;
  _runtime = other._runtime;
  _resolverPrimitiveID = other._resolverPrimitiveID;
  _periodMode = other._periodMode;
  _idleHigh = other._idleHigh;
  _minimumTicks = other._minimumTicks;
  _maximumTicks = other._maximumTicks;
  _counterPrimitiveID = other._counterPrimitiveID;
  _secondSelector = other._secondSelector;
  _dataCode = other._dataCode;
  return *this;
}

void tC8051OutputCounterPulseTrainUpdateDataSpecification::setRuntime(nArbo200::iTaskFacade* runtime,
                                                                      std::uint32_t resolverPrimitiveID,
                                                                      nWenda100::tStatus2& status) {
  // As in the setters below, a status that is already fatal leaves the specification unchanged, so
  // a chain of calls can be checked once at its end.
  if (status.isFatal()) return;
  _runtime = runtime;
  _resolverPrimitiveID = resolverPrimitiveID;
}

void tC8051OutputCounterPulseTrainUpdateDataSpecification::setCounterPrimitiveID(std::uint32_t id,
                                                                                 nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _counterPrimitiveID = id;
}

void tC8051OutputCounterPulseTrainUpdateDataSpecification::setSecondSelector(std::uint32_t selector,
                                                                             nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _secondSelector = selector;
}

void tC8051OutputCounterPulseTrainUpdateDataSpecification::setDataCode(std::uint32_t code,
                                                                       nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _dataCode = code;
}

}  // namespace nHoldex100
