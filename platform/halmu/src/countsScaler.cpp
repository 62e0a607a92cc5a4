#include "halmuControl/countsScaler.h"

#include <cstring>
#include <new>

#include "nTrell100/class.h"

namespace halmuControl {

namespace {
tCountsScalerLog gLog;
std::int32_t gFailCode = 0;
std::size_t gFailCount = 0;

nTrell100::tObject* create(std::int32_t& status) {
  if (status < 0) return nullptr;
  auto* scaler = new (std::nothrow) tCountsScaler();
  if (scaler == nullptr) status = -50352;
  return scaler;
}
void destroy(nTrell100::tObject* object, std::int32_t&) {
  if (auto* scaler = nTrell100::cast<tCountsScaler>(object)) scaler->release();
}
}  // namespace

const nTrell100::tClassID& tCountsScaler::classID() noexcept {
  static const nTrell100::tClassID id{kCountsScalerClassName};
  return id;
}
static const nTrell100::tClassImplementation gCountsScalerClass{kCountsScalerClassName, tCountsScaler::classID(),
                                                                &create, &destroy};

const nTrell100::tClass* tCountsScaler::getClass() const noexcept {
  return nTrell100::tClass::forName(kCountsScalerClassName);
}

tCountsScalerLog& countsScalerLog() noexcept { return gLog; }
void resetCountsScalerLog() noexcept {
  const std::size_t live = gLog.live;
  gLog = {};
  gLog.live = live;
  gFailCode = 0;
  gFailCount = 0;
}
void failCountsScaler(std::int32_t code, std::size_t n) noexcept {
  gFailCode = code;
  gFailCount = n;
}

tCountsScaler::tCountsScaler(std::uint32_t mask) noexcept : _mask(mask) { ++gLog.live; }
tCountsScaler::~tCountsScaler() { --gLog.live; }

void tCountsScaler::scale(double* out, std::size_t count, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  for (std::size_t i = 0; i < count; ++i) out[i] = 1.0;
}

void tCountsScaler::scale(const void* in, std::ptrdiff_t inStride, void* out, std::ptrdiff_t outStride,
                          std::size_t count, std::uint32_t format, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  ++gLog.scaleCalls;
  gLog.lastFormat = format;
  gLog.lastInStride = inStride;
  gLog.lastOutStride = outStride;
  gLog.lastCount = count;
  if (gFailCount != 0) {
    --gFailCount;
    status.setCode(gFailCode);
    return;
  }
  if (inStride == static_cast<std::ptrdiff_t>(sizeof(std::uint32_t)) &&
      outStride == static_cast<std::ptrdiff_t>(sizeof(double))) {
    const auto* counts = static_cast<const std::uint32_t*>(in);
    auto* values = static_cast<double*>(out);
    for (std::size_t i = 0; i < count; ++i) values[i] = counts[i];
    return;
  }
  const auto* from = static_cast<const std::uint8_t*>(in);
  auto* to = static_cast<std::uint8_t*>(out);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t counts = 0;
    std::memcpy(&counts, from + static_cast<std::ptrdiff_t>(i) * inStride, sizeof counts);
    const double value = counts;
    std::memcpy(to + static_cast<std::ptrdiff_t>(i) * outStride, &value, sizeof value);
  }
}

std::uint32_t tCountsScaler::getStreamDataMask(nWenda100::tStatus2& status) { return status.isFatal() ? 0 : _mask; }

void tCountsScaler::writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const {
  writer.writeU32(_mask, status);
}
void tCountsScaler::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  const std::uint32_t mask = reader.readU32(status);
  if (status >= 0) _mask = mask;
}

}  // namespace halmuControl
