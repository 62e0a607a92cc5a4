/*
 * Defines how a timing expert obtains the rate its sample clock is divided from. tTimingExpert
 * holds a pointer to the base class, so the concrete class can vary by device description. It
 * calls initialize first, then computeDivisor to settle the timebase, and getRate to read the
 * result. getSourceRate serves the separate step of picking a divisor from a list. The commit and
 * uncommit methods add the sub-expert's operations to the adder that the routes also use.
 */
#pragma once
// Timebase sub-experts of the timing experts: the abstract base that looks up internal timebases by terminal,
// and the master-timebase sub-expert that divides the device's master timebase into the sample-clock timebase.

#include <cstdint>

#include "experts/framework/f64k.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/routes/routeExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nRilo220/terminalUtilities.h"
#include "nTrell100/guid.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

using nHolvar100::kAttrMasterTimebaseRate;
using nHolvar100::kAttrSampleClockTimebaseDivisor;
using nHolvar100::kAttrSampleClockTimebaseEdge;
using nHolvar100::kAttrSampleClockTimebaseRate;

inline constexpr std::int32_t kMasterRateMismatch = -200307;
inline constexpr std::int32_t kTimebaseRateMismatch = -200308;
inline constexpr std::int32_t kTimebaseDivisorMismatch = -200309;
// tTimingExpert raises this code too, when no timebase rate is set, and computeSampleClockDivisor
// compares the status with it to return early. A change of value has to reach both places.
inline constexpr std::int32_t kTimebaseRateUnknown = -200132;
inline constexpr std::int32_t kTimebaseDivisorNotAllowed = -200173;

// Created by class name through the broker and destroyed through its class object, not with a
// plain delete. Because tObject is a virtual base, a static_cast from tObject back to this type
// does not compile.
class tTimebaseSubExpert : public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(tTimebaseSubExpert, nTrell100::tObject);

  tTimebaseSubExpert() noexcept = default;
  tTimebaseSubExpert(const tTimebaseSubExpert&) = delete;
  tTimebaseSubExpert& operator=(const tTimebaseSubExpert&) = delete;
  ~tTimebaseSubExpert() override = default;

  // Called directly after creation. The device id, parameter block and map passed in belong to
  // tTimingExpert, which deletes the sub-expert before any of them goes away.
  virtual void initialize(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                          const nTrell100::tGUID& device, const nHolvar100::tTimebaseDescription* timebase,
                          iRouteSpecifierStrategyParamBlock* block, tPlexAttributeMap& map,
                          nWenda100::tStatus2& status);
  virtual void resolveSource(nWenda100::tStatus2& status) = 0;
  // The rate can stay unset. selectDivisor tests isSet and then keeps just the first divisor of
  // its list.
  virtual void getSourceRate(f64k& rate, nWenda100::tStatus2& status) = 0;
  virtual void getActualRate(f64k& rate, nWenda100::tStatus2& status) = 0;
  // externalSampleClock is 1 when the sample-clock source is not at its default and the caller did
  // not ask for it to be treated as internal. Note that status stands in the middle of the
  // parameters.
  virtual void computeDivisor(std::uint32_t divisor, const tRouteString& destination, nWenda100::tStatus2& status,
                              std::uint32_t externalSampleClock, std::uint32_t release, std::uint32_t refusedMode) = 0;
  // An unset rate means the timebase is unknown, so callers must test isSet before they divide by
  // a requested rate.
  virtual void getRate(f64k& rate, nWenda100::tStatus2& status) = 0;
  virtual void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;

  // The divisor of the internal timebase the terminal names; 0 for none.
  std::uint32_t findTimebaseDivisor(const tRouteString& terminal, nWenda100::tStatus2& status);
  // The terminal that carries the master timebase divided by divisor, or null.
  const char16_t* findTimebaseTerminal(std::uint32_t divisor, const nWenda100::tStatus2& status) const noexcept;

 protected:
  // Borrowed pointers: the defaulted destructor frees none of them, and they are null until set.
  nRilo220::iTerminalUtilities* _utilities = nullptr;
  const nTrell100::tGUID* _device = nullptr;
  const nHolvar100::tTimebaseDescription* _timebase = nullptr;
};

class tMasterTimebaseSubExpert final : public tTimebaseSubExpert {
 public:
  HOLVARU_BROKER_CLASS(tMasterTimebaseSubExpert, tTimebaseSubExpert, nTrell100::tObject);

  tMasterTimebaseSubExpert() noexcept;
  tMasterTimebaseSubExpert(const tMasterTimebaseSubExpert&) = delete;
  tMasterTimebaseSubExpert& operator=(const tMasterTimebaseSubExpert&) = delete;
  ~tMasterTimebaseSubExpert() override;

  void initialize(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                  const nTrell100::tGUID& device, const nHolvar100::tTimebaseDescription* timebase,
                  iRouteSpecifierStrategyParamBlock* block, tPlexAttributeMap& map,
                  nWenda100::tStatus2& status) override;
  void resolveSource(nWenda100::tStatus2& status) override;
  void getSourceRate(f64k& rate, nWenda100::tStatus2& status) override;
  void getActualRate(f64k& rate, nWenda100::tStatus2& status) override;
  void computeDivisor(std::uint32_t divisor, const tRouteString& destination, nWenda100::tStatus2& status,
                      std::uint32_t externalSampleClock, std::uint32_t release, std::uint32_t refusedMode) override;
  void getRate(f64k& rate, nWenda100::tStatus2& status) override;
  void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;

  // These accessors hand out the live attributes by reference, so a write through them changes the
  // sub-expert's own state.
  nArbo200::tAttribute<double>& masterRate() noexcept { return _masterRate; }
  nArbo200::tAttribute<double>& timebaseRate() noexcept { return _timebaseRate; }
  nArbo200::tAttribute<std::uint32_t>& divisor() noexcept { return _divisor; }
  // Both route pointers start as null, so callers have to test them before use.
  tInputRouteExpert* masterRoute() noexcept { return _masterRoute; }
  tEdgeInvertibleInputRouteExpert* timebaseRoute() noexcept { return _timebaseRoute; }

 private:
  void computeInternalDivisor(std::uint32_t divisor, const tRouteString& destination, nWenda100::tStatus2& status);
  void routeNamedTimebase(std::uint32_t divisor, const tRouteString& destination, nWenda100::tStatus2& status);
  void routeMasterTimebase(std::uint32_t proposed, const tRouteString& destination, nWenda100::tStatus2& status);
  void verifyTimebaseDivisor(std::uint32_t divisor, nWenda100::tStatus2& status);

  // The three attributes belong together: the timebase rate is the master rate over the divisor,
  // for example 80 MHz / 4 = 20 MHz.
  nArbo200::tAttribute<double> _masterRate;
  std::uint32_t _sourceRateValid = 0;
  tInputRouteExpert* _masterRoute = nullptr;
  nArbo200::tAttribute<double> _timebaseRate;
  std::uint32_t _rateValid = 0;
  nArbo200::tAttribute<std::uint32_t> _divisor;
  tEdgeInvertibleInputRouteExpert* _timebaseRoute = nullptr;
};

}  // namespace nHoldex100
