/*
 * Turns terminal names and trigger or polarity attributes into compiled routes. The base expert
 * owns a strategy, which receives source, destinations, group and modifiers before it is compiled,
 * and whose control operations are later passed to an adder. Input experts take the source from an
 * attribute and resolve it once until the route changes; output experts take the destinations from
 * a list attribute. Edge, level and polarity settings end up as the invert modifier.
 * Initialization must succeed first, because without a strategy the routing methods do nothing.
 */
#include "experts/routes/routeExperts.h"

#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

using nHolvar100::kAttrPauseTriggerLevel;
using nHolvar100::kAttrPauseTriggerSource;
using nHolvar100::kEdgeFalling;
using nHolvar100::kLevelLow;
using nHolvar100::kPolarityActiveLow;

HOLVARU_DEFINE_BROKER_CLASS(tOutputRouteExpert, "nHoldex100::tOutputRouteExpert");
HOLVARU_DEFINE_BROKER_CLASS(tEmbeddedSampleOutputRouteExpert, "nHoldex100::tEmbeddedSampleOutputRouteExpert");

namespace {

using nWenda100::tStatus2;
using tStringAttribute = nArbo200::tAttribute<tRouteString>;
using tStringListAttribute = tOutputRouteExpert::tStringVectorAttribute;

const std::string kNoGroup;

void outOfMemory(tStatus2& status) { nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory); }

// A list can be allocated while one of its strings is not, so the list and every entry are asked.
bool anyFlagged(const tRouteStringList& list) {
  if (list.allocationFailed()) return true;
  for (const tRouteString& entry : list)
    if (entry.allocationFailed()) return true;
  return false;
}

// The level route's sense is the plain rule's opposite.
std::uint32_t swapInversion(std::uint32_t modifiers) { return modifiers == kSignalInvert ? 0 : kSignalInvert; }

// Checks the default, desired and coerced values, because each can carry an allocation failure of
// its own. Both callers do this before the attribute goes into the map.
template <class tAttribute>
void verifyValues(const tAttribute& attribute, tStatus2& status) {
  tAttribute::_verifyAllocation(attribute.getDefaultValue(), status);
  tAttribute::_verifyAllocation(attribute.getDesiredValue(), status);
  tAttribute::_verifyAllocation(attribute.coerced(), status);
}

}  // namespace

// ------------------------------------------------------------------ base

tRouteExpert::~tRouteExpert() { delete _strategy; }

// The change is noted even when the release fails, so the next routeSourceTo hands the source to
// the strategy again.
void tRouteExpert::releaseRoute(tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  _strategy->release(status);
  _routeChanged = 1;
}

void tRouteExpert::initialize(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                              const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                              tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  _utilities = utilities;
  // Device and utilities are already stored at this point, but without a parameter block no
  // strategy is created.
  if (block == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, "tRouteExpert", 69);
    return;
  }
  // A repeated initialize replaces the earlier strategy, which this object owns.
  delete _strategy;
  _strategy = createRouteSpecifierStrategy(block, status);
  if (status.isFatal()) {
    // The pointer is cleared after the delete: the destructor would otherwise delete it again, and
    // the other methods take null as the sign to do nothing.
    delete _strategy;
    _strategy = nullptr;
    return;
  }
  _strategy->initialize(taskFacade, status);
  _strategy->setDefaultDevice(device, status);
  _routeChanged = 1;
}

// Flagged strings are refused before the strategy sees them, so a name that failed to allocate is
// not routed. The setters share one status that is not tested in between, and compile comes last
// because it works on what they have set.
void tRouteExpert::route(const tRouteString& source, const tRouteStringList& destinations, std::uint32_t modifiers,
                         const std::string& group, tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  if (source.allocationFailed() || anyFlagged(destinations)) return outOfMemory(status);
  _strategy->setSource(source, status);
  // The strategy now holds a source given by the caller. Marking the change makes routeSourceTo
  // put the attribute's source back instead of relying on what it set earlier.
  _routeChanged = 1;
  _strategy->setDestinations(destinations, status);
  _strategy->setPassthroughTerminalGroupName(group, status);
  _strategy->setSignalModifiers(modifiers, status);
  _strategy->setErrorOnIdenticalTerminals(1, status);
  _strategy->compile(status);
}

