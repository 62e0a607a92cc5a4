#include "nSkarv100/protocols.h"

#include <deque>
#include <map>

#include "nTrell100/interfaceClass.h"
#include "skarvuControl/protocols.h"

TRELL_DEFINE_INTERFACE(nSkarv100::iSynchronousScanningProtocol, "nSkarv100::iSynchronousScanningProtocol");
TRELL_DEFINE_INTERFACE(nSkarv100::iTrackHoldProtocol, "nSkarv100::iTrackHoldProtocol");

namespace {

struct tScanningState {
  skarvuControl::tScanningScript script;
  skarvuControl::tScanningRecord record;
};

// One process-wide registry, in this library only.
struct tRegistry {
  std::deque<skarvuControl::tScanningScript> scanningScripts;
  std::deque<skarvuControl::tTrackHoldScript> trackHoldScripts;
  std::map<const nSkarv100::tSynchronousScanningProtocol*, tScanningState> scanning;
  std::map<const nSkarv100::tTrackHoldProtocol*, skarvuControl::tTrackHoldScript> trackHold;
};

tRegistry& registry() {
  static tRegistry r;
  return r;
}

template <class T>
T next(std::deque<T>& scripts) {
  if (scripts.empty()) return T{};
  T script = scripts.front();
  scripts.pop_front();
  return script;
}

tScanningState& stateOf(const nSkarv100::tSynchronousScanningProtocol* p) { return registry().scanning[p]; }

}  // namespace

namespace nSkarv100 {

const nTrell100::tClassID& tSynchronousScanningProtocol::classID() noexcept {
  static const nTrell100::tClassID id{"nSkarv100::tSynchronousScanningProtocol"};
  return id;
}

tSynchronousScanningProtocol::tSynchronousScanningProtocol(nWenda100::tStatus2& status) {
  tScanningState& state = stateOf(this);
  state.script = next(registry().scanningScripts);
  if (state.script.constructionCode != 0 && status.getCode() == 0) {
    status._allocateImplementationObject(state.script.constructionCode, "skarvu", "tSynchronousScanningProtocol", 30,
                                         nullptr);
  }
}

tSynchronousScanningProtocol::~tSynchronousScanningProtocol() { registry().scanning.erase(this); }

void tSynchronousScanningProtocol::setChannelName(const char16_t* name, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  skarvuControl::tScanningRecord& record = stateOf(this).record;
  record.channelName = name != nullptr ? name : u"";
  ++record.channelNameCalls;
}

void tSynchronousScanningProtocol::setDataSpecificationValue(std::uint32_t value, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  skarvuControl::tScanningRecord& record = stateOf(this).record;
  record.dataSpecificationValue = value;
  ++record.dataSpecificationCalls;
}

std::uint32_t tSynchronousScanningProtocol::isRoutedThroughAccessory(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  return stateOf(this).script.routedThroughAccessory;
}

const char16_t* tSynchronousScanningProtocol::getName(nWenda100::tStatus2& status) {
  if (status.isFatal()) return u"";
  return stateOf(this).script.name.c_str();
}

const char16_t* tSynchronousScanningProtocol::getPredecessorName(nWenda100::tStatus2& status) {
  if (status.isFatal()) return u"";
  return stateOf(this).script.predecessorName.c_str();
}

double tSynchronousScanningProtocol::getScanPeriod(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0.0;
  return stateOf(this).script.scanPeriod;
}

// The new period is what slot 18 answers next.
void tSynchronousScanningProtocol::setScanPeriod(double period, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tScanningState& state = stateOf(this);
  state.script.scanPeriod = period;
  ++state.record.scanPeriodCalls;
}

void tSynchronousScanningProtocol::setDataPosition(std::uint32_t position, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  skarvuControl::tScanningRecord& record = stateOf(this).record;
  record.dataPosition = position;
  ++record.dataPositionCalls;
}

const nTrell100::tClassID& tTrackHoldProtocol::classID() noexcept {
  static const nTrell100::tClassID id{"nSkarv100::tTrackHoldProtocol"};
  return id;
}

tTrackHoldProtocol::tTrackHoldProtocol() { registry().trackHold[this] = next(registry().trackHoldScripts); }

tTrackHoldProtocol::~tTrackHoldProtocol() { registry().trackHold.erase(this); }

double tTrackHoldProtocol::getTime(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0.0;
  return registry().trackHold[this].time;
}

double tTrackHoldProtocol::getTrackTime(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0.0;
  return registry().trackHold[this].trackTime;
}

std::uint32_t tTrackHoldProtocol::hasTime(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  return registry().trackHold[this].hasTime;
}

}  // namespace nSkarv100

namespace skarvuControl {

void scriptScanningProtocols(std::vector<tScanningScript> scripts) {
  registry().scanningScripts.assign(scripts.begin(), scripts.end());
}

void scriptTrackHoldProtocols(std::vector<tTrackHoldScript> scripts) {
  registry().trackHoldScripts.assign(scripts.begin(), scripts.end());
}

const tScanningRecord* recordOf(const nSkarv100::iSynchronousScanningProtocol* protocol) {
  const auto* concrete = nTrell100::cast<nSkarv100::tSynchronousScanningProtocol>(protocol);
  auto found = registry().scanning.find(concrete);
  return found != registry().scanning.end() ? &found->second.record : nullptr;
}

std::size_t liveScanningProtocols() { return registry().scanning.size(); }
std::size_t liveTrackHoldProtocols() { return registry().trackHold.size(); }

void reset() {
  registry().scanningScripts.clear();
  registry().trackHoldScripts.clear();
}

}  // namespace skarvuControl
