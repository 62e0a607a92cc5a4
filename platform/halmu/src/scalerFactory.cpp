// The scaler factory's wrapping scalers.
#include "nFluv100/scalerFactory.h"

#include <cstring>
#include <memory>
#include <new>

#include "arbo200Status.h"

namespace nFluv100 {

namespace {

class tQuarterBridgeCompletionScaler final : public iScaler {
 public:
  using iScaler::scale;
  // Takes ownership of wrapped, which is deleted together with this scaler.
  tQuarterBridgeCompletionScaler(double resistance, iScaler* wrapped) : _resistance(resistance), _wrapped(wrapped) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    _wrapped->scale(out, count, status);
    if (status.isFatal()) return;
    // Turns a resistance into the ratio of a half-bridge divider, centred on zero. With
    // _resistance 350, a reading of 350 gives 350/700 - 0.5 = 0 and a reading of 0 gives 0.5.
    // Negative readings are pinned to that same 0.5, which also keeps the divisor from reaching
    // zero for a positive _resistance.
    for (std::size_t i = 0; i < count; ++i) out[i] = out[i] < 0.0 ? 0.5 : _resistance / (_resistance + out[i]) - 0.5;
  }

 private:
  double _resistance;
  std::unique_ptr<iScaler> _wrapped;
};

class tPositionEncoderScaler final : public tAnalogScaler {
 public:
  tPositionEncoderScaler(double factor, iScaler* inner) noexcept : _factor(factor), _inner(inner) {}
  // The inner scaler is given back through release(), not delete, so it must not be put in a
  // unique_ptr with the default deleter.
  ~tPositionEncoderScaler() override {
    if (_inner != nullptr) _inner->release();
  }
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    _inner->scale(out, count, status);
    if (status.isFatal()) return;
    for (std::size_t i = 0; i < count; ++i) out[i] *= _factor;
  }
  void scale(const void* in, std::ptrdiff_t inStride, void* out, std::ptrdiff_t outStride, std::size_t count,
             std::uint32_t format, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    _inner->scale(in, inStride, out, outStride, count, format, status);
    // The factor is applied to 64-bit floating point output; in other formats the samples stay as
    // the inner scaler wrote them.
    if (status.isFatal() || format != kFormatF64) return;
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < count; ++i) {
      // The index is made signed before the multiplication so that a negative outStride steps
      // backwards. The memcpy calls below are needed because a byte stride need not leave the
      // samples aligned for double.
      std::uint8_t* at = bytes + static_cast<std::ptrdiff_t>(i) * outStride;
      double value = 0.0;
      std::memcpy(&value, at, sizeof value);
      value *= _factor;
      std::memcpy(at, &value, sizeof value);
    }
  }
  std::uint32_t getFormat(nWenda100::tStatus2& status) const override { return _inner->getFormat(status); }
  iScaler* getInnerScaler() const noexcept override { return _inner; }

 private:
  double _factor;
  iScaler* _inner;
};

}  // namespace

iScaler* tScalerFactory::createSoftwareQuarterBridgeCompletionScaler(double completionResistance, iScaler* wrapped,
                                                                     nWenda100::tStatus2& status) {
  // Ownership is taken before the status check, so wrapped is deleted on the failure paths as
  // well, including a status that was already fatal on entry.
  std::unique_ptr<iScaler> owned(wrapped);
  if (status.isFatal()) return nullptr;
  if (owned == nullptr) {
    nArbo200::nDetail::raise(status, -50004, "halmu", "tScalerFactory", 30);
    return nullptr;
  }
  auto* scaler = new (std::nothrow) tQuarterBridgeCompletionScaler(completionResistance, owned.get());
  if (scaler == nullptr) {
    nArbo200::nDetail::raise(status, -50352, "halmu", "tScalerFactory", 35);
    return nullptr;
  }
  // Let go only after the new scaler exists. If the allocation fails, its constructor has not run
  // and owned still deletes wrapped.
  owned.release();
  return scaler;
}

// Consumes inner whatever the outcome: on failure it is released here, so the caller must not
// touch it again. A null inner raises -50004 unless status already carries a fatal error, which is
// then kept.
iScaler* tScalerFactory::createPositionEncoderScaler(double factor, iScaler* inner, nWenda100::tStatus2& status) {
  if (status.isFatal() || inner == nullptr) {
    if (status.isNotFatal()) nArbo200::nDetail::raise(status, -50004, "halmu", "tScalerFactory", __LINE__);
    if (inner != nullptr) inner->release();
    return nullptr;
  }
  auto* scaler = new (std::nothrow) tPositionEncoderScaler(factor, inner);
  if (scaler == nullptr) {
    nArbo200::nDetail::raise(status, -50352, "halmu", "tScalerFactory", __LINE__);
    inner->release();
  }
  return scaler;
}

}  // namespace nFluv100