// Same sequence as for a list, with the single destination going through setDestination.
void tRouteExpert::route(const tRouteString& source, const tRouteString& destination, std::uint32_t modifiers,
                         const std::string& group, tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  if (source.allocationFailed() || destination.allocationFailed()) return outOfMemory(status);
  _strategy->setSource(source, status);
  _routeChanged = 1;
  _strategy->setDestination(destination, status);
  _strategy->setPassthroughTerminalGroupName(group, status);
  _strategy->setSignalModifiers(modifiers, status);
  _strategy->setErrorOnIdenticalTerminals(1, status);
  _strategy->compile(status);
}

void tRouteExpert::route(const tRouteString& source, const tRouteStringList& destinations, std::uint32_t modifiers,
                         tStatus2& status) {
  route(source, destinations, modifiers, kNoGroup, status);
}

void tRouteExpert::route(const tRouteString& source, const tRouteString& destination, std::uint32_t modifiers,
                         tStatus2& status) {
  route(source, destination, modifiers, kNoGroup, status);
}

void tRouteExpert::addCommitControlOperation(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  // A strategy that expects no control operations adds nothing, and that is not an error.
  if (_strategy->expectsControlOperations(status) == 0) return;
  const nPavo100::tControlOperation operation = _strategy->getCommitControlOperation(status);
  // The operation is added only if it could be fetched, so the result of a failed call does not
  // reach the adder.
  if (status.isNotFatal()) adder.addItem(operation, status);
}

// Mirrors the commit side with the strategy's uncommit operation.
void tRouteExpert::addUncommitControlOperation(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  if (_strategy->expectsControlOperations(status) == 0) return;
  const nPavo100::tControlOperation operation = _strategy->getUncommitControlOperation(status);
  if (status.isNotFatal()) adder.addItem(operation, status);
}

// ------------------------------------------------------------------ input

tInputRouteExpert::tInputRouteExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                     const nTrell100::tGUID& device, nArbo200::tAttributeID sourceID,
                                     iRouteSpecifierStrategyParamBlock* block, tPlexAttributeMap& map, tStatus2& status,
                                     std::uint32_t noRouteNames)
    : _source(sourceID), _noRouteNames(noRouteNames) {
  // A failed initialize leaves no strategy behind. This return and the status test before the
  // attach below keep the null pointer from being used.
  initialize(taskFacade, utilities, device, block, status);
  if (status.isFatal()) return;
  verifyValues(_source, status);
  map.addAttribute(_source, status);
  if (status.isNotFatal()) _strategy->attachAttributeToSource(static_cast<std::int32_t>(sourceID), status);
}

// The rule applies only when _noRouteNames is nonzero. Then an empty name, "OnboardClock" or a
// fatal status means that there is no terminal to route from; with 0 even an empty name is treated
// as an ordinary terminal.
bool tInputRouteExpert::_isNoRouteTerminal(const tRouteString& terminal, const tStatus2& status) const {
  if (_noRouteNames == 0) return false;
  return status.isFatal() || terminal.empty() || terminal == u"OnboardClock";
}

bool tInputRouteExpert::_isCurrentSourceNoRoute(tStatus2& status) {
  // Refreshed first, because coerced() is read straight afterwards and must reflect the current
  // setting.
  _source.refresh(status);
  return _isNoRouteTerminal(_source.coerced(), status);
}

