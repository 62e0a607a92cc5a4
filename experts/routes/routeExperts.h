/*
 * Declares the classes that turn attribute values (a source terminal, an output list, an edge,
 * level or polarity) into routes between terminals. An input expert holds the source side as an
 * attribute and is given the destination with each call; an output expert holds the destinations
 * and is given the signal. The base class keeps the device, the terminal utilities and the
 * strategy pointer its descendants share. An expert is initialized first, then routes, then
 * contributes commit and uncommit operations through an adder, with one status reference carrying
 * failure through these steps.
 */
#pragma once
// The seven route experts: each owns one route of a timing or trigger
// attribute and hands it to the task's route-specifier strategy.
#include <cstdint>
#include <string>

#include "experts/framework/plexAttributeMap.h"
#include "experts/routes/routeSpecifierStrategy.h"
#include "nArbo200/iItemAdder.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nRilo230/terminalOperationSpecifier.h"
#include "nZundra100/aiTiming.h"
#include "nZundra100/triggers.h"

namespace nHoldex100 {

using tControlOperationAdder = nArbo200::iItemAdder<nPavo100::tControlOperation>;

// One routing attribute of a timing, timebase or trigger expert turned into
// a route through the strategy its parameter block selects. Every operation
// does nothing while the status is an error.
class tRouteExpert {
 public:
  HOLVARU_PLATFORM_ALLOCATED;

  // Leaves the utilities and strategy pointers null, so initialize() has to run before the first
  // route.
  tRouteExpert() noexcept = default;
  // A copy would hold the same raw strategy pointer as its source, and two experts would then act
  // on one route.
  tRouteExpert(const tRouteExpert&) = delete;
  tRouteExpert& operator=(const tRouteExpert&) = delete;
  // Virtual so that deleting an expert through a base pointer also destroys the attributes its
  // derived class holds.
  virtual ~tRouteExpert();

  // The four overloads cover a list or a single destination, each with or without a group. A
  // subclass that overrides some of them hides the rest by name unless it brings them back with a
  // using-declaration.
  virtual void route(const tRouteString& source, const tRouteStringList& destinations, std::uint32_t modifiers,
                     const std::string& group, nWenda100::tStatus2& status);
  virtual void route(const tRouteString& source, const tRouteString& destination, std::uint32_t modifiers,
                     const std::string& group, nWenda100::tStatus2& status);
  virtual void route(const tRouteString& source, const tRouteStringList& destinations, std::uint32_t modifiers,
                     nWenda100::tStatus2& status);
  virtual void route(const tRouteString& source, const tRouteString& destination, std::uint32_t modifiers,
                     nWenda100::tStatus2& status);
  virtual void addCommitControlOperation(tControlOperationAdder& adder, nWenda100::tStatus2& status);
  virtual void addUncommitControlOperation(tControlOperationAdder& adder, nWenda100::tStatus2& status);

  // Not virtual. The run-time class of the block decides which strategy the expert works with; see
  // createRouteSpecifierStrategy().
  void initialize(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                  const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                  nWenda100::tStatus2& status);

  iRouteSpecifierStrategy* strategy() const noexcept { return _strategy; }
  // Gives the route back to the strategy; the next route is made anew.
  void releaseRoute(nWenda100::tStatus2& status);

 protected:
  nTrell100::tGUID _device;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
  iRouteSpecifierStrategy* _strategy = nullptr;
  // Starts at 1, so a new expert already counts as changed before its first route.
  std::uint32_t _routeChanged = 1;
};

// A route from the terminal its source attribute names.
class tInputRouteExpert : public tRouteExpert {
 public:
  // Takes everything at construction, unlike the output expert with its separate initialize(). An
  // object exists even when setup fails, so the caller has to look at the status before using it.
  tInputRouteExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                    const nTrell100::tGUID& device, nArbo200::tAttributeID sourceID,
                    iRouteSpecifierStrategyParamBlock* block, tPlexAttributeMap& map, nWenda100::tStatus2& status,
                    std::uint32_t noRouteNames);

