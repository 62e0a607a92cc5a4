/*
 * Turns a requested sample rate into a divisor of the device's timebase and routes the sample
 * clock. initialize builds the parameter block first, because the sub-expert and the routes
 * created after it take its pointer. computeTimebaseRate then settles the timebase and records
 * whether the clock source is external. computeSampleClockDivisor relies on both results when it
 * derives the divisor and the coerced rate. The attributes share one map, and a fatal status turns
 * most steps into no-ops.
 */
#include "experts/timing/timingExpert.h"

#include <cmath>
#include <new>

#include "experts/timing/updateRateCommittalStrategy.h"
#include "nTrell100/class.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

using nHolvar100::kAttrSampleClockSource;

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tTimingExpert, "nHoldex100::tTimingExpert");

namespace {

using nArbo200::tString;
using nHolvar100::raiseStatus;
using nHolvar100::storeStatus;
using nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tTimingExpert";
// Positions reported with a raised status. Being constants, they do not follow edits to the file,
// unlike the __LINE__ used in makeRouteHandler.
constexpr std::uint32_t kLineNoDescription = 120;
constexpr std::uint32_t kLineTimebaseRateNoSubExpert = 359;
constexpr std::uint32_t kLineDivisorNoSubExpert = 397;
constexpr std::uint32_t kLineStepModeSource = 411;
constexpr std::uint32_t kLineTimebaseRateUnknown = 449;
constexpr std::uint32_t kLineRateTooHigh = 461;
constexpr std::uint32_t kLineDivisorAboveMaximum = 478;
constexpr std::uint32_t kLineNamedTimebase = 546;
constexpr std::uint32_t kLineSelectNoSubExpert = 599;
constexpr std::int32_t kTagSourceAttribute = 166;
constexpr std::int32_t kTagSourceName = 5;
constexpr std::int32_t kTagRate = 81;
// An absolute tolerance, not a relative one. Near 100 MHz it spans several steps of a double, but
// from about 537 MHz upwards neighbouring doubles lie further apart than this, so there only equal
// values match.
constexpr double kTolerance = 1e-7;
constexpr nArbo200::tAttributeID kAttrExport20MHzTimebase = 5719;
constexpr nArbo200::tAttributeID kAttrExport10MHzRefClock = 8814;

struct tNamedTimebase {
  const char16_t* name;
  double frequency;
};
// reportActualRate looks for these names as substrings of the source, so a device prefix does not
// matter. No name contains another, so the order of the entries is free.
constexpr tNamedTimebase kNamedTimebases[] = {{u"100kHzTimebase", 100000.0},
                                              {u"10MHzRefClock", 10000000.0},
                                              {u"20MHzTimebase", 20000000.0},
                                              {u"80MHzTimebase", 80000000.0},
                                              {u"100MHzTimebase", 100000000.0}};

// x < y, and not within the tolerance.
bool clearlyBelow(double x, double y) noexcept { return x < y && !(std::fabs(x - y) < kTolerance); }
// Tolerant form of x <= y: atMost(5.00000005, 5.0) is true, since the excess of 5e-8 is below the
// tolerance.
bool atMost(double x, double y) noexcept { return !clearlyBelow(y, x); }

// Both spellings stand for the internal clock. The name is compared whole, without stripping a
// device prefix.
bool isNoRouteName(const tString& name) noexcept { return name.empty() || name == tString(u"OnboardClock"); }

// Skips the write when the coerced value is already equal, so recomputing the same result does not
// set the attribute again. The comparison is exact, without the tolerance.
template <class T>
void replaceCoerced(nArbo200::tAttribute<T>& attribute, const T& value, tStatus2& status) {
  if (status.isNotFatal() && !(attribute.coerced() == value)) attribute.setCoercedValue(value, status);
}

bool isZero(const nTrell100::tGUID& guid) noexcept { return guid == nTrell100::tGUID(); }

}  // namespace

