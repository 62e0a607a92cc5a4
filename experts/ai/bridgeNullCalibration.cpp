/*
 * Measures the initial bridge voltage of a task's channels and corrects it for quarter bridges.
 * performBridgeNull starts the run: it has the raw samples taken on temporary copies of the task,
 * stores each channel's mean in attribute 6125 and then reads that value back to compute the
 * quarter-bridge correction. The samples come from one joint task where possible and otherwise
 * from one task per channel. Temporary tasks belong to acquireRawSamples, which destroys each
 * after use, while the caller's task only receives the resulting attribute values.
 */
#include "experts/ai/bridgeNullCalibration.h"

#include "nArbo200/tAttribute.h"
#include "nFluv100/inputScalingStrategy.h"
#include "nVento100/channelManager.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tSoftwareQuarterBridgeCompletionBridgeNullCalibration,
                            "nHoldex100::tSoftwareQuarterBridgeCompletionBridgeNullCalibration");

namespace {

using nArbo200::iAttribute;
using nArbo200::tAttributeID;
using nHolvar100::raiseStatus;
using nHolvar100::storeStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tSoftwareQuarterBridgeCompletionBridgeNullCalibration";

constexpr tAttributeID kBridgeConfiguration = 135;
constexpr tAttributeID kCompletionResistance = 6124;
constexpr tAttributeID kInitialBridgeVoltage = 6125;
constexpr tAttributeID kExcitationSource = 6132;
constexpr tAttributeID kExcitationValue = 6133;
constexpr tAttributeID kActualExcitationValue = 6275;
constexpr tAttributeID kADCTimingMode = 10745;
constexpr tAttributeID kSampleTimingType = 4935;
constexpr tAttributeID kSampleClockRate = 4932;
constexpr tAttributeID kAcquisitionType = 4864;
constexpr tAttributeID kSamplesPerChannel = 4880;
constexpr tAttributeID kScalingCoefficients = 6448;
constexpr tAttributeID kRangeLow = 6166;
constexpr tAttributeID kScaleByExcitation = 10681;

constexpr std::int32_t kQuarterBridge = 10270;
constexpr std::int32_t kInternalExcitation = 10200;
constexpr std::int32_t kSampleClockTiming = 10388;
constexpr std::int32_t kFiniteSamples = 10178;
constexpr std::int32_t kMultiplyByExcitation = 14663;
constexpr std::int32_t kZeroExcitation = -201182;
// Not fatal, so acquireRawSamples has to look for this code explicitly.
constexpr std::int32_t kSeveralChannelsWarning = 200011;

// Rate and samples per channel of each ADC timing mode.
struct tMeasurement {
  // Matched against attribute 10745 of the first channel.
  std::int32_t mode;
  double rate;
  std::uint32_t count;
};
// Each row spans about one unit of time at its rate: 50 / 50 = 1, and 2 / 1.95 is about 1.03. The
// count is also the divisor of the mean, so it must not be 0.
constexpr tMeasurement kMeasurements[] = {
    {10195, 1.95, 2},
    {14712, 50.0, 50},
    {14713, 7.0, 7},
    {14714, 8.0, 8},
};

// A list of one name; an allocation failure sets the code word only when
// line is 0.
bool oneName(tVector<tString>& list, const tString& name, std::uint32_t line, tStatus2& status) {
  // Callers reuse one vector for all their channels, so the previous name has to go first.
  list.clear();
  // Two failures are possible: the vector cannot grow, or it grows but the string copy inside
  // could not allocate. list[0] is read only after the push succeeded.
  if (list.push_back(name) && !list[0].allocationFailed()) return true;
  if (line == 0)
    storeStatus(status, nHolvar100::kOutOfMemory);
  else
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, line);
  return false;
}

void destroyTask(nKalta100::tTask* task) {
  if (task == nullptr) return;
  // A separate status lets the task be destroyed while the caller's status is fatal, and keeps an
  // error from the destruction out of it.
  tStatus2 own;
  nKalta100::MAPIDestroyTask(task, nullptr, own);
}

