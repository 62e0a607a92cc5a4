/*
 * Implements two ways of making a route, picked by the run-time class of a parameter block. The
 * first forwards its calls to a routing specifier, which also yields the commit and uncommit
 * operations. The second merely stores source, destination, modifiers and attribute IDs, and does
 * its work in compile(): it resolves both names, tests them against per-attribute rules and a
 * table of internal routes, and writes PFI usage into a settings record. Its setters therefore
 * have to run before compile(), and a line claimed by one route is seen by later routes on the
 * same record. Errors travel in the status argument.
 */
#include "experts/routes/routeSpecifierStrategy.h"

#include <new>

#include "nWenda100/description.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/codePage.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

using nHolvar100::kAttrExportOutputTerminals5653;
using nHolvar100::kAttrExportOutputTerminals5767;
using nHolvar100::kAttrExportOutputTerminals6381;
using nHolvar100::kAttrMasterTimebaseSource;
using nHolvar100::kAttrPauseTriggerSource;
using nHolvar100::kAttrReferenceTriggerOutputTerminals;
using nHolvar100::kAttrReferenceTriggerSource;
using nHolvar100::kAttrSampleClockOutputTerminals;
using nHolvar100::kAttrSampleClockSource;
using nHolvar100::kAttrSampleClockTimebaseSource;
using nHolvar100::kAttrStartTriggerOutputTerminals;
using nHolvar100::kAttrStartTriggerSource;

// These definitions give the classes the run-time identity that nTrell100::cast tests when a
// strategy is chosen.
HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iRouteSpecifierStrategyParamBlock,
                                     "nHoldex100::iRouteSpecifierStrategyParamBlock");
HOLVARU_DEFINE_BROKER_CLASS(tRilxRouteSpecifierStrategyParamBlock, "nHoldex100::tRilxRouteSpecifierStrategyParamBlock");
HOLVARU_DEFINE_BROKER_CLASS(tK401RouteSpecifierStrategyParamBlock, "nHoldex100::tK401RouteSpecifierStrategyParamBlock");
HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iRouteSpecifierStrategy, "nHoldex100::iRouteSpecifierStrategy");
HOLVARU_DEFINE_BROKER_CLASS(tRilxRouteSpecifierStrategy, "nHoldex100::tRilxRouteSpecifierStrategy");
HOLVARU_DEFINE_BROKER_CLASS(tK401RouteSpecifierStrategy, "nHoldex100::tK401RouteSpecifierStrategy");

namespace {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

// Goes into raised errors with a number that differs at each raiseStatus() call here, so a report
// can be traced to the check that failed.
constexpr char kK401Unit[] = "tK401RouteSpecifierStrategy";
constexpr std::int32_t kRouteNotSupported = -89136;
constexpr std::int32_t kTerminalInUse = -201281;

// Report items of the route errors.
constexpr std::int32_t kItemRouteSource = 5;
constexpr std::int32_t kItemRouteDestination = 6;
constexpr std::int32_t kItemTerminal = 28;
// Added twice to the terminal-in-use error: first the attribute that holds the line, then the one
// that asked for it.
constexpr std::int32_t kItemAttribute = 264;

// Uses the non-throwing new, so running out of memory becomes a status and a null result instead
// of an exception. T comes first so callers name it while the argument types are deduced.
template <class T>
T* newStrategy(tStatus2& status, auto&&... arguments) {
  T* strategy = new (std::nothrow) T(arguments...);
  if (strategy == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return strategy;
}

// Reverses the numbering chosen in sourceRule(): 1 start, 2 reference, 3 pause. A usage of 0 does
// not get here, because usePFI0() returns before reporting when the line is free.
std::uint32_t pfi0UseAttribute(std::uint32_t usage) {
  switch (usage) {
    case 1:
      return kAttrStartTriggerSource;
    case 2:
      return kAttrReferenceTriggerSource;
    default:
      return kAttrPauseTriggerSource;
  }
}

struct tInternalRoute {
  const char16_t* source;
  const char16_t* destination;
};
// Pairs are directed: PFI1 to ai/ConvertClock matches, the reverse does not. Names carry no device
// part, because compile() looks them up only after resolveLocal() has split it off.
constexpr tInternalRoute kInternalRoutes[] = {
    {u"ai/SampleEnd", u"ai/SampleStop"},
    {u"ai/ConvertClockTimebase", u"ai/SampleStop"},
    {u"ai/ConvertClockTimebase", u"ai/ConvertClock"},
    {u"PFI1", u"ai/ConvertClock"},
    {u"MasterTimebase", u"ai/ConvertClockTimebase"},
    {u"MasterTimebase", u"ai/ConvertClock"},
    {u"Low", u"ai/SampleStop"},
    {u"12.8MHzTimebase", u"MasterTimebase"},
    {u"13.1072MHzTimebase", u"MasterTimebase"},
};

bool isInternalRoute(const tRouteString& source, const tRouteString& destination) {
  for (const tInternalRoute& route : kInternalRoutes)
    if (source == route.source && destination == route.destination) return true;
  return false;
}

}  // namespace

// Returns a new object that the caller owns, or null with the status telling why. The strategy
// still needs its device, terminals and modifiers before it can compile.
iRouteSpecifierStrategy* createRouteSpecifierStrategy(iRouteSpecifierStrategyParamBlock* block, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nTrell100::cast<tRilxRouteSpecifierStrategyParamBlock>(block) != nullptr)
    return newStrategy<tRilxRouteSpecifierStrategy>(status);
  // Neither pointer taken from the block is tested for null here; compile() does that.
  if (auto* k401 = nTrell100::cast<tK401RouteSpecifierStrategyParamBlock>(block); k401 != nullptr)
    return newStrategy<tK401RouteSpecifierStrategy>(status, k401->routeHandlerSettings, k401->terminalUtilities);
  nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
  return nullptr;
}