tTimingExpert::tTimingExpert() noexcept
    : _rate(kAttrSampleRate), _divisor(kAttrSampleClockDivisor), _terminal(kAttrSampleClockTerminal) {}

// The routes and the sub-expert were given the block when they were made, so they go first and the
// block goes last.
tTimingExpert::~tTimingExpert() {
  delete _clockExportRoute;
  delete _sampleClockRoute;
  if (_subExpert != nullptr) {
    std::int32_t word = 0;
    nTrell100::tObject* object = _subExpert;
    // The sub-expert came from the broker by name, so its own class object has to destroy it. The
    // result word is not examined.
    object->getClass()->deleteInstance(object, word);
  }
  delete _routeHandler;
  delete _block;
}

// ------------------------------------------------------------------ iTimingExpert

nTrell100::tObject* tTimingExpert::queryExpertInterface(const nTrell100::tClassID&, tStatus2&) { return nullptr; }
// The string makes no difference here: this overload returns null for any id, and attributes are
// found through the overload that takes the id alone.
nArbo200::iAttribute* tTimingExpert::getAttributePtr(nArbo200::tAttributeID, const tString&, tStatus2&) {
  return nullptr;
}
nArbo200::iAttribute* tTimingExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  return _map.getAttributePtr(id, status);
}
nTrell100::tObject* tTimingExpert::queryReserved(tStatus2&) { return nullptr; }
void tTimingExpert::notifyReserved(tStatus2&) {}
void tTimingExpert::exportTimingAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isNotFatal()) _map.exportAttributes(writer, status);
}

// ------------------------------------------------------------------ initialize

void tTimingExpert::initialize(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                               nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                               const nHolvar100::tDeviceDescription* description, const iAttributeHash& hash,
                               const tRouteString& signalName, tStatus2& status) {
  if (status.isFatal()) return;
  // The map is set up before anything is added to it. The sub-expert and the routes receive this
  // same map later.
  _map.initialize(&taskFacade, hash, status);
  _map.addAttribute(_rate, status);
  _map.addAttribute(_divisor, status);
  _terminal.verifyAllocation(status);
  _map.addAttribute(_terminal, status);
  // Checked after the registration above, so a failed initialize still leaves the three attributes
  // known to the map.
  if (description == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineNoDescription);
    return;
  }
  if (status.isFatal()) return;
  _description = description;
  _simulated = getObjectPropertyU32(configuration, kPropertySimulatedDevice, status.statusWord());
  _timebase = description->timebase;
  _utilities = utilities;
  // Stored before the helpers run: makeRouteHandler and the ones after it read the members set
  // here instead of taking them as parameters.
  _device = device;
  makeRouteHandler(taskFacade, status);
  // With a default-constructed device id the setup ends here. There is then no sub-expert or
  // sample-clock route, and the clock methods report that the operation is not supported.
  if (isZero(_device)) return;
  // The divisor list ends with a zero. The end pointer stops on that zero and excludes it, so {1,
  // 200, 0} gives a range of two entries.
  if (_timebase != nullptr && _timebase->divisors != nullptr) {
    _divisorsBegin = _timebase->divisors;
    _divisorsEnd = _divisorsBegin;
    while (*_divisorsEnd != 0) ++_divisorsEnd;
  }
  makeSubExpert(taskFacade, status);
  if (status.isNotFatal()) {
    // The constructor reports through status as well, so a non-null pointer alone does not prove
    // that the route was set up.
    _sampleClockRoute = new (std::nothrow) tEdgeInvertibleInputRouteExpert(
        &taskFacade, utilities, _device, kAttrSampleClockSource, kAttrSampleClockEdge, _block, _map, status, 1);
    if (_sampleClockRoute == nullptr) storeStatus(status, nHolvar100::kOutOfMemory);
  }
  // The default terminal is the signal name qualified with the device. Qualifying needs the
  // utilities, so without them the default is left as it was.
  if (status.isNotFatal() && utilities != nullptr) {
    tString fullName;
    utilities->getFullyQualifiedName(signalName, _device, fullName, status);
    _terminal.setDefaultValue(fullName, status);
    _terminal.verifyAllocation(status);
  }
  makeClockExport(taskFacade, status);
}

