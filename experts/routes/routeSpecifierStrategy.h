/*
 * Separates describing a route from carrying it out. A param block holds no behaviour: its class
 * picks the strategy, and for the carriers it also brings the objects that strategy works with.
 * The setters, compile and the two control operation getters are separate calls on one object, so
 * a strategy has to keep what it was told in between, inside the library's specifier in one class
 * and in plain members in the other. One status runs through the calls and carries their failures,
 * as the return values have no room for an error.
 */
#pragma once
// Route-specifier strategies: the routing library's, and the network
// carriers' that record PFI0/PFI1 use in the route-handler record.
#include <cstdint>
#include <string>

#include "experts/framework/settingsManager.h"
#include "nArbo200/tAttributeID.h"
#include "nPavo100/controlOperation.h"
#include "nRilo220/routeSpecifier.h"
#include "nRilo220/terminalUtilities.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {

// Signal modifier bit: invert.
inline constexpr std::uint32_t kSignalInvert = 2;

using tRouteString = nArbo200::tString;
using tRouteStringList = nArbo200::tVector<nArbo200::tString>;
using tK401RouteHandlerSettingsManager = tSettingsManager<nHolvar100::tK401RouteHandlerSettings>;

// Chooses, by its class, the strategy of every route an expert makes.
class iRouteSpecifierStrategyParamBlock : public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(iRouteSpecifierStrategyParamBlock, nTrell100::tObject);
};

// Has no fields: the library strategy works from its own specifier, so the class of the block says
// all there is to say.
class tRilxRouteSpecifierStrategyParamBlock final : public iRouteSpecifierStrategyParamBlock {
 public:
  HOLVARU_BROKER_CLASS(tRilxRouteSpecifierStrategyParamBlock, iRouteSpecifierStrategyParamBlock);
};

// Carries raw pointers and declares no destructor to free them, so whoever fills the block in
// keeps ownership. All three start null, and a block passed on before it is filled in names no
// device, record or utilities.
class tK401RouteSpecifierStrategyParamBlock final : public iRouteSpecifierStrategyParamBlock {
 public:
  HOLVARU_BROKER_CLASS(tK401RouteSpecifierStrategyParamBlock, iRouteSpecifierStrategyParamBlock);
  // Const, unlike the settings manager, which has to be writable for route use to be recorded. The
  // constructor of tK401RouteSpecifierStrategy takes the other two pointers but not this one.
  const nHolvar100::tDeviceDescription* deviceDescription = nullptr;
  tK401RouteHandlerSettingsManager* routeHandlerSettings = nullptr;
  nRilo220::iTerminalUtilities* terminalUtilities = nullptr;
};

// What a route expert describes a route to. Every operation does nothing
// while the status is an error.
class iRouteSpecifierStrategy : public virtual nTrell100::tObject {
 public:
  // The operations are pure virtual and both strategies are final, so a new one has to be
  // overridden in each of them; a strategy that lacks it becomes abstract and can no longer be
  // created.
  HOLVARU_BROKER_CLASS(iRouteSpecifierStrategy, nTrell100::tObject);
  // The facade arrives as a plain tObject, which keeps its real type out of this interface; a
  // strategy that needs more of it has to cast.
  virtual void initialize(nTrell100::tObject* taskFacade, nWenda100::tStatus2& status) = 0;
  virtual void setDefaultDevice(const nTrell100::tGUID& device, nWenda100::tStatus2& status) = 0;
  virtual void setSource(const tRouteString& source, nWenda100::tStatus2& status) = 0;
  virtual void setDestination(const tRouteString& destination, nWenda100::tStatus2& status) = 0;
  virtual void setDestinations(const tRouteStringList& destinations, nWenda100::tStatus2& status) = 0;
  virtual void setPassthroughTerminalGroupName(const std::string& name, nWenda100::tStatus2& status) = 0;
  // A set of bits, not an enumeration. With kSignalInvert at 2, a value of 3 still asks for
  // inversion because 3 & 2 is 2, while 1 does not because 1 & 2 is 0.
  virtual void setSignalModifiers(std::uint32_t modifiers, nWenda100::tStatus2& status) = 0;
  virtual void attachAttributeToPolarity(std::int32_t id, nWenda100::tStatus2& status) = 0;
  virtual void attachAttributeToSource(std::int32_t id, nWenda100::tStatus2& status) = 0;
  virtual void attachAttributeToDestination(std::int32_t id, nWenda100::tStatus2& status) = 0;
  virtual void setErrorOnIdenticalTerminals(std::uint32_t flag, nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t expectsControlOperations(nWenda100::tStatus2& status) = 0;
  virtual void compile(nWenda100::tStatus2& status) = 0;
  // Returned by value, so something comes back even after a failure; check the status before using
  // it.
  virtual nPavo100::tControlOperation getCommitControlOperation(nWenda100::tStatus2& status) = 0;
  virtual nPavo100::tControlOperation getUncommitControlOperation(nWenda100::tStatus2& status) = 0;
  virtual void release(nWenda100::tStatus2& status) = 0;
};

// The strategy the block's class selects; null with -89000 for a null block
// or one of another class.
iRouteSpecifierStrategy* createRouteSpecifierStrategy(iRouteSpecifierStrategyParamBlock* block,
                                                      nWenda100::tStatus2& status);

// Every call goes to the routing library's specifier.
class tRilxRouteSpecifierStrategy final : public iRouteSpecifierStrategy {
 public:
  HOLVARU_BROKER_CLASS(tRilxRouteSpecifierStrategy, iRouteSpecifierStrategy);
  void initialize(nTrell100::tObject* taskFacade, nWenda100::tStatus2& status) override;
  void setDefaultDevice(const nTrell100::tGUID& device, nWenda100::tStatus2& status) override;
  void setSource(const tRouteString& source, nWenda100::tStatus2& status) override;
  void setDestination(const tRouteString& destination, nWenda100::tStatus2& status) override;
  void setDestinations(const tRouteStringList& destinations, nWenda100::tStatus2& status) override;
  void setPassthroughTerminalGroupName(const std::string& name, nWenda100::tStatus2& status) override;
  void setSignalModifiers(std::uint32_t modifiers, nWenda100::tStatus2& status) override;
  void attachAttributeToPolarity(std::int32_t id, nWenda100::tStatus2& status) override;
  void attachAttributeToSource(std::int32_t id, nWenda100::tStatus2& status) override;
  void attachAttributeToDestination(std::int32_t id, nWenda100::tStatus2& status) override;
  void setErrorOnIdenticalTerminals(std::uint32_t flag, nWenda100::tStatus2& status) override;
  std::uint32_t expectsControlOperations(nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;
  nPavo100::tControlOperation getCommitControlOperation(nWenda100::tStatus2& status) override;
  nPavo100::tControlOperation getUncommitControlOperation(nWenda100::tStatus2& status) override;
  void release(nWenda100::tStatus2& status) override;

 private:
  // Held by value, so the library's route state lives exactly as long as the strategy.
  nRilo220::tRouteSpecifier _specifier;
};

// Network carriers: no route is built; each route is checked against what
// the carrier can do and its PFI0/PFI1 use recorded in the route handler's
// settings record.
class tK401RouteSpecifierStrategy final : public iRouteSpecifierStrategy {
 public:
  HOLVARU_BROKER_CLASS(tK401RouteSpecifierStrategy, iRouteSpecifierStrategy);
  // Leaves _settings and _utilities null through their member initialisers; the constructor below
  // is the one that takes them.
  tK401RouteSpecifierStrategy() noexcept = default;
  // Both pointers are borrowed: no destructor is declared to free them, so they must outlive the
  // strategy.
  tK401RouteSpecifierStrategy(tK401RouteHandlerSettingsManager* settings,
                              nRilo220::iTerminalUtilities* utilities) noexcept
      : _settings(settings), _utilities(utilities) {}

