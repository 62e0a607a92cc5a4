#pragma once
// The trigger experts of a timed task: the base with its input and export routes, the edge and level
// triggers, and the start (with its delay), reference and pause triggers the timing experts own.

#include <cstdint>

#include "experts/framework/f64k.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/routes/routeExperts.h"
#include "experts/routes/routeSpecifierStrategy.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nRilo220/terminalUtilities.h"
#include "nZundra100/triggers.h"
#include "runtime/core/broker.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

// The owner's timing-type and sample-mode attributes; any enumerated kind
// stores an i32.
using tTimingEnumAttribute = nArbo200::tAttribute<std::int32_t>;

inline constexpr std::int32_t kTriggerSourceNotGiven = -200797;
inline constexpr std::int32_t kStartDelayWithExternalClock = -200436;
inline constexpr std::int32_t kStartDelayBelowMinimum = -200333;
inline constexpr std::int32_t kStartDelayAboveMaximum = -200334;
inline constexpr std::int32_t kReferenceTriggerNeedsFiniteMode = -200358;

// Adds a trigger's attributes to the description of an error about it. The
// setters use a status of their own and never fail.
class iTriggerAttributeDescriptionSetter {
 public:
  virtual void addTriggerTypeToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) = 0;
  virtual void addTriggerSourceToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) = 0;
  virtual void addTriggerConditionToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) = 0;
  virtual ~iTriggerAttributeDescriptionSetter() = default;
};

// A trigger's type and its two routes: the input route bringing a source to
// the trigger terminal and the export to the user's terminals.
class tTriggerExpert : public iTriggerAttributeDescriptionSetter {
 public:
  HOLVARU_PLATFORM_ALLOCATED;

  tTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                 const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                 nArbo200::tAttributeID typeID, nArbo200::tAttributeID exportID, tPlexAttributeMap& map,
                 nWenda100::tStatus2& status);
  tTriggerExpert(const tTriggerExpert&) = delete;
  tTriggerExpert& operator=(const tTriggerExpert&) = delete;
  ~tTriggerExpert() override = default;

  void addTriggerTypeToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) override;
  void addTriggerSourceToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription&) override {}
  void addTriggerConditionToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription&) override {}

  virtual tRouteExpert& getInputRouteExpert() noexcept { return _inputRoute; }
  virtual tOutputRouteExpert& getExportRouteExpert() noexcept { return _exportRoute; }

  // Type 10230 routes source to destination; every type exports the signal.
  void compileRoutes(tTimingEnumAttribute& sampleTiming, const tRouteString& source, const tRouteString& destination,
                     const tRouteString& exportSignal, nWenda100::tStatus2& status);
  // Input route first at commit, export route first at uncommit.
  void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status);
  void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status);

  nArbo200::tAttributeObservable<std::int32_t>& typeAttribute() noexcept { return _type; }

 protected:
  std::int32_t refreshedType(nWenda100::tStatus2& status);

  tRouteExpert _inputRoute;
  tOutputRouteExpert _exportRoute;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
  nTrell100::tGUID _device;
  nArbo200::tAttributeObservable<std::int32_t> _type;
};

// Routes its source with the active edge for the digital-edge type.
class tEdgeTriggerExpert : public tTriggerExpert {
 public:
  tEdgeTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                     const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                     nArbo200::tAttributeID typeID, nArbo200::tAttributeID exportID, nArbo200::tAttributeID sourceID,
                     nArbo200::tAttributeID edgeID, tPlexAttributeMap& map, nWenda100::tStatus2& status);

  void addTriggerSourceToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) override;
  void addTriggerConditionToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) override;
  tRouteExpert& getInputRouteExpert() noexcept override { return _route; }
  virtual tEdgeInvertibleInputRouteExpert& getInvertibleInputRouteExpert() noexcept { return _route; }

  void compileTrigger(tTimingEnumAttribute& sampleTiming, const tRouteString& source, const tRouteString& destination,
                      const tRouteString& exportSignal, nWenda100::tStatus2& status);

 private:
  tEdgeInvertibleInputRouteExpert _route;
};

