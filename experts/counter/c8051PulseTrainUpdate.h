#pragma once
// Run-time updates of a counter pulse train: the output data specification the pulse generation expert
// exposes, and the scaler it creates, which checks each update and turns it into high and low ticks.
#include <cstddef>
#include <cstdint>

#include "experts/counter/c8051TimebaseScalers.h"
#include "nArbo200/iTaskFacade.h"
#include "nCaddo200/outputProvider.h"
#include "nFluv100/scaler.h"
#include "nTrell100/interfaces.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

// Scaled data formats of the update stream.
inline constexpr std::uint32_t kPulseUpdateDutyCycleAndFrequency = 8;  // f64 duty cycle, f64 Hz
inline constexpr std::uint32_t kPulseUpdateHighAndLowTime = 9;         // f64 s, f64 s
inline constexpr std::uint32_t kPulseUpdateHighAndLowTicks = 10;       // u32, u32
// Period modes: a period of 65536 or of 256 ticks.
inline constexpr std::uint32_t kPulsePeriodMode65536 = 202;
inline constexpr std::uint32_t kPulsePeriodMode256 = 74;
// One raw record: u32 high ticks, then u32 low ticks.
inline constexpr std::size_t kPulseUpdateRawRecordWidth = 8;

class tC8051OutputCounterPulseTrainUpdateScaler final : public nFluv100::tRawBufferScaler<unsigned char>,
                                                        public nFluv100::tAnalogScaler,
                                                        public tC8051TimebaseResolverQueryingScaler,
                                                        public virtual nTrell100::iExternalizable,
                                                        public virtual nFluv100::iStreamDataMask {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  static const nTrell100::tClassID& classID() noexcept;
  const nTrell100::tClass* getClass() const noexcept override;
  void* ___KeshDynamicCast(const nTrell100::tClassID& id) noexcept override;
  using nTrell100::tObject::___KeshDynamicCast;

  tC8051OutputCounterPulseTrainUpdateScaler() noexcept
      : nFluv100::tRawBufferScaler<unsigned char>(kPulseUpdateRawRecordWidth) {}

  std::size_t getScaledDataWidth(std::uint32_t format) const noexcept override;
  // Updates come as records of the stream, never from a chain: -50150.
  void scale(double* out, std::size_t count, nWenda100::tStatus2& status) override;
  // count update records of format into raw records; a failing record
  // keeps the ones before it and ends the call.
  void scale(const void* in, std::ptrdiff_t inStride, void* out, std::ptrdiff_t outStride, std::size_t count,
             std::uint32_t format, nWenda100::tStatus2& status) override;
  nTrell100::tObject* getScalerObject() noexcept override { return this; }
  std::uint32_t markStreamDataMask(std::uint32_t channel, nFluv100::tStreamDataMaskBytes& mask,
                                   nWenda100::tStatus2& status) override;
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const override;
  // Refuses (-50150, nothing taken) a period mode other than 202 or 74 and
  // ticks outside 1 <= minimum <= maximum < period.
  void readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) override;

  // What the data specification hands over.
  void setPeriodMode(std::uint32_t mode) noexcept { _periodMode = mode; }
  void setIdleHigh(std::uint32_t idleHigh) noexcept { _idleHigh = idleHigh; }
  void setTickLimits(std::uint32_t minimum, std::uint32_t maximum) noexcept {
    _minimumTicks = minimum;
    _maximumTicks = maximum;
  }
  std::uint32_t periodMode() const noexcept { return _periodMode; }
  std::uint32_t idleHigh() const noexcept { return _idleHigh; }
  std::uint32_t minimumTicks() const noexcept { return _minimumTicks; }
  std::uint32_t maximumTicks() const noexcept { return _maximumTicks; }
  bool timebaseKnown() const noexcept { return _timebaseKnown != 0; }
  double timebaseRate() const noexcept { return _rate; }
  double nominalFrequency() const noexcept { return _nominalFrequency; }

 private:
  // The rate of this call and the limits derived from it; the status keeps
  // a failed query.
  double prepareTimebase(std::uint32_t period, nWenda100::tStatus2& status);
  // One record each: true with ticks set, false with the status raised.
  bool convertDutyCycle(const unsigned char* in, std::uint32_t period, double rate, std::uint32_t (&ticks)[2],
                        nWenda100::tStatus2& status) const;
  bool convertTimes(const unsigned char* in, std::uint32_t period, double rate, std::uint32_t (&ticks)[2],
                    nWenda100::tStatus2& status) const;
  bool checkTicks(const unsigned char* in, std::uint32_t period, std::uint32_t (&ticks)[2],
                  nWenda100::tStatus2& status) const;

  std::uint32_t _timebaseKnown = 0;
  double _rate = 0.0;
  std::uint32_t _periodMode = kPulsePeriodMode65536;
  std::uint32_t _idleHigh = 0;
  std::uint32_t _minimumTicks = 1;
  std::uint32_t _maximumTicks = 65536;
  double _maximumFrequency = 0.0;
  double _minimumFrequency = 0.0;
  double _minimumTime = 0.0;
  double _maximumTime = 0.0;
  double _nominalFrequency = 0.0;
};

