#pragma once
// tC8051BaseMeasurementWithTimebaseExpert: the base of the counter measurements that count timebase ticks
// (period, frequency, pulse width, semi-period, two-edge separation): the timebase attribute level, the
// input terminal and edge, the timebase resolver record and the attributes the resolver answers.
#include <cstdint>

#include "experts/counter/c8051BaseMeasurementExpert.h"
#include "experts/counter/c8051TimebaseScalers.h"
#include "experts/timing/c8051ReadableAttributeRetrieval.h"
#include "nArbo200/tAttribute.h"
#include "nVento100/taskStateObserver.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {

// The live group's attributes the concrete expert hands its base.
struct tC8051TimebaseMeasurementAttributes {
  nArbo200::tAttribute<std::int32_t>* units = nullptr;
  nArbo200::tAttribute<double>* minimum = nullptr;
  nArbo200::tAttribute<double>* maximum = nullptr;
  nArbo200::tAttribute<nArbo200::tString>* inputTerminal = nullptr;
  nArbo200::tAttribute<std::int32_t>* inputEdge = nullptr;
};

class tC8051BaseMeasurementWithTimebaseExpert : public tC8051BaseMeasurementExpert,
                                                public virtual nVento100::iTaskStateObserver {
 public:
  // Units codes of the resolver record.
  static constexpr std::uint32_t kUnitsTicks = 1;
  static constexpr std::uint32_t kUnitsSeconds = 2;
  static constexpr std::uint32_t kUnitsHertz = 3;

  // Registers the observer for task states 3, 8 and 9.
  tC8051BaseMeasurementWithTimebaseExpert(const tC8051ApplicationConstruction& block,
                                          const tC8051TimebaseMeasurementAttributes& attributes,
                                          nWenda100::tStatus2& status) noexcept;
  // Removes the resolver record when it was added, releases its ID and
  // unregisters the observer.
  ~tC8051BaseMeasurementWithTimebaseExpert() override;

  // 3: the child's 6301 and 6300 read the resolver's measurable limits;
  // 8 and 9: they stop.
  void taskStateChanged(std::int32_t state, nWenda100::tStatus2& status) override;

  // Units code of the first (time units) or, without it, the second
  // (frequency units) attribute; from their desired values.
  virtual void updateMeasurementLimits(nArbo200::tAttribute<std::int32_t>* first,
                                       nArbo200::tAttribute<std::int32_t>* second, nWenda100::tStatus2& status);

  const tC8051InputTimebasePeriodMultiplyingScaleExpression& periodExpression() const noexcept {
    return _periodExpression;
  }
  std::uint32_t resolverPrimitiveID() const noexcept { return _resolverID; }
  const nHolvar100::tC8051TimebaseResolverSettings& resolverSettings() const noexcept { return _resolver; }
  bool resolverRecordAdded() const noexcept { return _resolverAdded != 0; }
  nC8051CounterAttributeManager::tBaseMeasurementWithTimebaseAttributes& timebaseGroup() noexcept {
    return _timebaseGroup;
  }

 protected:
  void bindLevel(nWenda100::tStatus2& status) override;
  void secondVerifyStep(nWenda100::tStatus2& status) override { configureTimebase(status); }
  nArbo200::iAttribute* findInNextLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportNextLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  // Binds the concrete level; given the timebase-rate retrieval.
  virtual void lastBindingStep(tC8051ReadableAttributeRetrieval& rateRetrieval, nWenda100::tStatus2& status) = 0;
  // Runs after the input terminal and edge are in the third pair.
  virtual void stepAfterEdgeSelection(nWenda100::tStatus2& status) = 0;
  virtual nArbo200::iAttribute* findInConcreteLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual void exportConcreteLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) = 0;

  // Fills the resolver record from the timebase attributes and the input
  // terminal and edge, then adds or updates it.
  void configureTimebase(nWenda100::tStatus2& status);
  void selectInputTerminal(nWenda100::tStatus2& status);
  // With the units refreshed: counts in ticks, otherwise counts times the
  // resolved timebase period, or its reciprocal when given.
  void selectTimebaseScale(nCaddo200::tInputReciprocalScaleExpression* reciprocal, nWenda100::tStatus2& status);
  // The units code of a units value; 0 with kInvalidArgument for another.
  std::uint32_t unitsCode(std::int32_t units, nWenda100::tStatus2& status) const;

  nC8051CounterAttributeManager::tBaseMeasurementWithTimebaseAttributes _timebaseGroup;
  std::uint32_t _resolverID = nArbo200::kInvalidPrimitiveID;
  tC8051ReadableAttributeRetrieval _rateRetrieval{0xC8058};
  tC8051ReadableAttributeRetrieval _minimumRetrieval{0xC805D};
  tC8051ReadableAttributeRetrieval _maximumRetrieval{0xC805E};
  tC8051ReadableAttributeRetrieval _divisorRetrieval{0xC8056};
  tC8051ReadableAttributeRetrieval _prescalerRetrieval{0xC8054};
  nHolvar100::tC8051TimebaseResolverSettings _resolver;
  std::uint32_t _resolverAdded = 0;
  nVento100::iTaskStateObserverRegistrar* _registrar = nullptr;
  tC8051TimebaseMeasurementAttributes _live;
  nArbo200::tAttribute<double>* _childMinimum = nullptr;
  nArbo200::tAttribute<double>* _childMaximum = nullptr;
  tC8051InputTimebasePeriodMultiplyingScaleExpression _periodExpression;
  const nCaddo200::tInputDataSpecification* _specification;
};

}  // namespace nHoldex100