// ------------------------------------------------------------ routing library

void tRilxRouteSpecifierStrategy::initialize(nTrell100::tObject* taskFacade, tStatus2& status) {
  if (status.isFatal()) return;
  // The facade arrives as a plain tObject, but the specifier needs its settings-manager interface.
  // If the cast fails, the specifier stays uninitialized and the status is set.
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(taskFacade);
  if (manager == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  _specifier.initialize(*manager, status);
}

// From here to release() the calls are forwarded with no status test of their own, so how an
// earlier error is treated is up to the specifier.
void tRilxRouteSpecifierStrategy::setDefaultDevice(const nTrell100::tGUID& device, tStatus2& status) {
  _specifier.setDefaultDevice(device, status);
}
void tRilxRouteSpecifierStrategy::setSource(const tRouteString& source, tStatus2& status) {
  _specifier.setSource(source, status);
}
void tRilxRouteSpecifierStrategy::setDestination(const tRouteString& destination, tStatus2& status) {
  _specifier.setDestination(destination, status);
}
void tRilxRouteSpecifierStrategy::setDestinations(const tRouteStringList& destinations, tStatus2& status) {
  _specifier.setDestinations(destinations, status);
}
void tRilxRouteSpecifierStrategy::setPassthroughTerminalGroupName(const std::string& name, tStatus2& status) {
  _specifier.setPassthroughTerminalGroupName(name, status);
}
void tRilxRouteSpecifierStrategy::setSignalModifiers(std::uint32_t modifiers, tStatus2& status) {
  _specifier.setSignalModifiers(modifiers, status);
}
void tRilxRouteSpecifierStrategy::attachAttributeToPolarity(std::int32_t id, tStatus2& status) {
  _specifier.attachAttributeToPolarity(id, status);
}
void tRilxRouteSpecifierStrategy::attachAttributeToSource(std::int32_t id, tStatus2& status) {
  _specifier.attachAttributeToSource(id, status);
}
void tRilxRouteSpecifierStrategy::attachAttributeToDestination(std::int32_t id, tStatus2& status) {
  _specifier.attachAttributeToDestination(id, status);
}
void tRilxRouteSpecifierStrategy::setErrorOnIdenticalTerminals(std::uint32_t flag, tStatus2& status) {
  _specifier.setErrorOnIdenticalTerminals(flag, status);
}
std::uint32_t tRilxRouteSpecifierStrategy::expectsControlOperations(tStatus2& status) {
  return _specifier.expectsControlOperations(status);
}
void tRilxRouteSpecifierStrategy::compile(tStatus2& status) { _specifier.compile(status); }
nPavo100::tControlOperation tRilxRouteSpecifierStrategy::getCommitControlOperation(tStatus2& status) {
  return _specifier.getCommitControlOperation(status);
}
nPavo100::tControlOperation tRilxRouteSpecifierStrategy::getUncommitControlOperation(tStatus2& status) {
  return _specifier.getUncommitControlOperation(status);
}
void tRilxRouteSpecifierStrategy::release(tStatus2& status) { _specifier.release(status); }

// -------------------------------------------------------------- network carriers

void tK401RouteSpecifierStrategy::initialize(nTrell100::tObject*, tStatus2&) {}

// The setters of this strategy only record values, and keep the old value while the status is
// fatal. Apart from a destination list that is too long or a group name, nothing is judged before
// compile().
void tK401RouteSpecifierStrategy::setDefaultDevice(const nTrell100::tGUID& device, tStatus2& status) {
  if (status.isNotFatal()) _device = device;
}

void tK401RouteSpecifierStrategy::setSource(const tRouteString& source, tStatus2& status) {
  if (status.isNotFatal()) _source = source;
}

void tK401RouteSpecifierStrategy::setDestination(const tRouteString& destination, tStatus2& status) {
  if (status.isNotFatal()) _destination = destination;
}

// Holds one destination at most: two or more raise an error, one is stored, and an empty list
// leaves any earlier _destination in place.
void tK401RouteSpecifierStrategy::setDestinations(const tRouteStringList& destinations, tStatus2& status) {
  if (status.isFatal()) return;
  if (destinations.size() > 1) {
    raiseStatus(status, kRouteNotSupported, kK401Unit, 108);
  } else if (destinations.size() == 1) {
    setDestination(destinations[0], status);
  }
}

// An empty name means no group and passes, so callers may set it unconditionally.
void tK401RouteSpecifierStrategy::setPassthroughTerminalGroupName(const std::string& name, tStatus2& status) {
  if (status.isNotFatal() && !name.empty()) raiseStatus(status, nHolvar100::kOperationNotSupported, kK401Unit, 94);
}

// Of these bits, the rules below read only kSignalInvert.
void tK401RouteSpecifierStrategy::setSignalModifiers(std::uint32_t modifiers, tStatus2& status) {
  if (status.isNotFatal()) _modifiers = modifiers;
}

void tK401RouteSpecifierStrategy::attachAttributeToPolarity(std::int32_t id, tStatus2& status) {
  if (status.isNotFatal()) _polarityAttribute = static_cast<std::uint32_t>(id);
}

// The attribute ID selects the case in sourceRule(); without a recognized one, only the
// destination rule or the internal table can accept the route.
void tK401RouteSpecifierStrategy::attachAttributeToSource(std::int32_t id, tStatus2& status) {
  if (status.isNotFatal()) _sourceAttribute = static_cast<std::uint32_t>(id);
}

void tK401RouteSpecifierStrategy::attachAttributeToDestination(std::int32_t id, tStatus2& status) {
  if (status.isNotFatal()) _destinationAttribute = static_cast<std::uint32_t>(id);
}

// The flag has no effect here; compile() decides by its rules alone.
void tK401RouteSpecifierStrategy::setErrorOnIdenticalTerminals(std::uint32_t, tStatus2&) {}

// Zero tells callers not to ask for control operations: a route made here takes effect through the
// settings record.
std::uint32_t tK401RouteSpecifierStrategy::expectsControlOperations(tStatus2&) { return 0; }

// Asking for an operation is an error for a strategy that expects none. The returned pair is the
// same on every path, so the status is what callers must read.
nPavo100::tControlOperation tK401RouteSpecifierStrategy::getCommitControlOperation(tStatus2& status) {
  if (status.isNotFatal()) raiseStatus(status, nHolvar100::kInvalidArgument, kK401Unit, 201);
  return {0xFFFFFFFFu, 0};
}

nPavo100::tControlOperation tK401RouteSpecifierStrategy::getUncommitControlOperation(tStatus2& status) {
  if (status.isNotFatal()) raiseStatus(status, nHolvar100::kInvalidArgument, kK401Unit, 209);
  return {0xFFFFFFFFu, 0};
}

// The settings record is left alone, so PFI usage written by compile() outlives the release.
void tK401RouteSpecifierStrategy::release(tStatus2&) {}

// Accepts the route if at least one of three tests does: the source rule, the destination rule or
// the internal table.
void tK401RouteSpecifierStrategy::compile(tStatus2& status) {
  if (status.isFatal()) return;
  if (_settings == nullptr || _utilities == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kK401Unit, 175);
    return;
  }
  // An empty name resolves to an empty string without an error, so a route with only one side set
  // still reaches the rules.
  const tRouteString source = resolveLocal(_source, status);
  const tRouteString destination = resolveLocal(_destination, status);
  // Both rules run even if the first accepts, since each may have its own line to write: a start
  // trigger source claims PFI0 while a sample clock output claims PFI1. The status test before
  // each step stops further writes once one has failed.
  const bool sourceHandled = status.isNotFatal() && sourceRule(source, destination, status);
  const bool destinationHandled = status.isNotFatal() && destinationRule(destination, status);
  // A table match writes nothing to the record; it only keeps the error below from being raised.
  const bool internal = status.isNotFatal() && isInternalRoute(source, destination);
  // If a name failed to resolve, all three flags are false, but the call then returns at once and
  // the first error stands.
  if (!sourceHandled && !destinationHandled && !internal) raiseRouteNotSupported(status);
}

