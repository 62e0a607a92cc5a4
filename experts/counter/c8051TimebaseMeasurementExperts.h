/*
 * Declares experts that measure by counting timebase ticks between edges. The steps they override
 * are protected, so control reaches them through the base class, and each expert answers from
 * attribute groups it holds by value. Pulse width, semi-period and two-edge separation share one
 * template that varies by group type, entry and type word. Period and frequency share a single
 * class that holds both groups and is told by a variant which one is live.
 */
#pragma once
// The counter measurements that count timebase ticks between edges: period and frequency, pulse width,
// semi-period and two-edge separation, each over its own attribute group.
#include <cstdint>

#include "experts/counter/c8051BaseMeasurementWithTimebaseExpert.h"

namespace nHoldex100 {

// Pulse width, semi-period and two-edge separation: one group, one
// initializer entry, one counter type word.
template <class tGroup>
class tC8051OneGroupTimebaseExpert : public tC8051BaseMeasurementWithTimebaseExpert {
 public:
  // _own dies with this object while _group may live on, so the link made in the constructor is
  // cleared here. Without this, _group would keep a pointer to a destroyed group.
  ~tC8051OneGroupTimebaseExpert() override {
    if (_group != nullptr) _group->concreteLevel = nullptr;
  }
  tGroup& group() noexcept { return _own; }

 protected:
  tC8051OneGroupTimebaseExpert(const tC8051ApplicationConstruction& block, std::uint32_t entry, std::uint32_t typeWord,
                               const char* source, nWenda100::tStatus2& status) noexcept
      : tC8051BaseMeasurementWithTimebaseExpert(block, {}, status),
        _entry(entry),
        _typeWord(typeWord),
        _source(source) {
    // Members are built before this body runs, so the address of _own is valid to hand out. A null
    // _group skips the link, and the destructor makes the same test.
    if (_group != nullptr) _group->concreteLevel = &_own;
  }

  void lastBindingStep(tC8051ReadableAttributeRetrieval&, nWenda100::tStatus2& status) override;
  void firstVerifyStep(nWenda100::tStatus2& status) override;
  void thirdVerifyStep(nWenda100::tStatus2& status) override { selectTimebaseScale(nullptr, status); }
  void stepAfterEdgeSelection(nWenda100::tStatus2& status) override {
    // The limits are updated in whatever _live.units holds at this moment, so the units must be
    // settled before this step runs.
    updateMeasurementLimits(_live.units, nullptr, status);
  }
  nArbo200::iAttribute* findInConcreteLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override {
    // A null result can come from an earlier fatal status as well as from the lookup, so check the
    // status before reading it as an unknown ID.
    return status.isFatal() ? nullptr : _own.find(id);
  }
  void exportConcreteLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override {
    if (status.isNotFatal()) _own.exportAll(writer, status);
  }

  tGroup _own;
  std::uint32_t _entry;
  std::uint32_t _typeWord;
  // A bare pointer that is not freed here; the text passed in must outlive the expert.
  const char* _source;
};

class tC8051PeriodMeasurementExpert final : public tC8051BaseMeasurementWithTimebaseExpert {
 public:
  static constexpr std::uint32_t kPeriod = 1;
  static constexpr std::uint32_t kFrequency = 2;

  // variant: kPeriod or kFrequency; the other group exists but is not live.
  tC8051PeriodMeasurementExpert(const tC8051ApplicationConstruction& block, std::uint32_t variant,
                                nWenda100::tStatus2& status) noexcept;
  ~tC8051PeriodMeasurementExpert() override;

  std::uint32_t variant() const noexcept { return _variant; }
  // Neither this accessor nor frequency() looks at _variant, so ask variant() first to learn which
  // group is live.
  nC8051CounterAttributeManager::tPeriodAttributes& period() noexcept { return _period; }
  nC8051CounterAttributeManager::tFrequencyAttributes& frequency() noexcept { return _frequency; }

 protected:
  void lastBindingStep(tC8051ReadableAttributeRetrieval&, nWenda100::tStatus2& status) override;
  void firstVerifyStep(nWenda100::tStatus2& status) override;
  void thirdVerifyStep(nWenda100::tStatus2& status) override;
  void stepAfterEdgeSelection(nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* findInConcreteLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportConcreteLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

 private:
  // Held by value, so a pointer to it stays good no longer than this expert does.
  nCaddo200::tInputReciprocalScaleExpression _reciprocal;
  std::uint32_t _variant;
  nC8051CounterAttributeManager::tPeriodAttributes _period;
  nC8051CounterAttributeManager::tFrequencyAttributes _frequency;
};

class tC8051PulseWidthMeasurementExpert final
    : public tC8051OneGroupTimebaseExpert<nC8051CounterAttributeManager::tPulseWidthAttributes> {
 public:
  tC8051PulseWidthMeasurementExpert(const tC8051ApplicationConstruction& block, nWenda100::tStatus2& status) noexcept;
};

class tC8051SemiPeriodMeasurementExpert final
    : public tC8051OneGroupTimebaseExpert<nC8051CounterAttributeManager::tSemiPeriodAttributes> {
 public:
  tC8051SemiPeriodMeasurementExpert(const tC8051ApplicationConstruction& block, nWenda100::tStatus2& status) noexcept;
};

// The base's input terminal and edge are the second ones; the first fill
// the first pair.
class tC8051TwoEdgeSeparationMeasurementExpert final
    : public tC8051OneGroupTimebaseExpert<nC8051CounterAttributeManager::tTwoEdgeAttributes> {
 public:
  tC8051TwoEdgeSeparationMeasurementExpert(const tC8051ApplicationConstruction& block,
                                           nWenda100::tStatus2& status) noexcept;

  // Counter 1 may route its output to "PFI0"; anything else is the base's.
  void verifyOutputTerminal(nWenda100::tStatus2& status) override;

 protected:
  // Replaces the template's version, so the limit update there does not run for this measurement
  // unless the override makes it itself.
  void stepAfterEdgeSelection(nWenda100::tStatus2& status) override;
};

}  // namespace nHoldex100
