// Feeds arbitrary resolver records and firmware replies to the C8051 timebase
// resolver supervisor: the first byte picks the product, the next three are
// the reply, the rest fills the record's fields in stream order. The record
// travels as a stream into a fresh record; the supervisor commits and answers
// every query. Whatever arrives, a commit succeeds only on a reply that was
// offered, pulse ticks lie in 1..65535 and add to 65536, interval entries lie
// in [n, 256] x [1, 65536], and every rate answered is finite and positive.
// The same bytes, read as a stream, go to the period scaler's readExternal:
// it either takes a scaler as its inner one or keeps none.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "experts/counter/c8051TimebaseScalers.h"
#include "fuzzInput.h"
#include "gantuControl/c8051Firmware.h"
#include "nTrell100/objectStream.h"
#include "runtime/counter/c8051TimebaseResolverSupervisor.h"

namespace {

using nFuzz::check;
using nFuzz::tBytes;

constexpr std::uint32_t kTarget = 9;

std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 4; i-- > 0;) v = v << 8 | b[at + i];
  return v;
}

void readScaler(const std::uint8_t* data, std::size_t size) {
  std::int32_t status = 0;
  auto* scaler = nHolvar100::createByName<nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler>(
      "nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler", status);
  check(scaler != nullptr);
  const std::vector<std::uint8_t> bytes(data, data + size);
  nTrell100::tMemoryObjectReader reader(bytes);
  scaler->readExternal(reader, status);
  check(status < 0 || scaler->getInnerScaler() != nullptr);
  std::int32_t deleted = 0;
  scaler->getClass()->deleteInstance(scaler, deleted);
}

// The record's fields in stream order, from the fuzzer's bytes.
void writeRecord(std::uint8_t pick, tBytes& in, nTrell100::tMemoryObjectWriter& writer, std::int32_t& stream) {
  static const std::uint32_t kProducts[] = {0x72CC, 0x72F3, 0x72CC, 0x72F3};
  writer.writeI32(static_cast<std::int32_t>(kTarget), stream);
  const std::uint32_t raw = in.take<std::uint32_t>();
  writer.writeU32((pick & 4) != 0 ? raw : kProducts[pick & 3], stream);
  // Small fields stay small often enough to reach past the checks.
  for (int i = 0; i < 6; ++i) {
    const std::uint32_t v = in.take<std::uint32_t>();
    writer.writeU32((pick & 8) != 0 ? v : v % 13, stream);
  }
  for (int i = 0; i < 4; ++i) writer.writeF64(in.take<double>(), stream);
  writer.writeU32(in.take<std::uint8_t>() & 1, stream);
  writer.writeF64(in.take<double>(), stream);
  for (int i = 0; i < 4; ++i)
    writer.writeU32((pick & 16) != 0 ? in.take<std::uint32_t>() : in.take<std::uint8_t>(), stream);
  writer.writeU32(1, stream);
}

// Pulse ticks and interval entries the supervisor sent lie in their ranges.
void checkControls(const gantuControl::tC8051Firmware& firmware, double rate) {
  for (const auto& c : firmware.log()) {
    if (c.code == 0xC8052) {
      check(c.input.size() == 8);
      const std::uint32_t low = u32At(c.input, 0);
      const std::uint32_t high = u32At(c.input, 4);
      check(low >= 1 && low <= 65535 && high >= 1 && high <= 65535 && low + high == 65536);
    }
    if (c.code == 0xC8065) {
      check(c.input.size() >= 4);
      const std::uint32_t m = u32At(c.input, 0);
      check(c.input.size() == 4 + 8 * static_cast<std::size_t>(m) && m >= 1);
      const double n = std::ceil(rate / (2.0 * 48000.0));
      for (std::uint32_t i = 0; i < m; ++i) {
        const std::uint32_t interval = u32At(c.input, 4 + 8 * i);
        const std::uint32_t repeat = u32At(c.input, 8 + 8 * i);
        check(interval >= n && interval <= 256 && repeat >= 1 && repeat <= 65536);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readScaler(data, size);
  if (size < 4) return 0;
  const std::uint8_t pick = data[0];
  tBytes in{data + 4, size - 4};

  std::int32_t stream = 0;
  nTrell100::tMemoryObjectWriter writer;
  writeRecord(pick, in, writer, stream);
  nHolvar100::tC8051TimebaseResolverSettings record;
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  record.readExternal(reader, stream);
  if (stream < 0) return 0;

  gantuControl::tC8051Firmware firmware;
  if ((pick & 32) != 0)
    firmware.replyWithBytes({data[1], data[2], data[3]});
  else
    firmware.replyWithSent(data[1]);
  gantuControl::tFirmwareRuntime runtime(firmware, kTarget);
  nHolvar100::tC8051TimebaseResolverSupervisor supervisor;
  nWenda100::tStatus2 status;
  supervisor.initialize(&record, nullptr, status);
  supervisor.attach(&runtime, status);
  supervisor.commit(status);

  const std::vector<gantuControl::tTimebaseTriple> list = firmware.lastList();
  check(firmware.framingErrors() == 0);
  double rates[0xC8061 - 0xC8053] = {};
  bool resolved = status.isNotFatal();
  for (std::uint32_t code = 0xC8053; code <= 0xC8060; ++code) {
    nWenda100::tStatus2 query;
    std::int32_t blockStatus = 0;
    nPavo100::tFixedSizeControlParameterBlock out(8, blockStatus);
    supervisor.control(code, nullptr, &out, query);
    check(query.isFatal() != resolved);
    rates[code - 0xC8053] = out.readF64(0, blockStatus);
  }
  if (!resolved) return 0;

  // The setting in effect was offered.
  check(!list.empty() && firmware.count(0xC8051) == 1);
  const double rate = rates[0];
  check(std::isfinite(rate) && rate > 0.0);
  bool offered = false;
  for (const auto& t : list) {
    const std::uint32_t division = t[0] != 255 ? t[0] : t[2] * (t[1] == 0 ? 256u : t[1]);
    offered = offered || (division != 0 && 24e6 / division == rate);
  }
  check(offered);
  const nHolvar100::tC8051TimebaseResolverParameters& r = record.parameters;
  checkControls(firmware, rate);
  if (r.resolverMode == 0) {
    check(firmware.count(0xC8065) == 1);
    for (double v : {rates[0xC805F - 0xC8053], rates[0xC8060 - 0xC8053]}) check(std::isfinite(v) && v > 0.0);
  }
  return 0;
}
