/*
 * Settles the master timebase and the sample clock timebase divided from it: coerces their
 * sources, rates and divisor and makes the routes. The base class translates between divisors and
 * terminals through the description's parallel tables. resolveSource must run before
 * computeDivisor and getSourceRate, which read the flag it sets; computeDivisor in turn sets the
 * flag getRate reads. What the user set is taken as input or checked for conflicts, and what is at
 * its default is filled in.
 */
#include "experts/timing/timebaseSubExpert.h"

#include <cmath>

#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

using nHolvar100::kAttrMasterTimebaseSource;
using nHolvar100::kAttrSampleClockTimebaseSource;

namespace nHoldex100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tTimebaseSubExpert, "nHoldex100::tTimebaseSubExpert");
HOLVARU_DEFINE_BROKER_CLASS(tMasterTimebaseSubExpert, "nHoldex100::tMasterTimebaseSubExpert");

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tMasterTimebaseSubExpert";
// One constant for each place that raises, so the reported line tells the branches apart even when
// the code around them moves.
constexpr std::uint32_t kLineMasterRate = 163;
constexpr std::uint32_t kLineRefusedMode = 227;
constexpr std::uint32_t kLineNamedDivisor = 278;
constexpr std::uint32_t kLineNamedRate = 285;
constexpr std::uint32_t kLineRateUnknown = 304;
constexpr std::uint32_t kLineNoTerminalForUserDivisor = 330;
constexpr std::uint32_t kLineNoTerminalForDivisor = 336;
constexpr std::uint32_t kLineDivisorNotAllowed = 408;
constexpr double kRateTolerance = 1e-7;
constexpr char16_t kMasterTimebase[] = u"MasterTimebase";

// The tolerance is absolute, not relative: 6666666.67 against 20000000.0 / 3 is off by about
// 0.0033 and counts as different. Negating the less-than makes a NaN on either side count as
// different too.
bool differ(double a, double b) noexcept { return !(std::fabs(a - b) < kRateTolerance); }

// Writes only a changed value and only while the status is good, so callers can chain it after
// steps that may have failed.
template <class T>
void replaceCoerced(nArbo200::tAttribute<T>& attribute, const T& value, tStatus2& status) {
  if (status.isNotFatal() && !(attribute.coerced() == value)) attribute.setCoercedValue(value, status);
}

bool userSet(const nArbo200::iAttribute& attribute) noexcept { return !attribute.isAtDefault(); }

}  // namespace

// ------------------------------------------------------------------ base

void tTimebaseSubExpert::initialize(nArbo200::iTaskFacade*, nRilo220::iTerminalUtilities* utilities,
                                    const nTrell100::tGUID& device, const nHolvar100::tTimebaseDescription* timebase,
                                    iRouteSpecifierStrategyParamBlock*, tPlexAttributeMap&, tStatus2& status) {
  if (status.isFatal()) return;
  _utilities = utilities;
  // Keeps the address, not a copy, so the caller's GUID must outlive this object; the same goes
  // for the utilities and the description.
  _device = &device;
  _timebase = timebase;
}

// Walks two parallel tables until either ends, and the first match wins. With divisors 1, 4, 0, a
// terminal that matches the second name gives 4. Zero ends the table, so it can stand for no
// match.
std::uint32_t tTimebaseSubExpert::findTimebaseDivisor(const tRouteString& terminal, tStatus2& status) {
  if (status.isFatal() || _timebase == nullptr || _timebase->divisors == nullptr || _timebase->lookupNames == nullptr ||
      _utilities == nullptr)
    return 0;
  for (std::size_t i = 0; _timebase->divisors[i] != 0 && _timebase->lookupNames[i] != nullptr; ++i) {
    const tRouteString name(_timebase->lookupNames[i]);
    if (_utilities->isSameTerminal(terminal, name, *_device, status) != 0) return _timebase->divisors[i];
    // A failed comparison also gives 0, so callers test the status before they take 0 to mean that
    // the terminal is not a named timebase.
    if (status.isFatal()) return 0;
  }
  return 0;
}