// Replaces the coerced source with its fully qualified name. If the name is already full nothing
// is written, and on an error the old value stays.
void tInputRouteExpert::_updateSourceName(tStatus2& status) {
  if (status.isFatal()) return;
  _source.refresh(status);
  tRouteString fullName;
  _utilities->getFullyQualifiedName(_source.coerced(), _device, fullName, status);
  if (status.isFatal() || fullName == _source.coerced()) return;
  _source.setCoercedValue(fullName, status);
  tStringAttribute::_verifyAllocation(_source.coerced(), status);
}

// Asks about the attribute's own current source; isDefaultSource does the comparison for any
// terminal.
bool tInputRouteExpert::isSourceDefault(tStatus2& status) {
  if (status.isFatal()) return false;
  _source.refresh(status);
  return isDefaultSource(_source.coerced(), status);
}

bool tInputRouteExpert::isDefaultSource(const tRouteString& terminal, tStatus2& status) {
  // On an error the no-route rule would say yes; an error answers no.
  if (status.isFatal()) return false;
  if (_isNoRouteTerminal(terminal, status)) return true;
  const tRouteString* reference = &_source.getDefaultValue();
  // Once the source is verified its coerced value has been made a full name, so the default is
  // compared in full form too. That form is looked up on first need and kept in _defaultFullName;
  // before verification the default is used as it stands.
  if (_source.isVerified()) {
    if (_defaultFullName.empty())
      _utilities->getFullyQualifiedName(_source.getDefaultValue(), _device, _defaultFullName, status);
    reference = &_defaultFullName;
  }
  const std::uint32_t same = _utilities->isSameTerminal(terminal, *reference, _device, status);
  // The answer of a failed comparison is not used: an error gives false.
  return status.isNotFatal() && same != 0;
}

// Routes the attribute's source to one destination. Several destinations can be served by repeated
// calls: the first resolves the source, and the later ones change only destination, group and
// modifiers.
void tInputRouteExpert::routeSourceTo(const tRouteString& destination, std::uint32_t modifiers,
                                      const std::string& group, tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  if (destination.allocationFailed()) return outOfMemory(status);
  // True on the first call and after route, releaseRoute or initialize has set _routeChanged.
  // Otherwise the strategy still holds the right source and this work is skipped.
  if (!_source.isVerified() || _routeChanged != 0) {
    // A source that stands for no route, such as "OnboardClock" with _noRouteNames set, is
    // replaced by the attribute's default before the strategy gets it.
    if (_isCurrentSourceNoRoute(status)) _source.setCoercedValue(_source.getDefaultValue(), status);
    _source.refresh(status);
    _strategy->setSource(_source.coerced(), status);
    _updateSourceName(status);
    // Marked as done only without an error, so a failed attempt is repeated in full by the next
    // call.
    if (status.isNotFatal()) {
      _source.markVerified();
      _routeChanged = 0;
    }
  }
  _strategy->setPassthroughTerminalGroupName(group, status);
  _strategy->setDestination(destination, status);
  _strategy->setSignalModifiers(modifiers, status);
  _strategy->setErrorOnIdenticalTerminals(1, status);
  _strategy->compile(status);
}

void tInputRouteExpert::routeSourceTo(const tRouteString& destination, std::uint32_t modifiers, tStatus2& status) {
  routeSourceTo(destination, modifiers, kNoGroup, status);
}

// ------------------------------------------------------------------ edge

tEdgeInvertibleInputRouteExpert::tEdgeInvertibleInputRouteExpert(
    nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
    nArbo200::tAttributeID sourceID, nArbo200::tAttributeID edgeID, iRouteSpecifierStrategyParamBlock* block,
    tPlexAttributeMap& map, tStatus2& status, std::uint32_t noRouteNames)
    : tInputRouteExpert(taskFacade, utilities, device, sourceID, block, map, status, noRouteNames), _edge(edgeID) {
  // The input part has already been constructed with the same status. If that failed there may be
  // no strategy, hence the test before the attach.
  map.addAttribute(_edge, status);
  if (status.isNotFatal()) _strategy->attachAttributeToPolarity(static_cast<std::int32_t>(edgeID), status);
}