// Routes its source with the active level for the digital-level type.
class tLevelTriggerExpert : public tTriggerExpert {
 public:
  // The level route has its own attribute IDs; the IDs and flag given here
  // are not read.
  tLevelTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                      const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                      nArbo200::tAttributeID typeID, nArbo200::tAttributeID exportID, nArbo200::tAttributeID sourceID,
                      nArbo200::tAttributeID levelID, tPlexAttributeMap& map, nWenda100::tStatus2& status,
                      std::uint32_t flag);

  void addTriggerSourceToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) override;
  void addTriggerConditionToDescription(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description) override;
  tRouteExpert& getInputRouteExpert() noexcept override { return _route; }
  virtual tLevelInvertibleInputRouteExpert& getInvertibleInputRouteExpert() noexcept { return _route; }

  void compileTrigger(tTimingEnumAttribute& sampleTiming, const tRouteString& source, const tRouteString& destination,
                      const tRouteString& exportSignal, nWenda100::tStatus2& status);

 private:
  tLevelInvertibleInputRouteExpert _route;
};

// The start trigger; its delay becomes timebase ticks for the timing expert.
class tStartTriggerExpert final : public tEdgeTriggerExpert {
 public:
  tStartTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                      const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block, std::uint32_t unused,
                      const tRouteString& signalName, tPlexAttributeMap& map, nWenda100::tStatus2& status);

  // conflicting: the sample-clock source attribute when the clock is
  // external, else null. delayTicks is written unless the units fail.
  void verify(tTimingEnumAttribute& sampleTiming, const f64k& sampleClockRate, const f64k& timebaseRate,
              nArbo200::tAttribute<nArbo200::tString>* conflicting, std::uint32_t minimumDelayTicks,
              std::uint32_t maximumDelayTicks, std::uint32_t* delayTicks, const tRouteString& destination,
              const tRouteString& exportSignal, nWenda100::tStatus2& status);
  // The frequency whose period is the delay; unset for delays in ticks.
  f64k getDelayFrequency(const f64k& sampleClockRate, nWenda100::tStatus2& status);

  nArbo200::tAttribute<double>& delayAttribute() noexcept { return _delay; }
  nArbo200::tAttributeEnum<nZundra100::tDigitalWidthUnits>& delayUnitsAttribute() noexcept { return _delayUnits; }
  nArbo200::tAttribute<nArbo200::tString>& terminalAttribute() noexcept { return _terminal; }

 private:
  bool reportConflict(nArbo200::tAttribute<nArbo200::tString>* conflicting, nWenda100::tStatus2& status);

  nArbo200::tAttribute<double> _delay;
  nArbo200::tAttributeEnum<nZundra100::tDigitalWidthUnits> _delayUnits;
  nArbo200::tAttribute<nArbo200::tString> _terminal;
};

// The reference trigger; its triggered types need the finite sample mode.
class tReferenceTriggerExpert final : public tEdgeTriggerExpert {
 public:
  tReferenceTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                          const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                          std::uint32_t unused, const tRouteString& signalName, tPlexAttributeMap& map,
                          nWenda100::tStatus2& status);

  // pretriggerSamples is written whatever the status once the type passed.
  void verify(tTimingEnumAttribute& sampleTiming, tTimingEnumAttribute& sampleMode, std::uint64_t* pretriggerSamples,
              nWenda100::tStatus2& status);

  nArbo200::tAttribute<std::uint32_t>& pretriggerSamplesAttribute() noexcept { return _pretriggerSamples; }
  nArbo200::tAttribute<nArbo200::tString>& terminalAttribute() noexcept { return _terminal; }

 private:
  nArbo200::tAttribute<std::uint32_t> _pretriggerSamples;
  nArbo200::tAttribute<nArbo200::tString> _terminal;
};

// The pause trigger: its source, at the active level, pauses the task.
class tPauseTriggerExpert final : public tLevelTriggerExpert {
 public:
  tPauseTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                      const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block, std::uint32_t unused,
                      const tRouteString& signalName, tPlexAttributeMap& map, nWenda100::tStatus2& status);

  void verify(tTimingEnumAttribute& sampleTiming, const tRouteString& destination, const tRouteString& exportSignal,
              nWenda100::tStatus2& status);

  nArbo200::tAttribute<nArbo200::tString>& terminalAttribute() noexcept { return _terminal; }

 private:
  nArbo200::tAttribute<nArbo200::tString> _terminal;
};

}  // namespace nHoldex100