// On return the manager is null only together with a fatal status; createTemporaryTask relies on
// this and dereferences both managers after a single status check.
nVento100::iChannelManager* channelManagerOf(nKalta100::tTask& task, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  nTrell100::tObject* object = task.queryInterface(nVento100::iChannelManager::classID(), status);
  if (status.isFatal()) return nullptr;
  auto* manager = nTrell100::cast<nVento100::iChannelManager>(object);
  // A task without a channel manager cannot be copied or read by channel.
  if (manager == nullptr) storeStatus(status, nHolvar100::kWrongObjectClass);
  return manager;
}

// Grows as the samples vector of the channel-by-channel run does.
bool appendSamples(tChannelSamples& samples, tVector<double>&& entry) {
  if (samples.size() == samples.capacity()) {
    const std::size_t size = samples.size();
    // Doubles the capacity but adds at least one: a full vector of 0 grows to 1, 1 to 2, 2 to 4, 4
    // to 8.
    if (!samples.reserve(size + (size > 1 ? size : 1))) return false;
  }
  return samples.push_back(std::move(entry));
}

// Sets the length to exactly count and keeps existing elements. Capacity is reserved before
// anything is appended, so the one reserve result reports the allocation failure.
bool resizeWithZeros(tVector<double>& values, std::size_t count) {
  while (values.size() > count) values.pop_back();
  if (!values.reserve(count)) return false;
  while (values.size() < count) values.push_back(0.0);
  return true;
}

}  // namespace

namespace {

// The sign test stays out of the loop over the codes.
template <bool kSigned>
void evaluateCodes(const double* coefficients, std::size_t terms, const std::uint32_t* codes, std::uint32_t count,
                   double* out) noexcept {
  for (std::uint32_t j = 0; j < count; ++j) {
    // The same 32 bits read differently: code 0xFFFFFFFF is -1 when signed and 4294967295 when
    // unsigned.
    const double x = kSigned ? static_cast<double>(static_cast<std::int32_t>(codes[j])) : static_cast<double>(codes[j]);
    double value = coefficients[0];
    double power = x;
    // Sums the polynomial with a running power of x, lowest order first. Coefficients 1, 2, 3 and
    // code 4 give 1 + 8 + 48 = 57. coefficients[0] is read unconditionally, so terms must be at
    // least 1.
    for (std::size_t k = 1; k < terms; ++k) {
      value += coefficients[k] * power;
      power *= x;
    }
    out[j] = value;
  }
}

}  // namespace

void evaluateRawCodes(const tVector<double>& coefficients, bool signedCodes, const std::uint32_t* codes,
                      std::uint32_t count, double* out) noexcept {
  // Leaves out untouched. scaleRawSamples raises an error for empty coefficients before it gets
  // here.
  if (coefficients.empty()) return;
  if (signedCodes)
    evaluateCodes<true>(coefficients.data(), coefficients.size(), codes, count, out);
  else
    evaluateCodes<false>(coefficients.data(), coefficients.size(), codes, count, out);
}

// Returns the first attribute the manager finds for the given channels. Null can also come with a
// status that is not fatal, when nothing matches, so callers need to test the pointer as well.
iAttribute* tSoftwareQuarterBridgeCompletionBridgeNullCalibration::findTaskChannelAttribute(
    nKalta100::tTask& task, const tVector<tString>& channels, tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  nVento100::iChannelManager* manager = channelManagerOf(task, status);
  if (manager == nullptr) return nullptr;
  tVector<iAttribute*> attributes;
  manager->getChannelAttributes(channels, id, attributes, status);
  // The vector records a failed allocation itself, so it is turned into an error before emptiness
  // is taken to mean that no attribute exists.
  if (attributes.allocationFailed()) storeStatus(status, nHolvar100::kOutOfMemory);
  if (status.isFatal() || attributes.empty()) return nullptr;
  return attributes[0];
}

