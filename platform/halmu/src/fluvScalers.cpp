#include "fluvScalers.h"

#include <cstring>
#include <new>
#include <utility>

#include "arbo200Status.h"

namespace nFluv100::nDetail {

namespace {

void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  nArbo200::nDetail::raise(status, code, "halmu", "tScaler", line);
}

template <class T>
void widen(const void* codes, double* out, std::size_t count) {
  const auto* in = static_cast<const T*>(codes);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<double>(in[i]);
}

class tRawScaler final : public iScaler {
 public:
  using iScaler::scale;
  tRawScaler(const tRawBlock& block, std::uint32_t formatCode) : _block(block), _formatCode(formatCode) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    if (count > _block.count) return raise(status, -50150, 40);
    switch (_formatCode) {
      case kFormatU16:
        return widen<std::uint16_t>(_block.codes, out, count);
      case kFormatI16:
        return widen<std::int16_t>(_block.codes, out, count);
      case kFormatU32:
        return widen<std::uint32_t>(_block.codes, out, count);
      default:
        return widen<std::int32_t>(_block.codes, out, count);
    }
  }

 private:
  tRawBlock _block;
  std::uint32_t _formatCode;
};

double horner(const std::vector<double>& c, double x) noexcept {
  double y = 0.0;
  for (std::size_t k = c.size(); k-- > 0;) y = y * x + c[k];
  return y;
}

class tPolynomialScaler final : public iScaler {
 public:
  using iScaler::scale;
  tPolynomialScaler(tScalerPtr input, std::vector<double> c) : _input(std::move(input)), _c(std::move(c)) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    _input->scale(out, count, status);
    if (status.isFatal()) return;
    for (std::size_t i = 0; i < count; ++i) out[i] = horner(_c, out[i]);
  }

 private:
  tScalerPtr _input;
  std::vector<double> _c;
};

class tPiecewiseScaler final : public iScaler {
 public:
  using iScaler::scale;
  tPiecewiseScaler(tScalerPtr input, std::vector<std::vector<double>> segments, std::vector<double> breakpoints)
      : _input(std::move(input)), _segments(std::move(segments)), _breakpoints(std::move(breakpoints)) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    _input->scale(out, count, status);
    if (status.isFatal() || _segments.empty()) return;
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t s = 0;
      while (s + 1 < _breakpoints.size() && out[i] >= _breakpoints[s + 1]) ++s;
      out[i] = horner(_segments[s], out[i]);
    }
  }

 private:
  tScalerPtr _input;
  std::vector<std::vector<double>> _segments;
  std::vector<double> _breakpoints;
};

class tLinearScaler final : public iScaler {
 public:
  using iScaler::scale;
  tLinearScaler(tScalerPtr input, double slope, double offset)
      : _input(std::move(input)), _slope(slope), _offset(offset) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    _input->scale(out, count, status);
    if (status.isFatal()) return;
    for (std::size_t i = 0; i < count; ++i) out[i] = _slope * out[i] + _offset;
  }

 private:
  tScalerPtr _input;
  double _slope;
  double _offset;
};

class tSubtractScaler final : public iScaler {
 public:
  using iScaler::scale;
  tSubtractScaler(tScalerPtr minuend, tScalerPtr subtrahend)
      : _minuend(std::move(minuend)), _subtrahend(std::move(subtrahend)) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    if (_scratch.size() < count) _scratch.resize(count);  // kept, so a running chain allocates once
    _subtrahend->scale(_scratch.data(), count, status);
    _minuend->scale(out, count, status);
    if (status.isFatal()) return;
    for (std::size_t i = 0; i < count; ++i) out[i] -= _scratch[i];
  }

 private:
  tScalerPtr _minuend;
  tScalerPtr _subtrahend;
  std::vector<double> _scratch;
};

template <class T, class... A>
tScalerPtr make(nWenda100::tStatus2& status, A&&... args) {
  if (status.isFatal()) return nullptr;
  tScalerPtr scaler(new (std::nothrow) T(std::forward<A>(args)...));
  if (scaler == nullptr) raise(status, -50352, 150);
  return scaler;
}

}  // namespace

tScalerPtr makeRawScaler(const tRawBlock& block, std::uint32_t formatCode, nWenda100::tStatus2& status) {
  if (status.isNotFatal() && (formatCode < kFormatU16 || formatCode > kFormatI32)) raise(status, -50150, 160);
  return make<tRawScaler>(status, block, formatCode);
}

tScalerPtr makePolynomialScaler(tScalerPtr input, std::vector<double> coefficients, nWenda100::tStatus2& status) {
  return make<tPolynomialScaler>(status, std::move(input), std::move(coefficients));
}

tScalerPtr makePiecewiseScaler(tScalerPtr input, std::vector<std::vector<double>> segments,
                               std::vector<double> breakpoints, nWenda100::tStatus2& status) {
  return make<tPiecewiseScaler>(status, std::move(input), std::move(segments), std::move(breakpoints));
}

tScalerPtr makeLinearScaler(tScalerPtr input, double slope, double offset, nWenda100::tStatus2& status) {
  return make<tLinearScaler>(status, std::move(input), slope, offset);
}

tScalerPtr makeSubtractScaler(tScalerPtr minuend, tScalerPtr subtrahend, nWenda100::tStatus2& status) {
  return make<tSubtractScaler>(status, std::move(minuend), std::move(subtrahend));
}

}  // namespace nFluv100::nDetail

namespace nFluv100 {

void iScaler::scale(const void*, std::ptrdiff_t, void*, std::ptrdiff_t, std::size_t, std::uint32_t,
                    nWenda100::tStatus2& status) {
  if (status.isNotFatal()) nDetail::raise(status, -50150, __LINE__);
}

void iScaler::setInnerScaler(iScaler*, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) nDetail::raise(status, -50150, __LINE__);
}

namespace {

class tPositionEncoderScaler final : public tAnalogScaler {
 public:
  tPositionEncoderScaler(double factor, iScaler* inner) noexcept : _factor(factor), _inner(inner) {}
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
    if (status.isFatal() || format != kFormatF64) return;
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < count; ++i) {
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

iScaler* tScalerFactory::createPositionEncoderScaler(double factor, iScaler* inner, nWenda100::tStatus2& status) {
  if (status.isFatal() || inner == nullptr) {
    if (status.isNotFatal()) nDetail::raise(status, -50004, __LINE__);
    if (inner != nullptr) inner->release();
    return nullptr;
  }
  auto* scaler = new (std::nothrow) tPositionEncoderScaler(factor, inner);
  if (scaler == nullptr) {
    nDetail::raise(status, -50352, __LINE__);
    inner->release();
  }
  return scaler;
}

}  // namespace nFluv100