// The reverse lookup, but through terminalNames, not the lookupNames used above. Null means either
// an error or no entry; the string returned belongs to the description.
const char16_t* tTimebaseSubExpert::findTimebaseTerminal(std::uint32_t divisor, const tStatus2& status) const noexcept {
  if (status.isFatal() || _timebase == nullptr || _timebase->divisors == nullptr || _timebase->terminalNames == nullptr)
    return nullptr;
  for (std::size_t i = 0; _timebase->divisors[i] != 0 && _timebase->terminalNames[i] != nullptr; ++i)
    if (_timebase->divisors[i] == divisor) return _timebase->terminalNames[i];
  return nullptr;
}

// ------------------------------------------------------------------ master

tMasterTimebaseSubExpert::tMasterTimebaseSubExpert() noexcept
    : _masterRate(kAttrMasterTimebaseRate),
      _timebaseRate(kAttrSampleClockTimebaseRate),
      _divisor(kAttrSampleClockTimebaseDivisor) {}

// Owns both route experts; either may be null after a failed initialize, which delete accepts.
tMasterTimebaseSubExpert::~tMasterTimebaseSubExpert() {
  delete _timebaseRoute;
  delete _masterRoute;
}

void tMasterTimebaseSubExpert::initialize(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                          const nTrell100::tGUID& device,
                                          const nHolvar100::tTimebaseDescription* timebase,
                                          iRouteSpecifierStrategyParamBlock* block, tPlexAttributeMap& map,
                                          tStatus2& status) {
  tTimebaseSubExpert::initialize(taskFacade, utilities, device, timebase, block, map, status);
  map.addAttribute(_masterRate, status);
  // After an error the route stays null, which is why the methods that use it test the pointer
  // first.
  if (status.isNotFatal()) {
    _masterRoute = new (std::nothrow)
        tInputRouteExpert(taskFacade, utilities, device, kAttrMasterTimebaseSource, block, map, status, 1);
    if (_masterRoute == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  }
  map.addAttribute(_timebaseRate, status);
  map.addAttribute(_divisor, status);
  if (status.isNotFatal()) {
    _timebaseRoute = new (std::nothrow)
        tEdgeInvertibleInputRouteExpert(taskFacade, utilities, device, kAttrSampleClockTimebaseSource,
                                        kAttrSampleClockTimebaseEdge, block, map, status, 1);
    if (_timebaseRoute == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  }
}

// Leaves the master rate in one of three states. From the default source it is the device's own
// frequency. From another source it is what the user stated, or unknown if the user stated
// nothing.
void tMasterTimebaseSubExpert::resolveSource(tStatus2& status) {
  if (status.isFatal() || _masterRoute == nullptr || _timebase == nullptr) return;
  _masterRoute->routeSourceTo(tRouteString(kMasterTimebase), 0, status);
  _sourceRateValid = 1;
  if (status.isFatal()) return;
  auto& source = _masterRoute->sourceAttribute();
  const tRouteString current = source.getCoercedValue(status);
  const bool isDefault = _masterRoute->isDefaultSource(current, status);
  if (status.isFatal()) return;
  if (isDefault) {
    // The default source runs at a fixed frequency, so a user rate is accepted only if it agrees
    // within the tolerance; the exact frequency then replaces it.
    if (_masterRate.isUserSet() && differ(_timebase->masterFrequency, _masterRate.coerced())) {
      tConflictingAttributesStatusDescription description;
      description.addAttributeString(kAttrMasterTimebaseSource, std::u16string(source.coerced().view()));
      description.addAttributeF64(kAttrMasterTimebaseRate, _masterRate.coerced());
      raiseStatus(status, kMasterRateMismatch, kSource, kLineMasterRate, &description);
      return;
    }
    replaceCoerced(_masterRate, _timebase->masterFrequency, status);
  } else if (_masterRate.isAtDefault()) {
    // The device cannot tell the rate of an outside signal, so it is marked unknown and
    // getSourceRate gives no value.
    _sourceRateValid = 0;
  }
}

// Clears the result first, so an unknown rate or an error leaves it without a value instead of
// with an old one.
void tMasterTimebaseSubExpert::getSourceRate(f64k& rate, tStatus2& status) {
  rate = f64k();
  if (_sourceRateValid == 0 || status.isFatal()) return;
  const double value = _masterRate.getCoercedValue(status);
  if (status.isNotFatal()) rate.setValue(value);
}

void tMasterTimebaseSubExpert::getRate(f64k& rate, tStatus2& status) {
  rate = f64k();
  if (_rateValid == 0 || status.isFatal()) return;
  const double value = _timebaseRate.getCoercedValue(status);
  if (status.isNotFatal()) rate.setValue(value);
}

// Works the rate out from the attributes as they stand, without routing and without _rateValid. A
// named timebase gives masterFrequency / d, for example 20 MHz / 4 = 5 MHz. The default source
// with a user divisor gives master rate / divisor. Otherwise the user's rate counts, and with none
// the result stays empty.
void tMasterTimebaseSubExpert::getActualRate(f64k& rate, tStatus2& status) {
  rate = f64k();
  if (status.isFatal() || _timebaseRoute == nullptr || _timebase == nullptr) return;
  const tRouteString current = _timebaseRoute->sourceAttribute().getCoercedValue(status);
  const std::uint32_t d = findTimebaseDivisor(current, status);
  if (status.isFatal()) return;
  if (d != 0) {
    rate.setValue(_timebase->masterFrequency / d);
    return;
  }
  const bool isDefault = _timebaseRoute->isSourceDefault(status);
  if (status.isFatal()) return;
  if (!isDefault || _divisor.isAtDefault()) {
    if (userSet(_timebaseRate)) rate.setValue(_timebaseRate.coerced());
    return;
  }
  const double master = _masterRate.getCoercedValue(status);
  const std::uint32_t divisor = _divisor.getCoercedValue(status);
  if (status.isNotFatal()) rate.setValue(master / divisor);
}

// The flags rank in the order tested: a refused mode raises before anything is touched, a release
// drops the route without looking at the clock, and only then does an external sample clock count.
void tMasterTimebaseSubExpert::computeDivisor(std::uint32_t divisor, const tRouteString& destination, tStatus2& status,
                                              std::uint32_t externalSampleClock, std::uint32_t release,
                                              std::uint32_t refusedMode) {
  if (status.isFatal() || _timebaseRoute == nullptr) return;
  if (refusedMode != 0) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineRefusedMode);
    return;
  }
  if (release != 0) {
    _timebaseRoute->releaseRoute(status);
    return;
  }
  auto& source = _timebaseRoute->sourceAttribute();
  if (externalSampleClock != 0) {
    // An external sample clock runs from the undivided master timebase.
    if (_sourceRateValid != 0) {
      const double master = _masterRate.getCoercedValue(status);
      replaceCoerced(_timebaseRate, master, status);
    }
    // With an unknown master rate the undivided timebase is unknown as well, so the flag is
    // copied, not set.
    _rateValid = _sourceRateValid;
    // The source has to be written before the routing call, which is given only a destination.
    if (status.isNotFatal() && !(source.coerced() == tRouteString(kMasterTimebase)))
      source.setCoercedValue(tRouteString(kMasterTimebase), status);
    _timebaseRoute->routeSourceWithEdgeTo(destination, status);
    return;
  }
  computeInternalDivisor(divisor, destination, status);
}