namespace {

// The current value of a channel attribute of kind T; a missing attribute
// or another kind is -89000 (code word only).
template <class T>
T readChannelValue(tSoftwareQuarterBridgeCompletionBridgeNullCalibration& self, nKalta100::tTask& task,
                   const tVector<tString>& channel, tAttributeID id, tStatus2& status,
                   std::uint32_t* valueState = nullptr) {
  if (status.isFatal()) return T{};
  auto* attribute = nTrell100::cast<nArbo200::tAttribute<T>>(self.findTaskChannelAttribute(task, channel, id, status));
  // Checked before the null test, so that an error from the lookup is kept and not replaced by the
  // class error.
  if (status.isFatal()) return T{};
  if (attribute == nullptr) {
    storeStatus(status, nHolvar100::kWrongObjectClass);
    return T{};
  }
  const T value = attribute->getCoercedValue(status);
  // Read after the value and only on request. On the early returns above, the caller's initial
  // state remains.
  if (valueState != nullptr) *valueState = attribute->valueState();
  return value;
}

}  // namespace

void tSoftwareQuarterBridgeCompletionBridgeNullCalibration::performBridgeNull(nKalta100::tTask& task,
                                                                              const tVector<tString>& channelNames,
                                                                              tStatus2& status) {
  if (status.isFatal()) return;
  // Must come first: it stores the measured mean in attribute 6125, which the loop reads back as
  // its input. If it fails, the loop ends on its first check.
  measureInitialBridgeVoltages(task, channelNames, status);
  tVector<tString> channel;
  for (const tString& name : channelNames) {
    if (status.isFatal() || !oneName(channel, name, 0, status)) return;
    // Other channels keep the plain mean. A failed read yields 0, which also continues here, and
    // the next pass then returns on the fatal status.
    if (readChannelValue<std::int32_t>(*this, task, channel, kBridgeConfiguration, status) != kQuarterBridge) continue;
    const double v = readChannelValue<double>(*this, task, channel, kInitialBridgeVoltage, status);
    double e = readChannelValue<double>(*this, task, channel, kExcitationValue, status);
    if (readChannelValue<std::int32_t>(*this, task, channel, kExcitationSource, status) == kInternalExcitation) {
      // Starts as default so that the configured excitation stays in use unless the actual value
      // is known to have been set.
      std::uint32_t state = nArbo200::kValueStateDefault;
      const double actual = readChannelValue<double>(*this, task, channel, kActualExcitationValue, status, &state);
      if (state != nArbo200::kValueStateDefault) e = actual;
    }
    const double r = readChannelValue<double>(*this, task, channel, kCompletionResistance, status);
    // One check covers the reads above, since each returns zero at once when the status is already
    // fatal.
    if (status.isFatal()) return;
    // Keeps the division below from running with a zero excitation. Channels handled earlier in
    // the loop keep their corrected values.
    if (e == 0.0) {
      raiseStatus(status, kZeroExcitation, kSource, 157);
      return;
    }
    const double x = v / e;
    const double y = x < 0.0 ? 0.5 : r / (r + x) - 0.5;
    // The voltage was divided by e above, so the ratio is multiplied by e again before it is
    // stored.
    nKalta100::setChannelAttribute(task, channel, kInitialBridgeVoltage, y * e, status);
  }
}

void tSoftwareQuarterBridgeCompletionBridgeNullCalibration::measureInitialBridgeVoltages(
    nKalta100::tTask& task, const tVector<tString>& channelNames, tStatus2& status) {
  if (status.isFatal()) return;
  if (channelNames.empty()) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, 193);
    return;
  }
  tVector<tString> first;
  if (!oneName(first, channelNames[0], 0, status)) return;
  // The first channel's ADC timing mode sets rate and count for the whole list.
  const auto mode = readChannelValue<std::int32_t>(*this, task, first, kADCTimingMode, status);
  const tMeasurement* measurement = nullptr;
  for (const tMeasurement& entry : kMeasurements)
    if (entry.mode == mode) measurement = &entry;
  // A mode without a row has no rate or count, so there is nothing to measure with.
  if (status.isFatal() || measurement == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, 236);
    return;
  }
  tChannelSamples samples;
  acquireRawSamples(task, channelNames, measurement->rate, measurement->count, samples, status);
  tVector<tString> channel;
  if (!channel.reserve(1)) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, 244);
  // Bounded by both lists, because samples can hold fewer entries than there are names, for
  // instance after a failed acquisition.
  for (std::size_t i = 0; i < channelNames.size() && i < samples.size() && status.isNotFatal(); ++i) {
    double sum = 0.0;
    for (double value : samples[i]) sum += value;
    if (!oneName(channel, channelNames[i], 261, status)) return;
    // The mean over the requested count: samples 0.25 and 0.75 with count 2 store 0.5.
    nKalta100::setChannelAttribute(task, channel, kInitialBridgeVoltage, sum / measurement->count, status);
  }
}

