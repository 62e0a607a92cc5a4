#pragma once
// tC8051BaseGenerationExpert: the base of the counter output experts: the generation attribute level, the
// timebase checks and the timebase resolver record of a pulse train.
#include <cstdint>

#include "experts/counter/c8051BaseApplicationExpert.h"
#include "experts/timing/c8051ReadableAttributeRetrieval.h"
#include "nArbo200/tAttribute.h"
#include "nCaddo200/outputProvider.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {

class tC8051BaseGenerationExpert : public tC8051BaseApplicationExpert {
 public:
  // Generation modes (the resolver record's units): ticks, time, frequency.
  static constexpr std::uint32_t kModeTicks = 1;
  static constexpr std::uint32_t kModeTime = 2;
  static constexpr std::uint32_t kModeFrequency = 3;

  // The mode comes from the construction block (0 when the output type has
  // none, which verification refuses).
  tC8051BaseGenerationExpert(const tC8051ApplicationConstruction& block, nWenda100::tStatus2& status) noexcept;
  // Removes the resolver record when it was added, then releases its ID.
  ~tC8051BaseGenerationExpert() override;

  void bind(nWenda100::tStatus2& status) override;
  void verify(nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* findAttribute(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void forEachAttribute(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  std::uint32_t generationMode() const noexcept { return _mode; }
  std::uint32_t resolverPrimitiveID() const noexcept { return _resolverID; }
  const nHolvar100::tC8051TimebaseResolverSettings& resolverSettings() const noexcept { return _resolver; }
  bool resolverRecordAdded() const noexcept { return _resolverAdded != 0; }
  nC8051CounterAttributeManager::tBaseGenerationAttributes& generationGroup() noexcept { return _generation; }

 protected:
  // Called at the end of the binding.
  virtual void bindLevel(nWenda100::tStatus2& status) = 0;
  // Verification runs the steps first, second, third (the slot order is
  // first, third, ..., second).
  virtual void firstVerifyStep(nWenda100::tStatus2& status) = 0;
  virtual void thirdVerifyStep(nWenda100::tStatus2& status) = 0;
  virtual nArbo200::iAttribute* findInNextLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual void exportNextLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) = 0;
  // Not called by the base.
  virtual const nCaddo200::iOutputExpression* getOutputExpression(std::uint32_t& live) = 0;
  virtual void secondVerifyStep(nWenda100::tStatus2& status) = 0;

  // Runs entry n (4 to 19) of the counter initializer row on this expert.
  void runCounterInitializer(std::uint32_t entry, nWenda100::tStatus2& status);

  std::uint32_t _mode;
  nC8051CounterAttributeManager::tBaseGenerationAttributes _generation;
  std::uint32_t _resolverID = nArbo200::kInvalidPrimitiveID;
  tC8051ReadableAttributeRetrieval _rateRetrieval{0xC8059};
  nHolvar100::tC8051TimebaseResolverSettings _resolver;
  std::uint32_t _resolverAdded = 0;
  nArbo200::tAttribute<nArbo200::tString>* _outputTerminal = nullptr;
};

}  // namespace nHoldex100
