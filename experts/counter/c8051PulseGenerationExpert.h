#pragma once
// tC8051PulseGenerationExpert: a counter output's pulse train in ticks, time or frequency: the counter and
// resolver records of the pulse, the values in effect read back from the resolver, and the update data
// specification of an output timed by samples.
#include <cstdint>

#include "experts/counter/c8051BaseGenerationExpert.h"
#include "experts/counter/c8051PulseTrainUpdate.h"
#include "experts/timing/c8051ReadableAttributeRetrieval.h"
#include "nCaddo200/streamFlavor.h"

namespace nHoldex100 {

class tC8051PulseGenerationExpert : public tC8051BaseGenerationExpert {
 public:
  tC8051PulseGenerationExpert(const tC8051ApplicationConstruction& block, nWenda100::tStatus2& status) noexcept;
  ~tC8051PulseGenerationExpert() override;

  void prepareSettings(nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;
  void addArmOperation(tAdder& adder, nWenda100::tStatus2& status) override;
  void addDisarmOperation(tAdder& adder, nWenda100::tStatus2& status) override;
  // The update data specification once a compile found the output timed by
  // samples, else null; live tells which.
  const nCaddo200::iOutputExpression* getOutputExpression(std::uint32_t& live) override;

  nC8051CounterAttributeManager::tPGAsFreqAttributes& frequencyGroup() noexcept { return _frequency; }
  nC8051CounterAttributeManager::tPGAsTimeAttributes& timeGroup() noexcept { return _time; }
  nC8051CounterAttributeManager::tPGAsTicksAttributes& ticksGroup() noexcept { return _ticks; }
  const tC8051OutputCounterPulseTrainUpdateDataSpecification& updateSpecification() const noexcept {
    return _updateSpecification;
  }
  bool timedOutput() const noexcept { return _timedOutput != 0; }
  const nCaddo200::iStreamFlavor* outputStreamFlavor() const noexcept { return _outputFlavor; }

 protected:
  void bindLevel(nWenda100::tStatus2& status) override;
  void firstVerifyStep(nWenda100::tStatus2& status) override;
  void thirdVerifyStep(nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* findInNextLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportNextLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  void secondVerifyStep(nWenda100::tStatus2&) override {}
  // Time and frequency: the resolver's times or period and the further
  // words of the counter record.
  virtual void computePulse(nWenda100::tStatus2& status);

 private:
  tAttributeMap* modeGroup() noexcept;
  // The two tick counts must fill the period.
  void checkTicks(std::int32_t idle, nWenda100::tStatus2& status);
  // Rate, divisor, prescaler and master rate: the report of a timebase that
  // cannot give the frequency.
  void raiseRateMismatch(nWenda100::tStatus2& status);
  // The pulse attributes in place of the description of a failure the
  // timebase could not meet.
  void describePulseFailure(nWenda100::tStatus2& status);

  std::uint32_t _timedOutput = 0;
  nC8051CounterAttributeManager::tPGAsFreqAttributes _frequency;
  nC8051CounterAttributeManager::tPGAsTimeAttributes _time;
  nC8051CounterAttributeManager::tPGAsTicksAttributes _ticks;
  tC8051ReadableAttributeRetrieval _rateInEffect{0xC8059};
  tC8051ReadableAttributeRetrieval _divisorInEffect{0xC8057};
  tC8051ReadableAttributeRetrieval _prescalerInEffect{0xC8055};
  tC8051ReadableAttributeRetrieval _frequencyInEffect{0xC805A};
  tC8051ReadableAttributeRetrieval _highTimeInEffect{0xC805B};
  tC8051ReadableAttributeRetrieval _lowTimeInEffect{0xC805C};
  tC8051OutputCounterPulseTrainUpdateDataSpecification _updateSpecification;
  nCaddo200::iStreamFlavor* _outputFlavor = nullptr;
  std::uint32_t _specificationLive = 0;
};

}  // namespace nHoldex100