void tSoftwareQuarterBridgeCompletionBridgeNullCalibration::acquireRawSamples(nKalta100::tTask& task,
                                                                              const tVector<tString>& channels,
                                                                              double rate, std::uint32_t count,
                                                                              tChannelSamples& samples,
                                                                              tStatus2& status) {
  // A caller's error is never erased by the fallback below.
  if (status.isFatal()) return;
  // The time the samples take plus a margin: 50 samples at rate 50 give 1.5.
  const double timeout = count / rate + 0.5;
  nKalta100::tTask* joint = nullptr;
  // First attempt: all channels in one task, which needs only a single acquisition.
  createTemporaryTask(task, channels, rate, count, &joint, status);
  if (status.isNotFatal() && joint != nullptr) scaleRawSamples(*joint, channels, count, timeout, samples, status);
  // Runs on success and failure alike. createTemporaryTask leaves the pointer null if it fails,
  // and destroyTask accepts null.
  destroyTask(joint);
  // The joint samples are used only without an error and without warning 200011. Either one leads
  // to the channel-by-channel run.
  if (status.isNotFatal() && status.getCode() != kSeveralChannelsWarning) return;

  // The joint run's error or warning and its samples are dropped together; left in place, a fatal
  // status would stop the loop below and old samples would shift the channel order.
  status.clear();
  samples.clear();
  tVector<tString> channel;
  for (const tString& name : channels) {
    if (status.isFatal() || !oneName(channel, name, 442, status)) return;
    nKalta100::tTask* single = nullptr;
    // Created anew for each channel, so no samples carry over from the previous one.
    tChannelSamples singleSamples;
    createTemporaryTask(task, channel, rate, count, &single, status);
    if (status.isNotFatal() && single != nullptr)
      scaleRawSamples(*single, channel, count, timeout, singleSamples, status);
    destroyTask(single);
    // A fatal status ends the loop at the check on the next pass; after the last channel it simply
    // stays for the caller.
    if (status.isFatal() || singleSamples.empty()) continue;
    // Moves the sample buffer into the list, in the order of the channel names, which the caller
    // uses to pair them by index.
    if (!appendSamples(samples, std::move(singleSamples[0]))) storeStatus(status, nHolvar100::kOutOfMemory);
  }
}

