// The scaler factory's wrapping scalers.
#include "nFluv100/scalerFactory.h"

#include <memory>
#include <new>

#include "arbo200Status.h"

namespace nFluv100 {

namespace {

class tQuarterBridgeCompletionScaler final : public iScaler {
 public:
  tQuarterBridgeCompletionScaler(double resistance, iScaler* wrapped) : _resistance(resistance), _wrapped(wrapped) {}
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override {
    _wrapped->scale(out, count, status);
    if (status.isFatal()) return;
    for (std::size_t i = 0; i < count; ++i) out[i] = out[i] < 0.0 ? 0.5 : _resistance / (_resistance + out[i]) - 0.5;
  }

 private:
  double _resistance;
  std::unique_ptr<iScaler> _wrapped;
};

}  // namespace

iScaler* tScalerFactory::createSoftwareQuarterBridgeCompletionScaler(double completionResistance, iScaler* wrapped,
                                                                     nWenda100::tStatus2& status) {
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
  owned.release();
  return scaler;
}

}  // namespace nFluv100