void tTimingExpert::makeRouteHandler(nArbo200::iTaskFacade& taskFacade, tStatus2& status) {
  if (status.isFatal()) return;
  const nPavo100::tEnvironmentID environment(2, 0, "");
  // Only this family gets a route handler, along with a block that points to it. For other devices
  // _routeHandler stays null, which is why its later uses test it first.
  if (_description->family != nullptr && _description->family->familyCode == nHolvar100::kFamilyNetworkCarrier) {
    _routeHandler = new (std::nothrow) tK401RouteHandlerSettingsManager();
    if (_routeHandler != nullptr && status.isNotFatal()) {
      nPavo100::tPlatformString supervisor;
      supervisor.assign("nHolvar100::tK401RouteHandlerSupervisor");
      _routeHandler->initialize(taskFacade, environment, supervisor, status);
      if (status.isNotFatal())
        _routeHandler->getSettings().identifier = nPavo100::tGeneralIdentifier(_device, "K401RouteHandler", 0);
      clearRouteHandlerUsage(status);
    }
    auto* block = new (std::nothrow) tK401RouteSpecifierStrategyParamBlock();
    if (block != nullptr) {
      block->deviceDescription = _description;
      block->routeHandlerSettings = _routeHandler;
      block->terminalUtilities = _utilities;
    }
    _block = block;
  } else {
    _block = new (std::nothrow) tRilxRouteSpecifierStrategyParamBlock();
  }
  // Every route of the expert goes through the block: none is made without it.
  if (_block == nullptr) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

// Having no timebase or no class name is not an error: the sub-expert stays null and status is
// untouched. The name is reached through two pointers, and both are tested before the second is
// followed.
void tTimingExpert::makeSubExpert(nArbo200::iTaskFacade& taskFacade, tStatus2& status) {
  if (status.isFatal() || _timebase == nullptr || _timebase->subExpertClass == nullptr ||
      *_timebase->subExpertClass == nullptr)
    return;
  _subExpert = nHolvar100::createByName<tTimebaseSubExpert>(*_timebase->subExpertClass, status.statusWord());
  if (_subExpert != nullptr) _subExpert->initialize(&taskFacade, _utilities, _device, _timebase, _block, _map, status);
}

// Exports at most one clock. The 20 MHz timebase wins when the device has both, and the attribute
// id and signal name are chosen together because the route is made from one and driven with the
// other.
void tTimingExpert::makeClockExport(nArbo200::iTaskFacade& taskFacade, tStatus2& status) {
  if (status.isFatal() || _timebase == nullptr || _timebase->exportFlag == 0) return;
  nArbo200::tAttributeID exportID = 0;
  if (_timebase->has20MHzTimebase != 0) {
    exportID = kAttrExport20MHzTimebase;
    _clockExportSignal = u"20MHzTimebase";
  } else if (_timebase->has10MHzReferenceClock != 0) {
    exportID = kAttrExport10MHzRefClock;
    _clockExportSignal = u"10MHzRefClock";
  } else {
    return;
  }
  _clockExportRoute = new (std::nothrow) tOutputRouteExpert();
  if (_clockExportRoute == nullptr) return;
  _clockExportRoute->initialize(&taskFacade, _utilities, _device, exportID, _block, _map, status);
}

// Does nothing, without an error, on devices for which makeClockExport made no route.
void tTimingExpert::exportClock(tStatus2& status) {
  if (status.isFatal() || _clockExportRoute == nullptr || _clockExportSignal == nullptr) return;
  const tRouteString signal(_clockExportSignal);
  // A failed allocation shows up as a flag on the string, not as an exception, so it has to be
  // tested before the string is used.
  if (signal.allocationFailed()) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  _clockExportRoute->exportToTerminals(signal, 0, status, nullptr);
}

// ------------------------------------------------------------------ control operations

void tTimingExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  // The operations go in as clock export, sub-expert, sample clock, then route handler.
  // Uncommitting reverses the first three and still puts the handler last.
  if (_clockExportRoute != nullptr) _clockExportRoute->addCommitControlOperation(adder, status);
  if (_subExpert != nullptr) _subExpert->addCommitControlOperations(adder, status);
  if (_sampleClockRoute != nullptr) _sampleClockRoute->addCommitControlOperation(adder, status);
  if (_routeHandler != nullptr) adder.addItem({_routeHandler->getPrimitiveID(), 1}, status);
}