void tSoftwareQuarterBridgeCompletionBridgeNullCalibration::createTemporaryTask(nKalta100::tTask& task,
                                                                                const tVector<tString>& channels,
                                                                                double rate, std::uint32_t count,
                                                                                nKalta100::tTask** newTask,
                                                                                tStatus2& status) {
  *newTask = nullptr;
  // The output is nulled before this return, so a caller can pass it to destroyTask whatever
  // happened.
  if (status.isFatal()) return;
  const tString name;
  tString remoteTarget;
  // Reserved before the task is created, so a failure here has nothing to undo.
  if (!remoteTarget.reserve(8)) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, 292);
    return;
  }
  // The accessor is optional: without one the target name keeps its initial empty value and the
  // task is still created.
  if (nTrell100::tObject* object = task.queryInterface(nVento100::iRemoteTargetAccessor::classID(), status);
      object != nullptr) {
    auto* accessor = nTrell100::cast<nVento100::iRemoteTargetAccessor>(object);
    if (accessor == nullptr)
      storeStatus(status, nHolvar100::kWrongObjectClass);
    else
      accessor->getRemoteTarget(remoteTarget, status);
  }
  nKalta100::tTask* created = nullptr;
  nKalta100::MAPICreateTask(&created, name, nKalta100::tConstCache::emptyStrW, nKalta100::tConstCache::emptyStrW,
                            nullptr, remoteTarget, status);
  if (status.isFatal() || created == nullptr) return;

  nVento100::iChannelManager* source = channelManagerOf(task, status);
  nVento100::iChannelManager* target = channelManagerOf(*created, status);
  if (status.isNotFatal()) {
    // All channels are copied with their settings, and the unwanted ones are removed further down.
    source->copyChannelsTo(target, status);
    tVector<tString> withVoltage;
    target->getChannelsWithAttribute(kInitialBridgeVoltage, withVoltage, status);
    if (withVoltage.allocationFailed()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, 339);
    // The copied channels bring their stored initial bridge voltage along. Setting it to 0 in the
    // copy keeps an earlier null out of the new measurement and leaves the original task as it is.
    if (status.isNotFatal() && !withVoltage.empty())
      nKalta100::setChannelAttribute(*created, withVoltage, kInitialBridgeVoltage, 0.0, status);
    const tVector<tString>& taskWide = nKalta100::tConstCache::emptyListW;
    // Replaces the copy's timing with a finite, sample-clocked acquisition of exactly count
    // samples, which is what scaleRawSamples later reads in one call.
    nKalta100::setTimingAttribute(*created, taskWide, kSampleTimingType, kSampleClockTiming, status);
    nKalta100::setTimingAttribute(*created, taskWide, kSampleClockRate, rate, status);
    nKalta100::setTimingAttribute(*created, taskWide, kAcquisitionType, kFiniteSamples, status);
    nKalta100::setTimingAttribute(*created, taskWide, kSamplesPerChannel, std::uint64_t{count}, status);
    // An empty list means no selection and keeps all channels.
    if (!channels.empty()) {
      tVector<tString> present;
      target->getChannelNames(present, status);
      if (present.allocationFailed()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, 367);
      // Iterates over a list of names fetched beforehand, so removing channels does not disturb
      // the loop.
      for (std::size_t i = 0; i < present.size() && status.isNotFatal(); ++i) {
        bool wanted = false;
        for (const tString& channel : channels) wanted = wanted || channel == present[i];
        if (!wanted) target->removeChannel(present[i], status);
      }
    }
  }
  // Ownership passes to the caller only on success; a partly configured task is destroyed here and
  // the output stays null.
  if (status.isFatal()) {
    destroyTask(created);
    return;
  }
  *newTask = created;
}

namespace {

// The channel's excitation when its coefficients are to be multiplied by
// it; false when they stay as they are. Errors stay in the local statuses.
bool excitationFactor(nKalta100::tTask& task, const tVector<tString>& channel, double& factor) {
  // Local, so a channel that lacks these attributes is scaled without a factor instead of failing
  // the measurement.
  tStatus2 local;
  std::int32_t mode = 0;
  nKalta100::getChannelAttribute(task, channel, kScaleByExcitation, mode, local);
  if (local.isFatal() || mode != kMultiplyByExcitation) return false;
  auto* source = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(
      nKalta100::getChannelAttributePtr(task, channel, kExcitationSource, local));
  if (source == nullptr) return false;
  // The value is read first and local tested afterwards, so a failed read cannot select the
  // internal branch.
  if (source->getCoercedValue(local) == kInternalExcitation && local.isNotFatal()) {
    tStatus2 actualStatus;
    auto* actual = nTrell100::cast<nArbo200::tAttribute<double>>(
        nKalta100::getChannelAttributePtr(task, channel, kActualExcitationValue, actualStatus));
    // The actual value counts only once it has left its default; otherwise the configured
    // excitation below is used. When it does count but cannot be read, no factor is applied.
    if (actual != nullptr && actual->hasLeftDefault()) {
      factor = actual->getCoercedValue(actualStatus);
      return actualStatus.isNotFatal();
    }
  }
  auto* value = nTrell100::cast<nArbo200::tAttribute<double>>(
      nKalta100::getChannelAttributePtr(task, channel, kExcitationValue, local));
  if (value == nullptr) return false;
  factor = value->getCoercedValue(local);
  return local.isNotFatal();
}

}  // namespace

