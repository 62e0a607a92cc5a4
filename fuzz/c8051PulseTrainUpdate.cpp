// Feeds arbitrary pulse-train updates to the update scaler: the first byte picks the format (8, 9, 10 or
// another), the idle side, the period mode (202, 74 or another) and whether the scaler is built from its
// data specification or read from the bytes as a stream; then come the rate the resolver answers, the tick
// limits, the two strides and the records, each read from a buffer of exactly their size. Whatever
// arrives: a stride below the record width, another format or period mode converts nothing; converted
// records come first and the ones after a failure stay untouched; ticks are copied only when they fill the
// period, times give the period exactly with the exact side within the limits, and duty cycles give two
// roundings within one tick of the period. A stream is taken only with a period mode of 202 or 74 and
// 1 <= minimum <= maximum < period.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "experts/counter/c8051PulseTrainUpdate.h"
#include "fuzzInput.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/objectStream.h"

namespace {

using nFuzz::check;
using nFuzz::tBytes;

using nHoldex100::tC8051OutputCounterPulseTrainUpdateDataSpecification;
using nHoldex100::tC8051OutputCounterPulseTrainUpdateScaler;

constexpr std::uint8_t kUntouched = 0xA5;
constexpr std::size_t kMaximumRecords = 64;

std::uint32_t periodOf(std::uint32_t mode) { return mode == 202 ? 65536u : mode == 74 ? 256u : 0u; }

template <class T>
T at(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

bool knownCode(std::int32_t code) {
  switch (code) {
    case -200684:
    case -200685:
    case -200686:
    case -200687:
    case -200688:
    case -200689:
    case -200077:
    case -50150:
    case -50256:
    case -50004:
      return true;
    default:
      return false;
  }
}

void scaleAndCheck(tC8051OutputCounterPulseTrainUpdateScaler& scaler, std::uint32_t format, std::ptrdiff_t inStride,
                   std::ptrdiff_t outStride, tBytes& rest) {
  const bool supported = format == 8 || format == 9 || format == 10;
  const std::size_t width = format == 10 ? 8 : 16;
  std::size_t count = rest.size < width ? 0
                      : inStride > 0    ? (rest.size - width) / static_cast<std::size_t>(inStride) + 1
                                        : 1;
  if (count > kMaximumRecords) count = kMaximumRecords;
  if (count == 0) return;
  const std::size_t inSize = (count - 1) * static_cast<std::size_t>(inStride > 0 ? inStride : 0) + width;
  // Exactly sized, so any read past the last record is caught.
  std::vector<std::uint8_t> in(rest.data, rest.data + inSize);
  const std::size_t outWidth = outStride > 8 ? static_cast<std::size_t>(outStride) : 8;
  std::vector<std::uint8_t> out(count * outWidth, kUntouched);

  nWenda100::tStatus2 status;
  scaler.scale(in.data(), inStride, out.data(), outStride, count, format, status);
  const std::int32_t code = status.getCode();
  check(code == 0 || knownCode(code));
  const std::uint32_t period = periodOf(scaler.periodMode());
  const bool refusedWhole = !supported || inStride < static_cast<std::ptrdiff_t>(width) || outStride < 8 || period == 0;
  if (refusedWhole) check(code < 0);

  bool failed = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* o = out.data() + i * outWidth;
    bool untouched = true;
    for (std::size_t b = 0; b < 8; ++b) untouched = untouched && o[b] == kUntouched;
    // Bytes between records are never written.
    for (std::size_t b = 8; b < outWidth; ++b) check(o[b] == kUntouched);
    if (code < 0 && untouched) failed = true;
    if (failed || refusedWhole) {
      check(untouched);
      continue;
    }
    const std::uint8_t* record = in.data() + i * static_cast<std::size_t>(inStride);
    const auto high = at<std::uint32_t>(o);
    const auto low = at<std::uint32_t>(o + 4);
    if (format == 10) {
      check(high == at<std::uint32_t>(record) && low == at<std::uint32_t>(record + 4));
      check(static_cast<std::uint64_t>(high) + low == period);
      check(high >= scaler.minimumTicks() && high <= scaler.maximumTicks());
      check(low >= scaler.minimumTicks() && low <= scaler.maximumTicks());
    } else if (format == 9) {
      check(static_cast<std::uint64_t>(high) + low == period);
      const std::uint32_t exact = scaler.idleHigh() != 0 ? low : high;
      check(exact >= scaler.minimumTicks() && exact <= scaler.maximumTicks());
    } else {
      const std::uint64_t sum = static_cast<std::uint64_t>(high) + low;
      check(high <= period && low <= period && sum + 1 >= period && sum <= period + 1);
    }
  }
  // A failure leaves its own record and every later one untouched.
  if (code < 0 && !refusedWhole) check(failed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tBytes bytes{data, size};
  const auto flags = bytes.take<std::uint8_t>();
  const std::uint32_t formats[] = {8, 9, 10, 2};
  const std::uint32_t format = formats[flags & 3];
  const std::uint32_t idleHigh = (flags >> 2) & 1;
  const std::uint32_t modes[] = {202, 74, 7, 202};
  const std::uint32_t mode = modes[(flags >> 3) & 3];
  const bool fromStream = ((flags >> 5) & 1) != 0;
  const auto rate = bytes.take<double>();
  const auto minimum = bytes.take<std::uint32_t>();
  const auto maximum = bytes.take<std::uint32_t>();
  const std::ptrdiff_t width = format == 10 ? 8 : 16;
  const std::ptrdiff_t inStride = width + bytes.take<std::int8_t>() % 17;
  const std::ptrdiff_t outStride = 8 + bytes.take<std::int8_t>() % 9;

  halmuControl::tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  const std::uint32_t resolver = facade.allocatePrimitiveID(status);
  std::vector<std::uint8_t> reply(8);
  std::memcpy(reply.data(), &rate, sizeof rate);
  facade.scriptReply({resolver, 0xC8053}, reply);

  std::int32_t stream = 0;
  auto* scaler = nHolvar100::createByName<tC8051OutputCounterPulseTrainUpdateScaler>(
      "nHoldex100::tC8051OutputCounterPulseTrainUpdateScaler", stream);
  check(scaler != nullptr);
  const std::uint32_t period = periodOf(mode);
  const bool safe = period != 0 && minimum >= 1 && minimum <= maximum && maximum < period;
  if (fromStream) {
    // The limits as a stream record, under the facade's handle.
    nTrell100::tMemoryObjectWriter writer;
    tC8051OutputCounterPulseTrainUpdateDataSpecification specification;
    specification.setRuntime(&facade, resolver, status);
    specification.setPeriodMode(202);
    specification.setTickLimits(1, 65535);
    nFluv100::iScaler* made = specification.createScaler(status);
    check(made != nullptr);
    auto* original = nTrell100::cast<tC8051OutputCounterPulseTrainUpdateScaler>(made->getScalerObject());
    original->setPeriodMode(mode);
    original->setIdleHigh(idleHigh);
    original->setTickLimits(minimum, maximum);
    original->writeExternal(writer, stream);
    std::int32_t deleted = 0;
    original->getClass()->deleteInstance(original, deleted);
    nTrell100::tMemoryObjectReader reader(writer.bytes());
    scaler->readExternal(reader, stream);
    check((stream == 0) == safe);
    if (stream == 0) check(scaler->periodMode() == mode && scaler->maximumTicks() == maximum);
    // The rest of the input, read as a stream, is taken only when it is safe.
    std::int32_t raw = 0;
    nTrell100::tMemoryObjectReader rawReader(bytes.data, bytes.size);
    scaler->readExternal(rawReader, raw);
    if (raw == 0) {
      const std::uint32_t p = periodOf(scaler->periodMode());
      check(p != 0 && scaler->minimumTicks() >= 1 && scaler->minimumTicks() <= scaler->maximumTicks() &&
            scaler->maximumTicks() < p);
    }
  } else if (safe || period == 0) {
    // What the pulse generation expert can hand over: safe limits, or a
    // period mode the scaler refuses.
    scaler->setRuntime(&facade, resolver, status);
    scaler->setPeriodMode(mode);
    scaler->setIdleHigh(idleHigh);
    scaler->setTickLimits(safe ? minimum : 1, safe ? maximum : 65535);
  }
  scaleAndCheck(*scaler, format, inStride, outStride, bytes);
  std::int32_t deleted = 0;
  scaler->getClass()->deleteInstance(scaler, deleted);
  return 0;
}