void tTimingExpert::addUncommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_sampleClockRoute != nullptr) _sampleClockRoute->addUncommitControlOperation(adder, status);
  if (_subExpert != nullptr) _subExpert->addUncommitControlOperations(adder, status);
  if (_clockExportRoute != nullptr) _clockExportRoute->addUncommitControlOperation(adder, status);
  if (_routeHandler != nullptr) adder.addItem({_routeHandler->getPrimitiveID(), 4}, status);
}

// Starting and stopping add no operations here; the routes contribute theirs at commit and
// uncommit.
void tTimingExpert::addStartControlOperations(tControlOperationAdder&, tStatus2&) {}
void tTimingExpert::addStopControlOperations(tControlOperationAdder&, tStatus2&) {}
void tTimingExpert::notifyClocksComputed(tStatus2&) {}

// ------------------------------------------------------------------ clocks

void tTimingExpert::routeSampleClock(const tRouteString& source, const tRouteString& destination, tStatus2& status,
                                     std::uint32_t modifiers) {
  if (status.isFatal()) return;
  if (_sampleClockRoute == nullptr) {
    storeStatus(status, nHolvar100::kOperationNotSupported);
    return;
  }
  // An empty source leaves the choice of source to the route expert, and modifiers is not passed
  // on in that case. computeSampleClockDivisor calls it this way.
  if (source.empty()) {
    _sampleClockRoute->routeSourceWithEdgeTo(destination, std::string(), status);
  } else {
    _sampleClockRoute->route(source, destination, modifiers, std::string(), status);
  }
}

// Sets the flag to 1 when the source attribute is not at its default. If the query fails, the flag
// keeps its previous value.
void tTimingExpert::noteSampleClockSource(tStatus2& status) {
  if (status.isFatal() || _sampleClockRoute == nullptr) return;
  const bool isDefault = _sampleClockRoute->isSourceDefault(status);
  if (status.isNotFatal()) _externalSampleClock = isDefault ? 0 : 1;
}

// Zeroes only the usage fields listed below and leaves the rest of the settings, such as the
// identifier, alone. A fatal status leaves them as they were.
void tTimingExpert::clearRouteHandlerUsage(tStatus2& status) {
  if (_routeHandler == nullptr) return;
  auto& record = _routeHandler->getSettings();
  for (std::uint32_t* field :
       {&record.pfi0Usage, &record.pfi0Input, &record.pfi0Output, &record.pfi0Invert, &record.field5, &record.pfi1Usage,
        &record.pfi1Input, &record.pfi1Output, &record.pfi1Invert})
    if (status.isNotFatal()) *field = 0;
}

void tTimingExpert::computeTimebaseRate(std::uint32_t divisor, const tRouteString& destination, tStatus2& status,
                                        f64k* rate, std::uint32_t treatAsInternal, std::uint32_t release,
                                        std::uint32_t refusedMode) {
  if (status.isFatal()) return;
  if (_subExpert == nullptr) {
    raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, kLineTimebaseRateNoSubExpert);
    return;
  }
  // Refreshes the flag first, because the next line derives from it what the sub-expert is told.
  noteSampleClockSource(status);
  // treatAsInternal affects just this call. The member keeps its value, so
  // computeSampleClockDivisor still sees the source as external.
  const std::uint32_t external = _externalSampleClock != 0 && treatAsInternal == 0 ? 1 : 0;
  _subExpert->computeDivisor(divisor, destination, status, external, release, refusedMode);
  if (rate != nullptr) _subExpert->getRate(*rate, status);
}