  // No source parameter: the source side is the value of the expert's own source attribute.
  virtual void routeSourceTo(const tRouteString& destination, std::uint32_t modifiers, const std::string& group,
                             nWenda100::tStatus2& status);
  virtual void routeSourceTo(const tRouteString& destination, std::uint32_t modifiers, nWenda100::tStatus2& status);

  // Whether the source (refreshed) or a terminal is the attribute's default.
  bool isSourceDefault(nWenda100::tStatus2& status);
  bool isDefaultSource(const tRouteString& terminal, nWenda100::tStatus2& status);

  nArbo200::tAttribute<tRouteString>& sourceAttribute() noexcept { return _source; }
  // Stores the full name of the current source as its current value; the
  // triggers call it before they describe their source.
  void _updateSourceName(nWenda100::tStatus2& status);

 protected:
  // The status is const here, so this test can heed an earlier error but cannot report one itself;
  // _isCurrentSourceNoRoute() can do both.
  bool _isNoRouteTerminal(const tRouteString& terminal, const nWenda100::tStatus2& status) const;
  bool _isCurrentSourceNoRoute(nWenda100::tStatus2& status);

  nArbo200::tAttribute<tRouteString> _source;
  tRouteString _defaultFullName;
  std::uint32_t _noRouteNames;
};

// Inverts the route on the falling edge.
class tEdgeInvertibleInputRouteExpert : public tInputRouteExpert {
 public:
  // Both attribute IDs come from the caller, so the same class can serve any trigger or clock that
  // pairs a source with an edge.
  tEdgeInvertibleInputRouteExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                  const nTrell100::tGUID& device, nArbo200::tAttributeID sourceID,
                                  nArbo200::tAttributeID edgeID, iRouteSpecifierStrategyParamBlock* block,
                                  tPlexAttributeMap& map, nWenda100::tStatus2& status, std::uint32_t noRouteNames);

  // There is no modifiers parameter on the edge methods, because edgeModifiers() derives them from
  // the edge attribute: falling asks for inversion, rising does not.
  virtual void routeWithEdge(const tRouteString& source, const tRouteString& destination, const std::string& group,
                             nWenda100::tStatus2& status);
  virtual void routeSourceWithEdgeTo(const tRouteString& destination, nWenda100::tStatus2& status);
  virtual void routeWithEdge(const tRouteString& source, const tRouteString& destination, nWenda100::tStatus2& status);
  // The one edge method that is not virtual, so a subclass cannot replace it through a base
  // pointer.
  void routeSourceWithEdgeTo(const tRouteString& destination, const std::string& group, nWenda100::tStatus2& status);

  nArbo200::tAttributeEnum<nZundra100::tEdge>& edgeAttribute() noexcept { return _edge; }

 private:
  std::uint32_t edgeModifiers(nWenda100::tStatus2& status);
  nArbo200::tAttributeEnum<nZundra100::tEdge> _edge;
};

// The pause trigger's route: inverted unless the level is low.
class tLevelInvertibleInputRouteExpert : public tInputRouteExpert {
 public:
  // Takes no attribute IDs, unlike the edge expert: it serves the pause trigger alone, so the
  // class itself settles which attributes it uses.
  tLevelInvertibleInputRouteExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                   const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                                   tPlexAttributeMap& map, nWenda100::tStatus2& status);

  using tInputRouteExpert::route;
  // The using-declaration above keeps the two destination-list overloads callable on this type;
  // these overrides alone would hide them.
  void route(const tRouteString& source, const tRouteString& destination, std::uint32_t modifiers,
             const std::string& group, nWenda100::tStatus2& status) override;
  void route(const tRouteString& source, const tRouteString& destination, std::uint32_t modifiers,
             nWenda100::tStatus2& status) override;
  // Both inherited overloads are overridden here, so nothing is hidden and no using-declaration is
  // needed.
  void routeSourceTo(const tRouteString& destination, std::uint32_t modifiers, const std::string& group,
                     nWenda100::tStatus2& status) override;
  void routeSourceTo(const tRouteString& destination, std::uint32_t modifiers, nWenda100::tStatus2& status) override;
  virtual void routeSourceWithLevelTo(const tRouteString& destination, const std::string& group,
                                      nWenda100::tStatus2& status);
  virtual void routeSourceWithLevelTo(const tRouteString& destination, nWenda100::tStatus2& status);

  nArbo200::tAttributeEnum<nZundra100::tLevel>& levelAttribute() noexcept { return _level; }

 private:
  // Const and without a status, so it can neither refresh _inverted nor report a failed read of
  // the level; _inverted has to be current before the call.
  std::uint32_t applyInversion(std::uint32_t modifiers) const noexcept;
  nArbo200::tAttributeEnum<nZundra100::tLevel> _level;
  // Starts at 1, in line with the rule that only a low level leaves the route as it is.
  std::uint32_t _inverted = 1;
};