// Sorts the source into three cases: a named timebase, whose divisor is fixed; a foreign terminal,
// routed as it is; and the default source, where the divisor is still to be chosen.
void tMasterTimebaseSubExpert::computeInternalDivisor(std::uint32_t proposed, const tRouteString& destination,
                                                      tStatus2& status) {
  auto& source = _timebaseRoute->sourceAttribute();
  // An empty source and OnboardClock both mean the default, so they are replaced by its real name
  // before any terminal is compared.
  const tRouteString& current = source.coerced();
  if (status.isNotFatal() && (current.empty() || current == tRouteString(u"OnboardClock")))
    source.setCoercedValue(tRouteString(source.getDefaultValue()), status);
  // Assumed known here; only the foreign terminal case below takes it back.
  _rateValid = 1;
  const tRouteString refreshed = source.getCoercedValue(status);
  const std::uint32_t d = findTimebaseDivisor(refreshed, status);
  if (status.isFatal()) return;
  if (d != 0) {
    routeNamedTimebase(d, destination, status);
    return;
  }
  const bool isDefault = _utilities->isSameTerminal(refreshed, source.getDefaultValue(), *_device, status) != 0;
  if (status.isFatal()) return;
  if (!isDefault) {
    _timebaseRoute->routeSourceWithEdgeTo(destination, status);
    // Nothing is divided for a foreign terminal, so its rate is known only if the user stated it.
    if (status.isNotFatal() && _timebaseRate.isAtDefault()) _rateValid = 0;
    return;
  }
  routeMasterTimebase(proposed, destination, status);
}