// Narrows a list of divisors to those that can reach the requested rate and returns the first.
// first and last are optional and work both ways: a non-null pointer inside them replaces the
// device's own list, and the narrowed range is written back. The list must ascend, since its ends
// are taken as the fastest and slowest choices.
std::uint32_t tTimingExpert::selectDivisor(const f64k& requestedRate, double lowFactor, double highFactor,
                                           tStatus2& status, const std::uint32_t** first, const std::uint32_t** last) {
  if (_subExpert == nullptr) {
    if (status.isNotFatal()) raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, kLineSelectNoSubExpert);
    return 0;
  }
  f64k source;
  _subExpert->getSourceRate(source, status);
  const std::uint32_t* begin = first != nullptr && *first != nullptr ? *first : _divisorsBegin;
  const std::uint32_t* end = last != nullptr && *last != nullptr ? *last : _divisorsEnd;
  // Nothing to choose from: the list is empty.
  if (begin == nullptr || begin >= end) return 0;
  if (requestedRate.isSet()) {
    // Without a requested rate the range stays whole. A fatal status makes the request 0, which
    // for a positive source rate and factors selects the largest divisor.
    const double r = status.isFatal() ? 0.0 : requestedRate.value;
    if (!source.isSet()) {
      end = begin + 1;
    } else {
      const double m = source.value;
      // A divisor d serves rates from m / (d * highFactor) to m / (d * lowFactor). With m = 20 MHz
      // and factors 2 and 65536, d = 1 covers about 305 Hz to 10 MHz and d = 200 covers about 1.5
      // Hz to 50 kHz. A request of 1 kHz keeps both and returns 1, while 100 Hz returns 200.
      const auto qualifies = [&](std::uint32_t d) {
        return atMost(m / (d * highFactor), r) && atMost(r, m / (d * lowFactor));
      };
      // Slower than the largest divisor can go: keep only that one. The next branch does the same
      // with the smallest divisor for a request that is too fast. In the example, 1 Hz gives 200
      // and 15 MHz gives 1.
      if (clearlyBelow(r, m / (end[-1] * highFactor))) {
        begin = end - 1;
      } else if (clearlyBelow(m / (begin[0] * lowFactor), r)) {
        end = begin + 1;
      } else {
        const std::uint32_t* newBegin = begin;
        while (newBegin != end && !qualifies(*newBegin)) ++newBegin;
        // The request can fall into a gap between two windows. Nothing qualifies then, the
        // backward scan finds nothing either, and the whole range is kept.
        if (newBegin == end) newBegin = begin;
        // Scans backwards for the last divisor that qualifies. Entries between the first and last
        // matches stay in the range without a test of their own.
        for (const std::uint32_t* p = end; p != newBegin;) {
          --p;
          if (qualifies(*p)) {
            end = p + 1;
            break;
          }
        }
        begin = newBegin;
      }
    }
  }
  if (first != nullptr) *first = begin;
  if (last != nullptr) *last = end;
  return *begin;
}