// Turns a name into its local part on _device by qualifying it fully and splitting it again, so
// that different spellings of one terminal compare equal in the rules.
tRouteString tK401RouteSpecifierStrategy::resolveLocal(const tRouteString& name, tStatus2& status) {
  if (status.isFatal() || name.empty()) return tRouteString();
  // Name failures are collected apart from the caller's status, because they are reported as an
  // unsupported route and not as the lookup's own error.
  tStatus2 local;
  tRouteString fullName;
  _utilities->getFullyQualifiedName(name, _device, fullName, local);
  nTrell100::tGUID device;
  std::string narrow;
  _utilities->parseTerminalName(fullName, device, narrow, local);
  std::u16string wide;
  // The rules compare against UTF-16 literals, so the narrow name has to be widened. A failed
  // conversion goes to the caller's status, not to the local one.
  nHolvar100::nQVGarrow_1_0::toWideString(narrow, wide, status);
  tRouteString result(wide);
  if (result.allocationFailed()) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  // A name that does not resolve, or names another device's terminal.
  if (local.isFatal() || !(device == _device)) raiseRouteNotSupported(status);
  return result;
}

// Serves error reports, where a second failure would be in the way: if the name cannot be
// qualified, it comes back as given.
tRouteString tK401RouteSpecifierStrategy::fullNameOr(const tRouteString& name) {
  tStatus2 local;
  tRouteString fullName;
  _utilities->getFullyQualifiedName(name, _device, fullName, local);
  return local.isFatal() ? name : fullName;
}

