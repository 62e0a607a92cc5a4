#pragma once
// The counter scalers that need the timebase settled at run time: the resolver-querying scaler base, the
// input expression and scaler that turn ticks into seconds, and the position encoder expression.

#include <cstdint>

#include "nArbo200/iTaskFacade.h"
#include "nCaddo200/inputExpression.h"
#include "nFluv100/scaler.h"
#include "nFluv100/scalerFactory.h"
#include "nTrell100/interfaces.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

// Asks the timebase resolver for the rate in effect. The runtime travels as
// its 64-bit handle and is looked up at each query, so a scaler rebuilt on
// the runtime side finds the task it belongs to (or none).
class tC8051TimebaseResolverQueryingScaler : public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(tC8051TimebaseResolverQueryingScaler, nTrell100::tObject);
  ~tC8051TimebaseResolverQueryingScaler() override { _runtime = 0; }

  void setRuntime(nArbo200::iTaskFacade* runtime, std::uint32_t primitiveID, nWenda100::tStatus2& status);
  // kInvalidArgument and 0.0 without a runtime or for a rate that is not
  // finite and positive; 0.0 with the control's error.
  double queryTimebaseRate(nWenda100::tStatus2& status);

 protected:
  tC8051TimebaseResolverQueryingScaler() noexcept = default;
  void writeRuntime(nTrell100::iObjectWriter& writer, std::int32_t& status) const;
  void readRuntime(nTrell100::iObjectReader& reader, std::int32_t& status);
  // The two fields read without being taken, for a reader that checks more
  // before it takes anything.
  static void readRuntimeFields(nTrell100::iObjectReader& reader, std::uint64_t& runtime, std::uint32_t& primitiveID,
                                std::int32_t& status);
  void adoptRuntime(std::uint64_t runtime, std::uint32_t primitiveID) noexcept {
    _runtime = runtime;
    _primitiveID = primitiveID;
  }

 private:
  std::uint64_t _runtime = 0;
  std::uint32_t _primitiveID = 0;
};

// Scaled ticks times the resolved timebase period: seconds of a timebase
// measurement.
class tC8051InputTimebasePeriodMultiplyingScaler final : public nFluv100::tAnalogScaler,
                                                         public tC8051TimebaseResolverQueryingScaler,
                                                         public virtual nTrell100::iExternalizable,
                                                         public virtual nFluv100::iStreamDataMask {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  static const nTrell100::tClassID& classID() noexcept;
  const nTrell100::tClass* getClass() const noexcept override;
  void* ___KeshDynamicCast(const nTrell100::tClassID& id) noexcept override;
  using nTrell100::tObject::___KeshDynamicCast;

  tC8051InputTimebasePeriodMultiplyingScaler() noexcept = default;
  ~tC8051InputTimebasePeriodMultiplyingScaler() override;

  std::uint32_t getFormat(nWenda100::tStatus2& status) const override;
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override;
  void scale(const void* in, std::ptrdiff_t inStride, void* out, std::ptrdiff_t outStride, std::size_t count,
             std::uint32_t format, nWenda100::tStatus2& status) override;
  void setInnerScaler(nFluv100::iScaler* inner, nWenda100::tStatus2& status) override;
  nFluv100::iScaler* getInnerScaler() const noexcept override { return _inner; }
  nTrell100::tObject* getScalerObject() noexcept override { return this; }
  std::uint32_t getStreamDataMask(nWenda100::tStatus2& status) override;
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const override;
  void readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) override;

 private:
  // The period, asked once per scaler; false (status set) until it is known.
  bool knowTimebase(nWenda100::tStatus2& status);
  void dropInner() noexcept;

  std::uint32_t _timebaseKnown = 0;
  double _period = 0.0;
  nFluv100::iScaler* _inner = nullptr;
};

class tC8051InputTimebasePeriodMultiplyingScaleExpression final : public nCaddo200::iInputExpression {
 public:
  explicit tC8051InputTimebasePeriodMultiplyingScaleExpression(
      const nCaddo200::iInputExpression* input = nullptr) noexcept
      : _input(input) {}
  void setInput(const nCaddo200::iInputExpression* input) noexcept { _input = input; }
  // A new period scaler over the wrapped expression's scaler.
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;
  void prepare(nArbo200::iTaskFacade* runtime, std::uint32_t primitiveID, nWenda100::tStatus2& status);
  std::uint32_t reserved() const noexcept { return 0; }

 private:
  const nCaddo200::iInputExpression* _input;
  nArbo200::iTaskFacade* _runtime = nullptr;
  std::uint32_t _primitiveID = 0;
};

class tC8051PositionEncoderScaleExpression final : public nCaddo200::iInputExpression {
 public:
  tC8051PositionEncoderScaleExpression(double factor, const nCaddo200::iInputExpression* input) noexcept
      : _factor(factor), _input(input) {}
  void setScaleFactor(double factor) noexcept { _factor = factor; }
  void setInput(const nCaddo200::iInputExpression* input) noexcept { _input = input; }
  double scaleFactor() const noexcept { return _factor; }
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;
  std::uint32_t reserved() const noexcept { return 0; }

 private:
  double _factor;
  const nCaddo200::iInputExpression* _input;
};

}  // namespace nHoldex100
