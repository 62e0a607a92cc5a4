// The AI device expert's compile: the timing expert and the digitizer in
// their fixed order around the buffer and transfer decision.
#include "experts/ai/aiDeviceExpert.h"

#include "runtime/core/status.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

constexpr char kSource[] = "tAIDeviceExpert";

}  // namespace

void tAIDeviceExpert::compile(tStatus2& status) {
  if (status.isFatal()) return;
  // Both sub-experts are used below without another test, so a missing one ends the compile here,
  // before any value of the last compile is reset.
  if (_digitizer == nullptr || _timingExpert == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  // 1.
  if (_deviceRecord->family != nullptr && _deviceRecord->family->familyCode == nHolvar100::kFamilyNetworkCarrier) {
    // The transfer configuration reads the primitive ID of this builder's manager for family 9, so
    // the builder compiles before the transfer is decided.
    _networkSettingsBuilder.compile(status);
    if (status.isFatal()) return;
  }
  tAICompileValues& v = _compileValues;
  v = tAICompileValues{};
  // 2.
  const std::uint64_t channels = _digitizer->channelCount();
  // The count travels on in 32 bits; without this test 0x100000000 channels would be narrowed to
  // 0.
  if (channels > 0xFFFFFFFFull) {
    nHolvar100::raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
    return;
  }
  v.channelCount = static_cast<std::uint32_t>(channels);
  // 3. to 6.
  _timingExpert->verifyTiming(v.rate, v.maxRate, v.timingType, v.acquisitionType, v.channelCount, status);
  if (status.isNotFatal()) {
    _digitizer->buildScanList(v.scan, v.references, v.rate, v.timingType, status);
    v.scanEntries = v.scan.channelCount;
  }
  // State 1, the untouched default, is passed to computeClocks as buffered like state 2, because
  // only verifyBufferAndTransfer settles it to 0 or 2.
  v.bufferState = bufferSizeState(status);
  _timingExpert->computeClocks(v.scan.filterSetting, v.bufferState != 0 ? 1u : 0u, v.scanEntries, v.scan.scanningMode,
                               v.scan.scanPeriod, v.scan.trackHoldTimeA, v.scan.trackHoldTimeB, v.scan.reserved,
                               v.scan.scanListStep, v.scan.adcTimingModeIndex, v.convertDelay, v.convertRate,
                               v.timingType, v.rate, v.maxRate, v.continuous, v.reserved, v.hwTimedSinglePoint,
                               v.preTriggerSamples, v.samplesPerChannel, v.referenceTriggerCode, v.signalParameter,
                               v.signalKind, v.value8980, status);
  v.hwTimed = _timingExpert->isTimingTypeSupported(v.timingType) != 0 ? 1u : 0u;
  // 7. to 9.
  if (status.isNotFatal()) verifyBufferAndTransfer(v, status);
  _timingExpert->commitTimingSettings(v.value6284, v.immediateDMAFlag, status);
  if (status.isNotFatal()) {
    // The transfer decision has already written field1 of this same record, so the one commit
    // below carries both fields and must stay after verifyBufferAndTransfer.
    _subsystemSettings.getSettings().field2 = _timingExpert->isTriggeredSampleClockMode(status);
    _subsystemSettings.commit(status);
  }
  // 10. to 12.
  f64k step;
  // Without a convert rate the step is left unset. With one it is the period in seconds: 250000
  // per second gives 0.000004.
  if (v.convertRate.isSet()) {
    tStatus2 unused;
    step = f64k(1.0 / v.convertRate.getValue(unused));
  }
  _digitizer->assignTrackHoldTimes(v.convertDelay, step, status);
  if (_accessorySequence != nullptr) _accessorySequence->clear(status);
  if (status.isFatal()) return;
  const nHolvar100::tAISampleFormatBlock* format = _deviceRecord->ai->sampleFormat;
  const std::uint32_t bytesPerSample = format != nullptr ? format->bytesPerSample : 0;
  // Without entries or a sample width there is no per-channel share to give.
  if (bytesPerSample == 0 || v.scanEntries == 0) return;
  // Both divisions drop the remainder: 8192 bytes at 2 bytes per sample are 4096 samples, which
  // gives 1024 per channel for 4 entries and 1365 for 3.
  const std::uint64_t perChannel = (_fifoSizeBytes / bytesPerSample) / v.scanEntries;
  if (onboardBufferSize.coerced() != perChannel) onboardBufferSize.setCoercedValue(perChannel, status);
}

}  // namespace nHoldex100