void tK401RouteSpecifierStrategy::raiseRouteNotSupported(tStatus2& status) {
  // Keeps the first error; callers can therefore call this without testing the status.
  if (status.isFatal()) return;
  nWenda100::tStatus2Description description;
  // Catches failures while the report is being filled and is then dropped, so the route error is
  // raised even with items lacking.
  tStatus2 items;
  // Reports the stored names, not the resolved ones, since a failed resolution may be the reason
  // for the error.
  description.addReportItem(
      kItemRouteSource, nWenda100::tIntrinsicTypeReportable<std::u16string>(fullNameOr(_source).toU16String()), items);
  description.addReportItem(kItemRouteDestination,
                            nWenda100::tIntrinsicTypeReportable<std::u16string>(fullNameOr(_destination).toU16String()),
                            items);
  raiseStatus(status, kRouteNotSupported, kK401Unit, 634, &description);
}

// The pointer to member lets one status test guard every write to the record:
// write(&tRecord::pfi0Usage, 2, status) sets pfi0Usage to 2, or nothing after an error.
void tK401RouteSpecifierStrategy::write(std::uint32_t nHolvar100::tK401RouteHandlerSettings::*field,
                                        std::uint32_t value, const tStatus2& status) {
  if (status.isNotFatal()) _settings->getSettings().*field = value;
}

// True means PFI0 is free and the caller should claim it. False covers both a refusal and a
// terminal that needs no line, and only the status tells them apart.
bool tK401RouteSpecifierStrategy::usePFI0(const tRouteString& terminal, std::uint32_t usage, tStatus2& status) {
  if (terminal.empty()) {
    raiseRouteNotSupported(status);
    return false;
  }
  // These two are valid without occupying the line, so they return without an error and nothing is
  // written.
  if (terminal == u"Software" || terminal == u"High") return false;
  if (!(terminal == u"PFI0")) {
    raiseRouteNotSupported(status);
    return false;
  }
  const std::uint32_t current = _settings->getSettings().pfi0Usage;
  // Any earlier use blocks the line, even the same one. After a start trigger has set pfi0Usage to
  // 1, a reference trigger (2) gets an error naming both attributes, and a second start trigger is
  // refused as well.
  if (current == 0) return true;
  nWenda100::tStatus2Description description;
  tStatus2 items;
  tStatus2 local;
  tRouteString fullName;
  _utilities->getFullyQualifiedName(terminal, _device, fullName, local);
  // If the full name cannot be found, the report goes out without the terminal item.
  if (local.isNotFatal())
    description.addReportItem(kItemTerminal,
                              nWenda100::tIntrinsicTypeReportable<std::u16string>(fullName.toU16String()), items);
  description.addReportItem(kItemAttribute, nWenda100::tPropertyIDReportable(pfi0UseAttribute(current)), items);
  description.addReportItem(kItemAttribute, nWenda100::tPropertyIDReportable(pfi0UseAttribute(usage)), items);
  raiseStatus(status, kTerminalInUse, kK401Unit, 271, &description);
  return false;
}

