#include "runtime/counter/c8051TimebaseResolverSupervisor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "nPavo100/delegatingControlParameterBlock.h"
#include "runtime/core/status.h"
#include "runtime/core/typeConversion.h"
#include "runtime/counter/generated/c8051Controls.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tC8051TimebaseResolverSupervisor, "nHolvar100::tC8051TimebaseResolverSupervisor");

namespace {

using nPavo100::tDelegatingControlParameterBlock;
using nPavo100::tFixedSizeControlParameterBlock;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051TimebaseResolverSupervisor";
constexpr std::uint32_t kUnitsTicks = 1;
constexpr std::uint32_t kUnitsSeconds = 2;
constexpr std::uint32_t kUnitsHertz = 3;

void raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line);
}

bool isPulse(const tC8051TimebaseResolverParameters& r) noexcept {
  return r.applicationKind == 7 || r.applicationKind == 8;
}

// A block of the control layouts; its status word is merged into status.
struct tOwnedBlock {
  std::int32_t code = 0;
  tFixedSizeControlParameterBlock block;
  tOwnedBlock(std::size_t size, tStatus2& status, std::uint32_t line) : block(size, code) {
    if (code < 0) raise(status, code, line);
  }
};

}  // namespace

void tC8051TimebaseResolverSupervisor::initialize(const nPavo100::iPrimitiveSettings* settings, void*,
                                                  tStatus2& status) {
  applySettings(settings, status);
}

void tC8051TimebaseResolverSupervisor::applySettings(const nPavo100::iPrimitiveSettings* settings, tStatus2& status) {
  if (status.isFatal()) return;
  const auto* record = nTrell100::cast<tC8051TimebaseResolverSettings>(settings);
  if (record == nullptr) {
    raise(status, kWrongObjectClass, __LINE__);
    return;
  }
  if (record != &_settings) {
    _settings.parameters = record->parameters;
    std::int32_t idStatus = 0;
    _settings.setRuntimePrimitiveID(record->getRuntimePrimitiveID(idStatus), idStatus);
  }
  _device = findDeviceDescription(_settings.parameters.productNumber, status);
  if (status.isFatal()) return;
  if (_device == nullptr) {
    raise(status, kDeviceRecordMissing, __LINE__);
    return;
  }
  // Every rate below is a fraction of this one: without it nothing can be
  // derived, so it is refused here rather than read through a null.
  const double master = _device->timebase != nullptr ? _device->timebase->masterFrequency : 0.0;
  if (!(std::isfinite(master) && master > 0.0)) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  _masterRate = master;
  _masterPeriod = 1.0 / master;
}

void tC8051TimebaseResolverSupervisor::attach(nPavo100::iPrimitiveRuntime* runtime, tStatus2& status) {
  if (status.isFatal()) return;
  if (runtime == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  _target = runtime->getControlTarget(static_cast<std::uint32_t>(_settings.parameters.targetPrimitiveID), status);
}

void tC8051TimebaseResolverSupervisor::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  if (_target == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  _resolved = 0;
}

void tC8051TimebaseResolverSupervisor::commit(tStatus2& status) {
  if (status.isFatal()) return;
  _resolved = 0;
  if (_target == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  if (_device == nullptr) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  const tC8051TimebaseResolverParameters& r = _settings.parameters;
  checkResolverRequest(r, status);
  tCandidateList candidates;
  if (r.resolverMode == 0) {
    buildAICandidates(r, *_device, _masterRate, candidates, status);
  } else if (isPulse(r)) {
    buildPulseCandidates(r, _masterRate, candidates, status);
  } else {
    buildMeasurementCandidates(r, _masterRate, candidates, status);
  }
  if (status.isFatal()) return;
  if (candidates.empty()) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const tTimebaseCandidate& a, const tTimebaseCandidate& b) { return a.score < b.score; });
  tTimebaseCandidate reply;
  exchange(candidates, reply, status);
  tC8051DerivedValues derived = _derived;
  derive(reply, derived, status);
  if (status.isFatal()) return;
  // Only a setting whose consequences were all programmed counts as resolved.
  _reply = reply;
  _derived = derived;
  _resolved = 1;
}