// A falling edge gives kSignalInvert (2); any other edge value gives 0.
std::uint32_t tEdgeInvertibleInputRouteExpert::edgeModifiers(tStatus2& status) {
  _edge.refresh(status);
  return _edge.coerced() == kEdgeFalling ? kSignalInvert : 0;
}

// The source comes from the caller and only the edge from the attribute. The base route is called
// by its qualified name with the modifiers already worked out.
void tEdgeInvertibleInputRouteExpert::routeWithEdge(const tRouteString& source, const tRouteString& destination,
                                                    const std::string& group, tStatus2& status) {
  if (status.isFatal()) return;
  if (destination.allocationFailed()) return outOfMemory(status);
  const std::uint32_t modifiers = edgeModifiers(status);
  tRouteExpert::route(source, destination, modifiers, group, status);
  // This completes the name held in the source attribute, not the source argument. The attribute
  // is not marked verified here, and the base route has set _routeChanged, so a later
  // routeSourceTo resolves it again.
  _updateSourceName(status);
}

void tEdgeInvertibleInputRouteExpert::routeWithEdge(const tRouteString& source, const tRouteString& destination,
                                                    tStatus2& status) {
  routeWithEdge(source, destination, kNoGroup, status);
}

// Here both source and edge come from attributes, so the source goes through routeSourceTo and is
// resolved only when needed.
void tEdgeInvertibleInputRouteExpert::routeSourceWithEdgeTo(const tRouteString& destination, const std::string& group,
                                                            tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint32_t modifiers = edgeModifiers(status);
  routeSourceTo(destination, modifiers, group, status);
}

void tEdgeInvertibleInputRouteExpert::routeSourceWithEdgeTo(const tRouteString& destination, tStatus2& status) {
  routeSourceWithEdgeTo(destination, kNoGroup, status);
}

// ------------------------------------------------------------------ level

tLevelInvertibleInputRouteExpert::tLevelInvertibleInputRouteExpert(nArbo200::iTaskFacade* taskFacade,
                                                                   nRilo220::iTerminalUtilities* utilities,
                                                                   const nTrell100::tGUID& device,
                                                                   iRouteSpecifierStrategyParamBlock* block,
                                                                   tPlexAttributeMap& map, tStatus2& status)
    : tInputRouteExpert(taskFacade, utilities, device, kAttrPauseTriggerSource, block, map, status, 0),
      _level(kAttrPauseTriggerLevel) {
  // The input part was given 0 for noRouteNames, so routeSourceTo does not swap an empty or
  // "OnboardClock" pause source for the default.
  map.addAttribute(_level, status);
  if (status.isNotFatal())
    _strategy->attachAttributeToPolarity(static_cast<std::int32_t>(kAttrPauseTriggerLevel), status);
}

// With _inverted set, 0 becomes 2 and 2 becomes 0. Modifiers must be exactly 0 or kSignalInvert,
// because the swap does not carry other bits over.
std::uint32_t tLevelInvertibleInputRouteExpert::applyInversion(std::uint32_t modifiers) const noexcept {
  return _inverted != 0 ? swapInversion(modifiers) : modifiers;
}

void tLevelInvertibleInputRouteExpert::route(const tRouteString& source, const tRouteString& destination,
                                             std::uint32_t modifiers, const std::string& group, tStatus2& status) {
  // The inversion is applied here once and the base version is named explicitly. Going through
  // this class's own route again would swap twice and cancel the effect.
  tInputRouteExpert::route(source, destination, applyInversion(modifiers), group, status);
}

void tLevelInvertibleInputRouteExpert::route(const tRouteString& source, const tRouteString& destination,
                                             std::uint32_t modifiers, tStatus2& status) {
  // The modifiers are passed on unchanged, since the longer overload applies the inversion.
  route(source, destination, modifiers, kNoGroup, status);
}