// Unlike usePFI0(), treats an empty name as nothing to do, and answers a line already in use with
// the general route error.
bool tK401RouteSpecifierStrategy::usePFI1(const tRouteString& terminal, tStatus2& status) {
  if (terminal.empty() || status.isFatal()) return false;
  if (terminal == u"ai/SampleClockTimebase" || terminal == u"Software") return false;
  if (terminal == u"PFI1" && _settings->getSettings().pfi1Usage == 0) return true;
  raiseRouteNotSupported(status);
  return false;
}

// The result says whether a rule took charge of the route, not whether it succeeded. The trigger
// and sample clock cases return true even after a refusal, because the error is already in the
// status.
bool tK401RouteSpecifierStrategy::sourceRule(const tRouteString& source, const tRouteString& destination,
                                             tStatus2& status) {
  using tRecord = nHolvar100::tK401RouteHandlerSettings;
  const std::uint32_t inverted = (_modifiers & kSignalInvert) != 0 ? 1u : 0u;
  switch (_sourceAttribute) {
    case kAttrStartTriggerSource:
    case kAttrReferenceTriggerSource:
    case kAttrPauseTriggerSource: {
      // These numbers are stored in the record and must agree with pfi0UseAttribute(), which turns
      // them back into attributes.
      const std::uint32_t usage = _sourceAttribute == kAttrStartTriggerSource       ? 1u
                                  : _sourceAttribute == kAttrReferenceTriggerSource ? 2u
                                                                                    : 3u;
      // With kSignalInvert set, a start trigger on PFI0 records usage 1, input 1, invert 1, while
      // a pause trigger records usage 3, input 1 and invert 1 - 1 = 0.
      if (usePFI0(source, usage, status)) {
        write(&tRecord::pfi0Usage, usage, status);
        write(&tRecord::pfi0Input, 1, status);
        // A pause trigger pauses while its line is active, the opposite sense.
        write(&tRecord::pfi0Invert, usage == 3 ? 1u - inverted : inverted, status);
      }
      return true;
    }
    case kAttrSampleClockSource:
      if (usePFI1(source, status)) {
        write(&tRecord::pfi1Usage, 1, status);
        write(&tRecord::pfi1Input, 1, status);
        write(&tRecord::pfi1Invert, inverted, status);
      }
      return true;
    case kAttrSampleClockTimebaseSource:
      return source == u"MasterTimebase" && destination == u"ai/SampleClockTimebase";
    // A mismatch is not yet an error: 12.8MHzTimebase to MasterTimebase returns false here and is
    // then accepted by the internal table.
    case kAttrMasterTimebaseSource:
      return source == u"20MHzTimebase" && destination == u"MasterTimebase";
    default:
      return false;
  }
}

// Judges the destination alone; the source has no part in these rules.
bool tK401RouteSpecifierStrategy::destinationRule(const tRouteString& destination, tStatus2& status) {
  using tRecord = nHolvar100::tK401RouteHandlerSettings;
  const std::uint32_t inverted = (_modifiers & kSignalInvert) != 0 ? 1u : 0u;
  switch (_destinationAttribute) {
    case kAttrStartTriggerOutputTerminals:
      // The test for empty has to come first, because usePFI0() raises an error on an empty name.
      // The sample clock case needs no such test, as usePFI1() lets one pass.
      if (!destination.empty() && usePFI0(destination, 1, status)) {
        write(&tRecord::pfi0Usage, 1, status);
        write(&tRecord::pfi0Output, 1, status);
        write(&tRecord::pfi0Invert, inverted, status);
      }
      return true;
    case kAttrSampleClockOutputTerminals:
      if (usePFI1(destination, status)) {
        write(&tRecord::pfi1Usage, 1, status);
        write(&tRecord::pfi1Output, 1, status);
        write(&tRecord::pfi1Invert, inverted, status);
      }
      return true;
    // These exports are accepted only when no terminal is named. With one, the result is false and
    // the route fails unless another test in compile() accepts it.
    case kAttrReferenceTriggerOutputTerminals:
    case kAttrExportOutputTerminals5653:
    case kAttrExportOutputTerminals5767:
    case kAttrExportOutputTerminals6381:
      return destination.empty();
    default:
      return false;
  }
}

}  // namespace nHoldex100