// A signal exported to the terminals its attribute lists.
class tOutputRouteExpert : public tRouteExpert, public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(tOutputRouteExpert, nTrell100::tObject);
  using tStringVectorAttribute = tPlexAttributeMap::tStringVectorAttribute;

  // Construction is in two steps: the object is made without arguments and receives its output
  // attribute from initialize().
  tOutputRouteExpert() noexcept = default;

  void addCommitControlOperation(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperation(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  // Hides the base initialize() rather than overriding it, since it adds an attribute ID and the
  // attribute map. Calling the base form on an output expert would leave the output list without
  // its attribute.
  virtual void initialize(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                          const nTrell100::tGUID& device, nArbo200::tAttributeID outputID,
                          iRouteSpecifierStrategyParamBlock* block, tPlexAttributeMap& map,
                          nWenda100::tStatus2& status);
  // A terminal-operation terminal among the outputs is operated on, not routed.
  virtual void exportToTerminals(const tRouteString& signal, std::uint32_t modifiers, nWenda100::tStatus2& status,
                                 const tRouteString* terminalOperationTerminal);

  tStringVectorAttribute& outputAttribute() noexcept { return _outputs; }

 protected:
  tStringVectorAttribute _outputs;
  nRilo230::tTerminalOperationSpecifier _terminalOperation;
};

// Adds a polarity attribute to the export. Its constructor takes all the setup arguments at once,
// although its base is built in two steps.
class tInvertibleOutputRouteExpert : public tOutputRouteExpert {
 public:
  tInvertibleOutputRouteExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                               const nTrell100::tGUID& device, nArbo200::tAttributeID outputID,
                               nArbo200::tAttributeID polarityID, iRouteSpecifierStrategyParamBlock* block,
                               tPlexAttributeMap& map, nWenda100::tStatus2& status, std::int32_t inverted);

  // The caller passes no modifiers, because the polarity attribute decides whether the signal is
  // inverted.
  virtual void exportToTerminalsWithPolarity(const tRouteString& signal, nWenda100::tStatus2& status);

  nArbo200::tAttributeEnum<nZundra100::tPolarity>& polarityAttribute() noexcept { return _polarity; }

 private:
  nArbo200::tAttributeEnum<nZundra100::tPolarity> _polarity;
  // Has no default value, so the constructor must set it on every path.
  std::int32_t _inverted;
};

// The sample clock's export on devices that route it themselves: nothing is
// routed and no control operation added.
class tEmbeddedSampleOutputRouteExpert final : public tOutputRouteExpert {
 public:
  HOLVARU_BROKER_CLASS(tEmbeddedSampleOutputRouteExpert, tOutputRouteExpert);

  void addCommitControlOperation(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addUncommitControlOperation(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  // Keeps the full signature so that code holding a tOutputRouteExpert can use this class without
  // knowing that the device does the routing.
  void exportToTerminals(const tRouteString& signal, std::uint32_t modifiers, nWenda100::tStatus2& status,
                         const tRouteString* terminalOperationTerminal) override;
};

}  // namespace nHoldex100
