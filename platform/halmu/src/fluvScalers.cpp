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
    // A straight line, the common calibration, in a loop the compiler can
    // vectorise; the same arithmetic as Horner's (c1 * x + c0).
    if (_c.size() == 2) {
      const double c0 = _c[0];
      const double c1 = _c[1];
      for (std::size_t i = 0; i < count; ++i) out[i] = c1 * out[i] + c0;
      return;
    }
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

class tReciprocalScaler final : public iScaler {
 public:
  using iScaler::scale;
  explicit tReciprocalScaler(tScalerPtr input) : _input(std::move(input)) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    _input->scale(out, count, status);
    if (status.isFatal()) return;
    for (std::size_t i = 0; i < count; ++i) out[i] = 1.0 / out[i];
  }

 private:
  tScalerPtr _input;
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

tScalerPtr makeReciprocalScaler(tScalerPtr input, nWenda100::tStatus2& status) {
  return make<tReciprocalScaler>(status, std::move(input));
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

}  // namespace nFluv100
