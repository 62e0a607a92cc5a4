#pragma once
// The base of the timing experts whose sample clock divides the device's master timebase: divisor choice,
// timebase rate, sample-clock divisor and rate, the sample-clock route and the routes' control operations.

#include <cstdint>

#include "experts/framework/configurationObject.h"
#include "experts/framework/f64k.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/routes/routeExperts.h"
#include "experts/routes/routeSpecifierStrategy.h"
#include "experts/timing/timebaseSubExpert.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/timingExperts.h"
#include "nRilo220/terminalUtilities.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

using nHolvar100::kAttrSampleClockDivisor;
using nHolvar100::kAttrSampleClockEdge;
using nHolvar100::kAttrSampleClockTerminal;

inline constexpr std::uint32_t kPropertySimulatedDevice = 0x58C00025;

inline constexpr std::int32_t kStepModeNeedsOnboardClock = -200414;
inline constexpr std::int32_t kDivisorAboveMaximum = 200017;
inline constexpr std::int32_t kNamedTimebaseRateMismatch = -201002;

using tDivisorFunction = std::uint32_t (*)(double) noexcept;

class tTimingExpert : public virtual nArbo200::iTimingExpert {
 public:
  HOLVARU_BROKER_CLASS(tTimingExpert, nArbo200::iTimingExpert);

  tTimingExpert() noexcept;
  ~tTimingExpert() override;
  tTimingExpert(const tTimingExpert&) = delete;
  tTimingExpert& operator=(const tTimingExpert&) = delete;

  // iTimingExpert
  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                        nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryReserved(nWenda100::tStatus2& status) override;
  void notifyReserved(nWenda100::tStatus2& status) override;
  void exportTimingAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  virtual void initialize(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                          nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                          const nHolvar100::tDeviceDescription* description, const iAttributeHash& hash,
                          const tRouteString& signalName, nWenda100::tStatus2& status);
  virtual void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status);
  virtual void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status);
  virtual void addStartControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status);
  virtual void addStopControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status);
  // sourceAttribute receives the sample-clock source attribute when the
  // clock is external (null otherwise); chosenMultiple the step-mode multiple.
  virtual void computeSampleClockDivisor(std::uint32_t minimumDivisor, std::uint32_t maximumDivisor,
                                         const tRouteString& destination, nWenda100::tStatus2& status,
                                         nArbo200::iAttribute** sourceAttribute, f64k* actualRate,
                                         tDivisorFunction divisorFunction, std::uint32_t release,
                                         std::uint32_t stepMode, std::uint32_t step,
                                         const std::uint32_t* allowedMultiples, std::uint32_t* chosenMultiple);
  virtual void notifyClocksComputed(nWenda100::tStatus2& status);
  virtual void routeSampleClock(const tRouteString& source, const tRouteString& destination,
                                nWenda100::tStatus2& status, std::uint32_t modifiers);

  void computeTimebaseRate(std::uint32_t divisor, const tRouteString& destination, nWenda100::tStatus2& status,
                           f64k* rate, std::uint32_t treatAsInternal, std::uint32_t release, std::uint32_t refusedMode);
  std::uint32_t selectDivisor(const f64k& requestedRate, double lowFactor, double highFactor,
                              nWenda100::tStatus2& status, const std::uint32_t** first, const std::uint32_t** last);
  // Sets the external-sample-clock flag (1 when the source is not the
  // route's default), as computeTimebaseRate does first.
  void noteSampleClockSource(nWenda100::tStatus2& status);
  // Zeroes the route handler's pin fields (family 9 only), so that a
  // recompile does not refuse the pins its own earlier compile took; each
  // clock computation calls it before it routes.
  void clearRouteHandlerUsage(nWenda100::tStatus2& status);
  // Exports the timebase's export signal when the expert made its route.
  void exportClock(nWenda100::tStatus2& status);

  nArbo200::tAttribute<double>& sampleClockRate() noexcept { return _rate; }
  nArbo200::tAttribute<std::uint32_t>& sampleClockDivisor() noexcept { return _divisor; }
  nArbo200::tAttribute<nArbo200::tString>& sampleClockTerminal() noexcept { return _terminal; }
  tTimebaseSubExpert* subExpert() noexcept { return _subExpert; }
  tEdgeInvertibleInputRouteExpert* sampleClockRoute() noexcept { return _sampleClockRoute; }
  tK401RouteHandlerSettingsManager* routeHandlerSettings() noexcept { return _routeHandler; }
  // The timebase export the derived experts route (null unless the timebase
  // description asks for it) and the signal they export through it.
  tOutputRouteExpert* clockExportRoute() noexcept { return _clockExportRoute; }
  const char16_t* clockExportSignal() const noexcept { return _clockExportSignal; }
  iRouteSpecifierStrategyParamBlock* parameterBlock() noexcept { return _block; }
  std::uint32_t isSimulated() const noexcept { return _simulated; }
  std::uint32_t isRateComputed() const noexcept { return _rateComputed; }
  std::uint32_t isExternalSampleClock() const noexcept { return _externalSampleClock; }

 protected:
  tPlexAttributeMap& attributeMap() noexcept { return _map; }

 private:
  void makeRouteHandler(nArbo200::iTaskFacade& taskFacade, nWenda100::tStatus2& status);
  void makeSubExpert(nArbo200::iTaskFacade& taskFacade, nWenda100::tStatus2& status);
  void makeClockExport(nArbo200::iTaskFacade& taskFacade, nWenda100::tStatus2& status);
  void computeInternalDivisor(std::uint32_t minimumDivisor, std::uint32_t maximumDivisor, nWenda100::tStatus2& status,
                              tDivisorFunction divisorFunction, std::uint32_t stepMode, std::uint32_t step,
                              const std::uint32_t* allowedMultiples, std::uint32_t* chosenMultiple);
  void reportActualRate(f64k& actualRate, nWenda100::tStatus2& status);

  const nHolvar100::tDeviceDescription* _description = nullptr;
  std::uint32_t _simulated = 0;
  const nHolvar100::tTimebaseDescription* _timebase = nullptr;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
  nTrell100::tGUID _device;
  tPlexAttributeMap _map;
  const std::uint32_t* _divisorsBegin = nullptr;
  const std::uint32_t* _divisorsEnd = nullptr;
  tTimebaseSubExpert* _subExpert = nullptr;
  nArbo200::tAttribute<double> _rate;
  std::uint32_t _rateComputed = 0;
  nArbo200::tAttribute<std::uint32_t> _divisor;
  std::uint32_t _externalSampleClock = 0;
  tEdgeInvertibleInputRouteExpert* _sampleClockRoute = nullptr;
  nArbo200::tAttribute<nArbo200::tString> _terminal;
  tOutputRouteExpert* _clockExportRoute = nullptr;
  const char16_t* _clockExportSignal = nullptr;
  tK401RouteHandlerSettingsManager* _routeHandler = nullptr;
  iRouteSpecifierStrategyParamBlock* _block = nullptr;
};

}  // namespace nHoldex100