void tSoftwareQuarterBridgeCompletionBridgeNullCalibration::scaleRawSamples(nKalta100::tTask& newTask,
                                                                            const tVector<tString>& channels,
                                                                            std::uint32_t count, double timeout,
                                                                            tChannelSamples& samples,
                                                                            tStatus2& status) {
  // With no channels, samples is returned unchanged.
  if (status.isFatal() || channels.empty()) return;
  nKalta100::setReadChannels(newTask, channels, status);
  nKalta100::tReader* reader = newTask.getReader();
  if (reader == nullptr && status.isNotFatal()) raiseStatus(status, nHolvar100::kTaskNotCreated, "tTask", 32);
  if (status.isFatal()) return;

  // The buffer holds one block of count codes per channel, in channel order, not interleaved.
  const std::size_t total = channels.size() * count;
  tVector<std::uint32_t> raw;
  if (!raw.reserve(total)) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, 489);
    return;
  }
  while (raw.size() < total) raw.push_back(0u);
  // The strategy receives raw codes in the buffer, which is why it was filled to full length
  // beforehand. Scaling is done below from the channel's own coefficients.
  nFluv100::tNoninterleavedInputScalingStrategy<std::int32_t> strategy(nFluv100::kScaledDataFormatRawCodes, raw,
                                                                       status);
  nKalta100::setReadTimeout(newTask, timeout, status);
  std::uint64_t read = 0;
  reader->read(1, count, strategy, read, 0, status);
  // read is compared with the count per channel, not with total. A short read is an error, since
  // the remaining entries would still be the zeros from the fill.
  if (status.isNotFatal() && read != count) raiseStatus(status, nHolvar100::kSampleCountShort, kSource, 516);

  tVector<tString> channel;
  if (!channel.reserve(1)) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, 522);
  while (samples.size() > channels.size()) samples.pop_back();
  // Together with the loops around it this gives samples exactly one entry per channel, keeping
  // entries that already exist.
  if (!samples.reserve(channels.size())) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, 528);
  while (samples.size() < channels.size() && status.isNotFatal()) samples.push_back(tVector<double>{});

  for (std::size_t i = 0; i < channels.size() && status.isNotFatal(); ++i) {
    // Sized before the evaluation, which writes count values through a plain pointer.
    if (!resizeWithZeros(samples[i], count)) storeStatus(status, nHolvar100::kOutOfMemory);
    if (status.isNotFatal()) oneName(channel, channels[i], 544, status);
    tVector<double> coefficients;
    double rangeLow = 0.0;
    nKalta100::getChannelAttribute(newTask, channel, kScalingCoefficients, coefficients, status);
    nKalta100::getChannelAttribute(newTask, channel, kRangeLow, rangeLow, status);
    if (status.isNotFatal() && coefficients.empty()) raiseStatus(status, nHolvar100::kSampleCountShort, kSource, 553);
    // Ends the step after any failure above, so coefficients is not empty from here on.
    if (status.isFatal()) return;
    // Multiplying every coefficient scales the whole polynomial: 1 and 2 with factor 5 become 5
    // and 10, and code 3 gives 35 instead of 7.
    if (double factor = 1.0; excitationFactor(newTask, channel, factor))
      for (double& coefficient : coefficients) coefficient *= factor;
    // A negative lower range limit means signed codes. Channel i starts at i * count, so with 50
    // samples channel 2 begins at index 100.
    if (count > 0) evaluateRawCodes(coefficients, rangeLow < 0.0, raw.data() + i * count, count, samples[i].data());
  }
}

}  // namespace nHoldex100