// Routes the sample clock and, when it is internal, derives the divisor and the real rate. It
// reads the external flag and timebase rate left by computeTimebaseRate, so that call belongs
// before this one.
void tTimingExpert::computeSampleClockDivisor(std::uint32_t minimumDivisor, std::uint32_t maximumDivisor,
                                              const tRouteString& destination, tStatus2& status,
                                              nArbo200::iAttribute** sourceAttribute, f64k* actualRate,
                                              tDivisorFunction divisorFunction, std::uint32_t release,
                                              std::uint32_t stepMode, std::uint32_t step,
                                              const std::uint32_t* allowedMultiples, std::uint32_t* chosenMultiple) {
  if (status.isFatal()) return;
  if (_subExpert == nullptr || _sampleClockRoute == nullptr) {
    raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, kLineDivisorNoSubExpert);
    return;
  }
  auto& source = _sampleClockRoute->sourceAttribute();
  // A source set explicitly to the onboard clock can raise the external flag, so the name is
  // tested as well. Step mode is refused only for a source that really names something else.
  if (stepMode != 0 && _externalSampleClock != 0 && !isNoRouteName(source.getDesiredValue())) {
    tGenericStatusDescription description;
    description.addPropertyIDItem(kTagSourceAttribute, source.getID());
    description.addStringItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue,
                              std::u16string(source.getDesiredValue().view()));
    raiseStatus(status, kStepModeNeedsOnboardClock, kSource, kLineStepModeSource, &description);
    return;
  }
  // Releasing ends here: no divisor is computed, and neither actualRate nor sourceAttribute is
  // written.
  if (release != 0) {
    _sampleClockRoute->releaseRoute(status);
    return;
  }
  routeSampleClock(tRouteString(), destination, status, 0);
  _rateComputed = 1;
  if (_externalSampleClock == 0) {
    computeInternalDivisor(minimumDivisor, maximumDivisor, status, divisorFunction, stepMode, step, allowedMultiples,
                           chosenMultiple);
    // Only an unknown timebase rate leaves early. After other errors the code goes on, so
    // sourceAttribute is still written.
    if (status.getCode() == kTimebaseRateUnknown) return;
  } else if (status.isNotFatal() && _rate.isAtDefault()) {
    _rateComputed = 0;
  }
  if (actualRate != nullptr) reportActualRate(*actualRate, status);
  if (sourceAttribute != nullptr) {
    nArbo200::iAttribute* external = nullptr;
    // Null tells the caller that the clock is internal; otherwise it receives the attribute that
    // names the source.
    if (_externalSampleClock != 0) external = &source;
    *sourceAttribute = external;
  }
}