void tLevelInvertibleInputRouteExpert::routeSourceTo(const tRouteString& destination, std::uint32_t modifiers,
                                                     const std::string& group, tStatus2& status) {
  // As in route, the inversion is added once before the input version resolves the source and
  // compiles.
  tInputRouteExpert::routeSourceTo(destination, applyInversion(modifiers), group, status);
}

void tLevelInvertibleInputRouteExpert::routeSourceTo(const tRouteString& destination, std::uint32_t modifiers,
                                                     tStatus2& status) {
  routeSourceTo(destination, modifiers, kNoGroup, status);
}

// A low level asks for inversion and _inverted turns that round: low gives 2, which becomes 0 when
// _inverted is set; any other level gives 0, which becomes 2.
void tLevelInvertibleInputRouteExpert::routeSourceWithLevelTo(const tRouteString& destination, const std::string& group,
                                                              tStatus2& status) {
  if (status.isFatal()) return;
  _level.refresh(status);
  const std::uint32_t modifiers = _level.coerced() == kLevelLow ? kSignalInvert : 0;
  // Calls the input version directly because applyInversion has already been used on these
  // modifiers.
  tInputRouteExpert::routeSourceTo(destination, applyInversion(modifiers), group, status);
}

void tLevelInvertibleInputRouteExpert::routeSourceWithLevelTo(const tRouteString& destination, tStatus2& status) {
  routeSourceWithLevelTo(destination, kNoGroup, status);
}

// ------------------------------------------------------------------ output

void tOutputRouteExpert::initialize(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                    const nTrell100::tGUID& device, nArbo200::tAttributeID outputID,
                                    iRouteSpecifierStrategyParamBlock* block, tPlexAttributeMap& map,
                                    tStatus2& status) {
  tRouteExpert::initialize(taskFacade, utilities, device, block, status);
  if (status.isFatal()) return;
  // The list attribute receives its ID only now, so this must come before it is added to the map
  // and attached to the strategy.
  _outputs.setID(outputID);
  verifyValues(_outputs, status);
  map.addStringVectorAttribute(_outputs, status);
  if (status.isNotFatal()) _strategy->attachAttributeToDestination(static_cast<std::int32_t>(outputID), status);
  if (status.isFatal()) return;
  // The task facade must also be a primitive settings manager, which the terminal operation needs.
  // If it is not, the call fails with kWrongObjectClass, although the strategy and the list
  // attribute are already set up.
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(taskFacade);
  if (manager == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  _terminalOperation.initialize(*manager, status);
  _terminalOperation.setDefaultDevice(device, status);
  _terminalOperation.setWhatToDo(0, status);
}

// Divides the output terminals in two: an entry that is the same terminal as
// terminalOperationTerminal is handled by _terminalOperation, and the rest become route
// destinations. With a null pointer all of them are destinations.
void tOutputRouteExpert::exportToTerminals(const tRouteString& signal, std::uint32_t modifiers, tStatus2& status,
                                           const tRouteString* terminalOperationTerminal) {
  if (status.isFatal() || _strategy == nullptr) return;
  if (signal.allocationFailed()) return outOfMemory(status);
  _outputs.refresh(status);
  const tRouteStringList& current = _outputs.coerced();
  tRouteStringList resolved;
  tRouteStringList destinations;
  bool operated = false;
  for (const tRouteString& entry : current) {
    if (status.isFatal()) break;
    // Empty entries are left out of both lists, so they are neither routed nor written back.
    if (entry.empty()) continue;
    tRouteString fullName;
    _utilities->getFullyQualifiedName(entry, _device, fullName, status);
    // Holds the full names of all entries, including those given to the terminal operation,
    // because it becomes the attribute's new value.
    if (!resolved.push_back(fullName)) outOfMemory(status);
    if (terminalOperationTerminal != nullptr &&
        _utilities->isSameTerminal(entry, *terminalOperationTerminal, _device, status) != 0) {
      _terminalOperation.setTerminal(*terminalOperationTerminal, status);
      operated = true;
    } else if (!destinations.push_back(fullName)) {
      outOfMemory(status);
    }
  }
  if (status.isNotFatal()) {
    // The attribute is written only when something changed. A list of two entries with one empty
    // resolves to one name, so the sizes differ at once; with equal sizes the names are compared
    // in order. The write waits until here because current refers to the attribute's own list,
    // which the loop was reading.
    bool differs = resolved.size() != current.size();
    for (std::size_t i = 0; !differs && i < resolved.size(); ++i) differs = !(resolved[i] == current[i]);
    if (differs) {
      _outputs.setCoercedValue(resolved, status);
      tStringListAttribute::_verifyAllocation(_outputs.coerced(), status);
    }
  }
  if (operated) {
    _terminalOperation.compile(status);
  } else {
    // If no entry matches this time, an operation compiled by an earlier call is released, so it
    // does not outlast the terminal's removal from the list.
    _terminalOperation.release(status);
  }
  // Runs even when the terminal operation took every entry; the destination list is then empty.
  tRouteExpert::route(signal, destinations, modifiers, kNoGroup, status);
}

// The terminal operation's entry is added ahead of the route's. If it fails, the base method sees
// the fatal status and adds nothing.
void tOutputRouteExpert::addCommitControlOperation(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_terminalOperation.expectsCommitControlOperation(status) != 0) {
    const nPavo100::tControlOperation operation = _terminalOperation.getCommitControlOperation(status);
    if (status.isNotFatal()) adder.addItem(operation, status);
  }
  tRouteExpert::addCommitControlOperation(adder, status);
}