void tC8051TimebaseResolverSupervisor::exchange(const tCandidateList& ranked, tTimebaseCandidate& reply,
                                                tStatus2& status) {
  if (status.isFatal()) return;
  if (ranked.size() > UINT32_MAX) {
    raise(status, kCountTooLargeFor32Bits, __LINE__);
    return;
  }
  tOwnedBlock in(4 + 3 * ranked.size(), status, __LINE__);
  tOwnedBlock out(3, status, __LINE__);
  if (status.isFatal()) return;
  tDelegatingControlParameterBlock writer(in.block);
  std::int32_t writeStatus = 0;
  writer.writeU32(static_cast<std::uint32_t>(ranked.size()), writeStatus);
  for (const tTimebaseCandidate& candidate : ranked) {
    writer.writeU8(static_cast<std::uint8_t>(candidate.select & 0xFF), writeStatus);
    writer.writeU8(candidate.prescaler, writeStatus);
    writer.writeU8(static_cast<std::uint8_t>(candidate.masterTimebaseDivisor & 0xFF), writeStatus);
  }
  if (writeStatus != 0) {
    raise(status, writeStatus < 0 ? writeStatus : kInvalidArgument, __LINE__);
    return;
  }
  tStatus2 controlStatus;
  _target->control(kC8051ResolveTimebase, in.block, &out.block, controlStatus);
  mergeStatus(status, controlStatus);
  if (status.isFatal()) return;
  // The reply is device input: only a clean one that names a setting we
  // offered is taken, else the derivations below would divide by zero or
  // program ticks for a timebase nobody checked.
  tDelegatingControlParameterBlock reader(static_cast<const tFixedSizeControlParameterBlock&>(out.block));
  std::int32_t readStatus = 0;
  reply.select = reader.readU8(readStatus);
  reply.prescaler = reader.readU8(readStatus);
  reply.masterTimebaseDivisor = reader.readU8(readStatus);
  if (readStatus != 0 || controlStatus.isWarning()) {
    if (readStatus < 0) raise(status, readStatus, __LINE__);
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  const bool offered = std::any_of(ranked.begin(), ranked.end(),
                                   [&](const tTimebaseCandidate& sent) { return sameSetting(sent, reply); });
  if (!offered) raise(status, kInvalidArgument, __LINE__);
}

void tC8051TimebaseResolverSupervisor::derive(const tTimebaseCandidate& reply, tC8051DerivedValues& derived,
                                              tStatus2& status) {
  if (status.isFatal()) return;
  const tC8051TimebaseResolverParameters& r = _settings.parameters;
  const double rate = _masterRate / effectiveDivision(reply);
  if (r.resolverMode == 0) {
    writeIntervals(rate, derived, status);
    return;
  }
  if (r.resolverMode != 1) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  if (isPulse(r)) {
    if (r.units != kUnitsTicks) writePulseTicks(rate, derived, status);
    return;
  }
  if (r.applicationKind < 1 || r.applicationKind > 5) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  switch (r.units) {
    case kUnitsTicks:
      derived.inputMinimum = 1.0;
      derived.inputMaximum = 4294967295.0;
      break;
    case kUnitsSeconds:
      derived.inputMinimum = 1.0 / rate;
      derived.inputMaximum = 4294967295.0 / rate;
      break;
    case kUnitsHertz:
      derived.inputMinimum = rate / 4294967295.0;
      derived.inputMaximum = rate;
      break;
    default:
      raise(status, kInvalidArgument, __LINE__);
  }
}

void tC8051TimebaseResolverSupervisor::writePulseTicks(double rate, tC8051DerivedValues& derived, tStatus2& status) {
  const tC8051TimebaseResolverParameters& r = _settings.parameters;
  if (r.units == kUnitsHertz) {
    derived.outputFrequency = rate * 1.52587890625e-05;
    return;
  }
  if (r.units != kUnitsSeconds) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  std::uint32_t high = 0;
  std::uint32_t low = 0;
  if (r.lowTimeIsExact != 0) {
    low = nTirra100::roundToU32(r.lowTime * rate, status);
    high = 65536u - low;
  } else {
    high = nTirra100::roundToU32(r.highTime * rate, status);
    low = 65536u - high;
  }
  if (status.isFatal()) return;
  derived.outputHighTime = high / rate;
  derived.outputLowTime = low / rate;
  tOwnedBlock in(8, status, __LINE__);
  if (status.isFatal()) return;
  tDelegatingControlParameterBlock writer(in.block);
  writer.writeU32(low, in.code);
  writer.writeU32(high, in.code);
  if (in.code < 0) {
    raise(status, in.code, __LINE__);
    return;
  }
  _target->control(kC8051WritePulseTicks, in.block, nullptr, status);
}

void tC8051TimebaseResolverSupervisor::writeIntervals(double rate, tC8051DerivedValues& derived, tStatus2& status) {
  const tAIPlanLimits limits = aiPlanLimits(*_device, _masterRate, status);
  if (status.isFatal()) return;
  tAIIntervalPlan plan;
  const bool feasible = planIntervals(rate, _settings.parameters.maximum, _settings.parameters.channelCount, limits,
                                      _masterPeriod, plan, status);
  if (status.isFatal()) return;
  if (!feasible || plan.units == 0) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  const std::uint64_t entries = plan.intervals.size();
  const std::uint64_t bytes = 4 + 4 * (entries + plan.repeats.size());
  if (entries > UINT32_MAX || bytes > UINT32_MAX) {
    raise(status, kCountTooLargeFor32Bits, __LINE__);
    return;
  }
  tOwnedBlock in(static_cast<std::size_t>(bytes), status, __LINE__);
  if (status.isFatal()) return;
  tDelegatingControlParameterBlock writer(in.block);
  writer.writeU32(static_cast<std::uint32_t>(entries), in.code);
  for (std::size_t i = 0; i < entries; ++i) {
    writer.writeU32(plan.intervals[i], in.code);
    writer.writeU32(plan.repeats[i], in.code);
  }
  if (in.code < 0) {
    raise(status, in.code, __LINE__);
    return;
  }
  _target->control(kC8051WriteAIIntervals, in.block, nullptr, status);
  if (status.isFatal()) return;
  derived.aiConvertRate = rate / (2.0 * plan.convertUnits);
  derived.aiSampleRate = 1.0 / (2.0 * static_cast<double>(plan.units) / rate);
}

void tC8051TimebaseResolverSupervisor::control(std::uint32_t code, const tFixedSizeControlParameterBlock*,
                                               tFixedSizeControlParameterBlock* out, tStatus2& status) {
  if (status.isFatal()) return;
  if (_resolved == 0 || code < kC8051FirstQuery || code > kC8051LastQuery) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  if (out == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  const double rate = _masterRate / effectiveDivision(_reply);
  const bool prescaled = _reply.select == kC8051Prescaled;
  const std::uint32_t prescaler = prescaled ? (_reply.prescaler == 0 ? 256u : _reply.prescaler) : 1u;
  const std::uint32_t divisor = prescaled ? _reply.masterTimebaseDivisor : _reply.select;
  const double stored[] = {_derived.outputFrequency, _derived.outputHighTime, _derived.outputLowTime,
                           _derived.inputMinimum,    _derived.inputMaximum,   _derived.aiSampleRate,
                           _derived.aiConvertRate};
  tDelegatingControlParameterBlock writer(*out);
  std::int32_t writeStatus = 0;
  switch (code) {
    case kC8051QueryTimebaseRate:
    case kC8051QueryInputTimebaseRate:
    case kC8051QueryOutputTimebaseRate:
      writer.writeF64(rate, writeStatus);
      break;
    case kC8051QueryInputPrescaler:
    case kC8051QueryOutputPrescaler:
      writer.writeU32(prescaler, writeStatus);
      break;
    case kC8051QueryInputDivisor:
    case kC8051QueryOutputDivisor:
      writer.writeU32(divisor, writeStatus);
      break;
    default:
      writer.writeF64(stored[code - kC8051QueryOutputFrequency], writeStatus);
  }
  if (writeStatus < 0) raise(status, writeStatus, __LINE__);
}

}  // namespace nHolvar100