  void initialize(nTrell100::tObject* taskFacade, nWenda100::tStatus2& status) override;
  void setDefaultDevice(const nTrell100::tGUID& device, nWenda100::tStatus2& status) override;
  void setSource(const tRouteString& source, nWenda100::tStatus2& status) override;
  void setDestination(const tRouteString& destination, nWenda100::tStatus2& status) override;
  void setDestinations(const tRouteStringList& destinations, nWenda100::tStatus2& status) override;
  void setPassthroughTerminalGroupName(const std::string& name, nWenda100::tStatus2& status) override;
  void setSignalModifiers(std::uint32_t modifiers, nWenda100::tStatus2& status) override;
  void attachAttributeToPolarity(std::int32_t id, nWenda100::tStatus2& status) override;
  void attachAttributeToSource(std::int32_t id, nWenda100::tStatus2& status) override;
  void attachAttributeToDestination(std::int32_t id, nWenda100::tStatus2& status) override;
  void setErrorOnIdenticalTerminals(std::uint32_t flag, nWenda100::tStatus2& status) override;
  std::uint32_t expectsControlOperations(nWenda100::tStatus2& status) override;
  void compile(nWenda100::tStatus2& status) override;
  nPavo100::tControlOperation getCommitControlOperation(nWenda100::tStatus2& status) override;
  nPavo100::tControlOperation getUncommitControlOperation(nWenda100::tStatus2& status) override;
  void release(nWenda100::tStatus2& status) override;

 private:
  // Hands back a new string and leaves the caller's name untouched. A string has no value reserved
  // for failure, so the status has to tell.
  tRouteString resolveLocal(const tRouteString& name, nWenda100::tStatus2& status);
  // Takes nothing but the status, so whatever it reports about the route must come from members
  // set by earlier calls.
  void raiseRouteNotSupported(nWenda100::tStatus2& status);
  // Takes both ends, where destinationRule takes one, so whether a source is accepted can depend
  // on where it is going.
  bool sourceRule(const tRouteString& source, const tRouteString& destination, nWenda100::tStatus2& status);
  bool destinationRule(const tRouteString& destination, nWenda100::tStatus2& status);
  // The usage value lets the caller say what PFI0 is used for; usePFI1 offers no such choice.
  bool usePFI0(const tRouteString& terminal, std::uint32_t usage, nWenda100::tStatus2& status);
  bool usePFI1(const tRouteString& terminal, nWenda100::tStatus2& status);
  tRouteString fullNameOr(const tRouteString& name);
  // The pointer to member lets one function write whichever std::uint32_t field of the record the
  // caller names. The status is const, so it can be consulted here but not changed.
  void write(std::uint32_t nHolvar100::tK401RouteHandlerSettings::*field, std::uint32_t value,
             const nWenda100::tStatus2& status);

  // Held by value, so the strategy does not depend on the caller's GUID staying alive.
  nTrell100::tGUID _device;
  // Zero has no bit set and so means not inverted: 0 & kSignalInvert is 0.
  std::uint32_t _modifiers = 0;
  // The attach calls take signed IDs and these fields are unsigned; the conversion keeps the bits
  // of an ID.
  std::uint32_t _sourceAttribute = 0;
  std::uint32_t _destinationAttribute = 0;
  std::uint32_t _polarityAttribute = 0;
  tK401RouteHandlerSettingsManager* _settings = nullptr;
  tRouteString _source;
  tRouteString _destination;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
};

}  // namespace nHoldex100