// Expects d from findTimebaseDivisor and not zero, as it divides by it. The terminal fixes both
// divisor and rate, so user values can only agree or conflict: a user divisor of 2 on a timebase
// with d = 4 raises kTimebaseDivisorMismatch.
void tMasterTimebaseSubExpert::routeNamedTimebase(std::uint32_t d, const tRouteString& destination, tStatus2& status) {
  const auto& source = _timebaseRoute->sourceAttribute();
  if (userSet(_divisor)) {
    const std::uint32_t user = _divisor.getCoercedValue(status);
    if (status.isNotFatal() && user != d) {
      tConflictingAttributesStatusDescription description;
      description.addAttributeString(kAttrSampleClockTimebaseSource, std::u16string(source.coerced().view()));
      description.addAttributeU32(kAttrSampleClockTimebaseDivisor, user);
      raiseStatus(status, kTimebaseDivisorMismatch, kSource, kLineNamedDivisor, &description);
    }
  } else {
    replaceCoerced(_divisor, d, status);
  }
  // Uses the device's frequency, not _masterRate, because a named timebase does not follow the
  // master timebase source.
  const double rate = _timebase->masterFrequency / d;
  if (status.isNotFatal() && userSet(_timebaseRate)) {
    const double user = _timebaseRate.getCoercedValue(status);
    if (status.isNotFatal() && differ(user, rate)) {
      tConflictingAttributesStatusDescription description;
      description.addAttributeString(kAttrSampleClockTimebaseSource, std::u16string(source.coerced().view()));
      description.addAttributeF64(kAttrSampleClockTimebaseRate, user);
      raiseStatus(status, kTimebaseRateMismatch, kSource, kLineNamedRate, &description);
    }
  } else {
    replaceCoerced(_timebaseRate, rate, status);
  }
  const char16_t* terminal = findTimebaseTerminal(d, status);
  if (status.isFatal() || terminal == nullptr) return;
  _timebaseRoute->routeWithEdge(tRouteString(terminal), destination, status);
}