class tC8051OutputCounterPulseTrainUpdateDataSpecification : public nCaddo200::iOutputExpression {
 public:
  tC8051OutputCounterPulseTrainUpdateDataSpecification() noexcept = default;
  tC8051OutputCounterPulseTrainUpdateDataSpecification(
      const tC8051OutputCounterPulseTrainUpdateDataSpecification&) noexcept = default;

  // A new update scaler holding this specification's period and limits.
  nFluv100::iScaler* createScaler(nWenda100::tStatus2& status) const override;
  virtual tC8051OutputCounterPulseTrainUpdateDataSpecification& operator=(
      const tC8051OutputCounterPulseTrainUpdateDataSpecification& other) noexcept;
  virtual void setRuntime(nArbo200::iTaskFacade* runtime, std::uint32_t resolverPrimitiveID,
                          nWenda100::tStatus2& status);
  virtual std::uint32_t getCounterPrimitiveID() const noexcept { return _counterPrimitiveID; }
  virtual std::uint32_t getSecondSelector() const noexcept { return _secondSelector; }
  virtual std::uint32_t getDataCode() const noexcept { return _dataCode; }
  virtual void setCounterPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status);
  virtual void setSecondSelector(std::uint32_t selector, nWenda100::tStatus2& status);
  virtual void setDataCode(std::uint32_t code, nWenda100::tStatus2& status);
  virtual std::uint32_t reserved() const noexcept { return 0; }

  // The pulse generation expert's settings at compile.
  void setPeriodMode(std::uint32_t mode) noexcept { _periodMode = mode; }
  void setIdleHigh(std::uint32_t idleHigh) noexcept { _idleHigh = idleHigh; }
  void setTickLimits(std::uint32_t minimum, std::uint32_t maximum) noexcept {
    _minimumTicks = minimum;
    _maximumTicks = maximum;
  }
  nArbo200::iTaskFacade* runtime() const noexcept { return _runtime; }
  std::uint32_t resolverPrimitiveID() const noexcept { return _resolverPrimitiveID; }
  std::uint32_t periodMode() const noexcept { return _periodMode; }
  std::uint32_t idleHigh() const noexcept { return _idleHigh; }
  std::uint32_t minimumTicks() const noexcept { return _minimumTicks; }
  std::uint32_t maximumTicks() const noexcept { return _maximumTicks; }

 private:
  nArbo200::iTaskFacade* _runtime = nullptr;
  std::uint32_t _resolverPrimitiveID = 4294967295u;
  std::uint32_t _periodMode = kPulsePeriodMode65536;
  std::uint32_t _idleHigh = 0;
  std::uint32_t _minimumTicks = 0;
  std::uint32_t _maximumTicks = 0;
  std::uint32_t _counterPrimitiveID = 0;
  std::uint32_t _secondSelector = 0;
  std::uint32_t _dataCode = 0;
};

}  // namespace nHoldex100