// Keeps the order of the commit side, terminal operation first and route second; it is not
// reversed.
void tOutputRouteExpert::addUncommitControlOperation(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_terminalOperation.expectsUncommitControlOperation(status) != 0) {
    const nPavo100::tControlOperation operation = _terminalOperation.getUncommitControlOperation(status);
    if (status.isNotFatal()) adder.addItem(operation, status);
  }
  tRouteExpert::addUncommitControlOperation(adder, status);
}

tInvertibleOutputRouteExpert::tInvertibleOutputRouteExpert(
    nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
    nArbo200::tAttributeID outputID, nArbo200::tAttributeID polarityID, iRouteSpecifierStrategyParamBlock* block,
    tPlexAttributeMap& map, tStatus2& status, std::int32_t inverted)
    : _polarity(polarityID), _inverted(inverted) {
  // The output part was default-constructed, so it is set up here before the polarity is added.
  // The attach is skipped on an error because the strategy may then be missing.
  tOutputRouteExpert::initialize(taskFacade, utilities, device, outputID, block, map, status);
  map.addAttribute(_polarity, status);
  if (status.isNotFatal()) _strategy->attachAttributeToPolarity(static_cast<std::int32_t>(polarityID), status);
}

void tInvertibleOutputRouteExpert::exportToTerminalsWithPolarity(const tRouteString& signal, tStatus2& status) {
  if (status.isFatal()) return;
  if (signal.allocationFailed()) return outOfMemory(status);
  _polarity.refresh(status);
  std::uint32_t modifiers = _polarity.coerced() == kPolarityActiveLow ? kSignalInvert : 0;
  // Only a positive _inverted swaps the sense. Active low gives 2, which becomes 0 when _inverted
  // is 1; any other polarity gives 0, which becomes 2.
  if (_inverted > 0) modifiers = swapInversion(modifiers);
  // Null means that no terminal operation is wanted, so all nonempty outputs become destinations.
  exportToTerminals(signal, modifiers, status, nullptr);
}

// Routes nothing: modifiers and terminal are ignored, and the output list, strategy and terminal
// operation stay untouched. Only a signal name that failed to allocate is reported.
void tEmbeddedSampleOutputRouteExpert::exportToTerminals(const tRouteString& signal, std::uint32_t, tStatus2& status,
                                                         const tRouteString*) {
  if (status.isNotFatal() && signal.allocationFailed()) outOfMemory(status);
}

}  // namespace nHoldex100