// Picks the divisor in order of priority: the user's own, then one derived from the user's rate,
// then the proposed one. The rate is afterwards recomputed from the divisor, so the two agree.
void tMasterTimebaseSubExpert::routeMasterTimebase(std::uint32_t proposed, const tRouteString& destination,
                                                   tStatus2& status) {
  std::uint32_t k = proposed;
  if (userSet(_divisor)) {
    k = _divisor.getCoercedValue(status);
  } else if (userSet(_timebaseRate)) {
    // Without a master rate there is nothing to divide the wanted rate into, so the request ends
    // in an error.
    if (_sourceRateValid == 0) {
      tConflictingAttributesStatusDescription description;
      description.addAttributeF64(kAttrMasterTimebaseRate, _masterRate.coerced());
      description.addAttributeF64(kAttrSampleClockTimebaseRate, _timebaseRate.coerced());
      description.addAttributeString(kAttrSampleClockTimebaseDivisor, u"-");
      raiseStatus(status, kTimebaseRateUnknown, kSource, kLineRateUnknown, &description);
      return;
    }
    const double master = _masterRate.getCoercedValue(status);
    const double rate = _timebaseRate.getCoercedValue(status);
    // A 20 MHz master and a wanted 5 MHz give 4.
    k = roundToU32Saturating(master / rate);
    replaceCoerced(_divisor, k, status);
  } else {
    replaceCoerced(_divisor, k, status);
  }
  const double master = _masterRate.getCoercedValue(status);
  // Overwrites even a user's rate with what the divisor really yields: 20 MHz with a wanted 6 MHz
  // is a ratio of 3.33, and a divisor of 3 makes the rate about 6.67 MHz.
  replaceCoerced(_timebaseRate, master / k, status);
  verifyTimebaseDivisor(k, status);
  replaceCoerced(_divisor, k, status);
  // findTimebaseTerminal also returns null on an error, so without this test a refused divisor
  // would go on to raise a second, misleading error.
  if (status.isFatal()) return;
  const char16_t* terminal = findTimebaseTerminal(k, status);
  if (terminal == nullptr) {
    const auto& source = _timebaseRoute->sourceAttribute();
    tConflictingAttributesStatusDescription description;
    description.addAttributeString(kAttrSampleClockTimebaseSource, std::u16string(source.coerced().view()));
    // The divisor has been coerced by now in either case, so the default state, not the value,
    // tells whether the user's divisor or the rate is to be named in the error.
    if (userSet(_divisor)) {
      description.addAttributeU32(kAttrSampleClockTimebaseDivisor, _divisor.coerced());
      raiseStatus(status, kTimebaseDivisorMismatch, kSource, kLineNoTerminalForUserDivisor, &description);
    } else {
      description.addAttributeF64(kAttrSampleClockTimebaseRate, _timebaseRate.coerced());
      raiseStatus(status, kTimebaseRateMismatch, kSource, kLineNoTerminalForDivisor, &description);
    }
    return;
  }
  _timebaseRoute->routeWithEdge(tRouteString(terminal), destination, status);
}

// Accepts exactly the divisors listed before the closing zero: with 1, 4, 0 a divisor of 3 is
// refused. A null table passes here, but then findTimebaseTerminal finds nothing and
// routeMasterTimebase still raises an error.
void tMasterTimebaseSubExpert::verifyTimebaseDivisor(std::uint32_t divisor, tStatus2& status) {
  if (status.isFatal() || _timebase == nullptr || _timebase->divisors == nullptr) return;
  for (const std::uint32_t* d = _timebase->divisors; *d != 0; ++d)
    if (*d == divisor) return;
  const double master = _masterRate.getCoercedValue(status);
  tConflictingAttributesStatusDescription description;
  description.addAttributeU32(kAttrSampleClockTimebaseDivisor, divisor);
  description.addAttributeF64(kAttrMasterTimebaseRate, master);
  raiseStatus(status, kTimebaseDivisorNotAllowed, kSource, kLineDivisorNotAllowed, &description);
}

// The master route goes first because the sample clock timebase may be derived from it.
void tMasterTimebaseSubExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_masterRoute != nullptr) _masterRoute->addCommitControlOperation(adder, status);
  if (_timebaseRoute != nullptr) _timebaseRoute->addCommitControlOperation(adder, status);
}

// Reverses the commit order, so the dependent route is taken down before the one that may feed it.
void tMasterTimebaseSubExpert::addUncommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_timebaseRoute != nullptr) _timebaseRoute->addUncommitControlOperation(adder, status);
  if (_masterRoute != nullptr) _masterRoute->addUncommitControlOperation(adder, status);
}

}  // namespace nHoldex100