void tTimingExpert::computeInternalDivisor(std::uint32_t minimumDivisor, std::uint32_t maximumDivisor, tStatus2& status,
                                           tDivisorFunction divisorFunction, std::uint32_t stepMode, std::uint32_t step,
                                           const std::uint32_t* allowedMultiples, std::uint32_t* chosenMultiple) {
  f64k timebase;
  _subExpert->getRate(timebase, status);
  // A divisor that is not at its default is kept. The limits and step mode are then skipped, and
  // only the rate at the end is derived from it.
  if (status.isNotFatal() && _divisor.isAtDefault()) {
    if (!timebase.isSet()) {
      auto* timebaseRate =
          nTrell100::cast<nArbo200::tAttribute<double>>(_map.getAttributePtr(kAttrSampleClockTimebaseRate, status));
      if (timebaseRate == nullptr) {
        storeStatus(status, nHolvar100::kWrongObjectClass);
        return;
      }
      tConflictingAttributesStatusDescription description;
      description.addAttributeF64(kAttrSampleClockTimebaseRate, timebaseRate->coerced());
      description.addAttributeF64(kAttrSampleRate, _rate.coerced());
      description.addAttributeString(kAttrSampleClockDivisor, u"-");
      raiseStatus(status, kTimebaseRateUnknown, kSource, kLineTimebaseRateUnknown, &description);
      return;
    }
    const double requested = _rate.getDesiredValue();
    // The callback decides how the ratio is rounded. For 3000 Hz from 20 MHz the ratio is about
    // 6666.67; a function that rounds up returns 6667, and the coerced rate becomes about 2999.85
    // Hz.
    std::uint32_t d = divisorFunction(timebase.value / requested);
    // A divisor below the minimum means that the rate is too high. The report includes the highest
    // possible rate: 20 MHz with a minimum of 2 gives 10 MHz.
    if (d < minimumDivisor) {
      tGenericStatusDescription description;
      description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, kAttrSampleRate);
      nHolvar100::nQVGarrow_1_0::addDoubleReportItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, requested,
                                                     description, description.ownStatus());
      nHolvar100::nQVGarrow_1_0::addDoubleReportItem(nHolvar100::nQVGarrow_1_0::kTagMaximum,
                                                     timebase.value / minimumDivisor, description,
                                                     description.ownStatus());
      raiseStatus(status, nHolvar100::kRateTooHighForTimebase, kSource, kLineRateTooHigh, &description);
    } else if (d > maximumDivisor) {
      // Reported only outside step mode and when status holds no earlier code, so a previous
      // warning is not replaced. The divisor is limited to the maximum in either case.
      if (stepMode == 0 && status.getCode() == 0)
        raiseStatus(status, kDivisorAboveMaximum, kSource, kLineDivisorAboveMaximum);
      d = maximumDivisor;
    }
    // Step mode needs a divisor that is a multiple of step. The division truncates, so step 4
    // turns 27 into q = 6 and the divisor into 24.
    if (stepMode != 0 && step != 0 && status.isNotFatal()) {
      std::uint32_t q = d / step;
      // The list ascends and ends with a zero. The scan stops at the first entry not below q, and
      // an entry above q is exchanged for the one before it. With {1, 2, 5, 10, 0}, q = 6 becomes
      // 5 and q = 12 becomes 10, while q = 0 takes the first entry, 1.
      if (allowedMultiples != nullptr && *allowedMultiples != 0) {
        const std::uint32_t* p = allowedMultiples;
        while (*p != 0 && *p < q) ++p;
        // Past the list the last multiple, below its first entry the first.
        if (*p == 0) {
          q = p[-1];
        } else if (*p > q) {
          q = p == allowedMultiples ? *p : p[-1];
        }
      }
      if (chosenMultiple != nullptr) *chosenMultiple = q;
      d = q * step;
    }
    replaceCoerced(_divisor, d, status);
  }
  const double rate = timebase.isSet() && status.isNotFatal() ? timebase.value : 0.0;
  // Read back from the attribute, so the rate follows the divisor in force, whether it was
  // computed above or set by the user.
  const std::uint32_t divisor = _divisor.getCoercedValue(status);
  replaceCoerced(_rate, rate / divisor, status);
}

// Returns the coerced rate, or 0 if none was computed. For an external source that names a known
// timebase, it first checks that the rate agrees with that timebase.
void tTimingExpert::reportActualRate(f64k& actualRate, tStatus2& status) {
  if (_rateComputed == 0) {
    replaceCoerced(_rate, 0.0, status);
    const double current = _rate.getCoercedValue(status);
    actualRate.setValue(current);
    return;
  }
  if (_externalSampleClock != 0) {
    const tString& source = _sampleClockRoute->sourceAttribute().getDesiredValue();
    for (const tNamedTimebase& named : kNamedTimebases) {
      if (source.find(std::u16string_view(named.name)) == tString::npos) continue;
      const double current = _rate.getCoercedValue(status);
      if (status.isFatal()) return;
      // A source containing 20MHzTimebase with a rate of 1 MHz is a mismatch, because such a clock
      // is used undivided. The exact comparison comes first and the tolerance absorbs rounding.
      if (current != named.frequency && !(std::fabs(current - named.frequency) < kTolerance)) {
        tGenericStatusDescription description;
        nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagRate, current, description, description.ownStatus());
        description.addStringItem(kTagSourceName, std::u16string(source.view()));
        raiseStatus(status, kNamedTimebaseRateMismatch, kSource, kLineNamedTimebase, &description);
        break;
      }
    }
  }
  const double current = _rate.getCoercedValue(status);
  // A fatal status, including one raised by the check above, leaves actualRate as the caller
  // passed it.
  if (status.isNotFatal()) actualRate.setValue(current);
}

}  // namespace nHoldex100
