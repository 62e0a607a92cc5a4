// Routing library stand-in: route and terminal-operation specifiers that
// record every call.
#include "nRilo220/routeSpecifier.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "nRilo230/terminalOperationSpecifier.h"
#include "rilo2uControl/routeSpecifier.h"
#include "rilo2uStatus.h"

namespace {

// A call as recorded; its line is formatted only when the journal is read,
// so a compile pays no formatting (kind and operation are literals).
struct tJournalEntry {
  const char* kind;
  std::uint32_t id;
  const char* operation;
  std::string argument;
};

struct tState {
  std::mutex mutex;
  std::deque<tJournalEntry> journal;  // grows without moving what it holds
  std::int32_t expects = -1;
  std::uint32_t failCountdown = 0;
  std::int32_t failCode = 0;
  std::uint32_t nextRouteID = 1;
  std::int64_t live = 0;
};
tState& state() {
  static tState* instance = new tState();
  return *instance;
}

std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

void record(const char* kind, std::uint32_t id, const char* operation, std::string argument) {
  std::lock_guard lock(state().mutex);
  state().journal.push_back({kind, id, operation, std::move(argument)});
}

// Built by appending: gcc's -O3 sees a false overlap in chains of operator+.
std::string format(const tJournalEntry& entry) {
  std::string line(entry.kind);
  line.append(" ").append(std::to_string(entry.id)).append(": ").append(entry.operation);
  line.append("(").append(entry.argument).append(")");
  return line;
}

std::uint32_t newRouteID() {
  std::lock_guard lock(state().mutex);
  return state().nextRouteID++;
}

// The scripted compile failure, if this compile is the one.
std::int32_t compileFailure() {
  std::lock_guard lock(state().mutex);
  tState& s = state();
  if (s.failCountdown == 0) return 0;
  return --s.failCountdown == 0 ? s.failCode : 0;
}

std::uint32_t expects(bool natural) {
  std::lock_guard lock(state().mutex);
  return state().expects < 0 ? (natural ? 1u : 0u) : static_cast<std::uint32_t>(state().expects);
}

void adjustLive(std::int64_t by) {
  std::lock_guard lock(state().mutex);
  state().live += by;
}

}  // namespace

namespace nRilo220 {

#define RILO_RECORD(operation, argument) record("route", _routeID, operation, argument)

tRouteSpecifier::tRouteSpecifier() noexcept { adjustLive(1); }
tRouteSpecifier::~tRouteSpecifier() { adjustLive(-1); }

void tRouteSpecifier::initialize(iPrimitiveSettingsManager&, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_routeID == 0) _routeID = newRouteID();
  RILO_RECORD("initialize", std::string());
}

void tRouteSpecifier::setDefaultDevice(const nTrell100::tGUID& device, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setDefaultDevice", std::to_string(device.data1));
}

void tRouteSpecifier::setSource(const nZundes100::tCaseInsensitiveBasicString& source, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setSource", narrow(source.view()));
}

void tRouteSpecifier::setDestination(const nZundes100::tCaseInsensitiveBasicString& destination,
                                     nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setDestination", narrow(destination.view()));
}

void tRouteSpecifier::setDestinations(
    const nHolvar100::tSafeVector<nZundes100::tCaseInsensitiveBasicString>& destinations, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  std::string list;
  for (const auto& d : destinations) list.append(list.empty() ? "" : ",").append(narrow(d.view()));
  RILO_RECORD("setDestinations", list);
}

void tRouteSpecifier::setPassthroughTerminalGroupName(const std::string& name, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setPassthroughTerminalGroupName", name);
}

void tRouteSpecifier::setSignalModifiers(std::uint32_t modifiers, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setSignalModifiers", std::to_string(modifiers));
}

void tRouteSpecifier::attachAttributeToPolarity(std::int32_t id, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("attachAttributeToPolarity", std::to_string(id));
}

void tRouteSpecifier::attachAttributeToSource(std::int32_t id, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("attachAttributeToSource", std::to_string(id));
}

void tRouteSpecifier::attachAttributeToDestination(std::int32_t id, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("attachAttributeToDestination", std::to_string(id));
}

void tRouteSpecifier::setErrorOnIdenticalTerminals(std::uint32_t flag, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setErrorOnIdenticalTerminals", std::to_string(flag));
}

std::uint32_t tRouteSpecifier::expectsControlOperations(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  RILO_RECORD("expectsControlOperations", std::string());
  return expects(_compiled != 0);
}

void tRouteSpecifier::compile(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("compile", std::string());
  if (_routeID == 0) return nRilo2u::raise(status, rilo2uControl::kNotInitialized, "tRouteSpecifier", __LINE__);
  if (std::int32_t code = compileFailure(); code != 0) return nRilo2u::raise(status, code, "tRouteSpecifier", __LINE__);
  _compiled = 1;
}

nPavo100::tControlOperation tRouteSpecifier::getCommitControlOperation(nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  RILO_RECORD("getCommitControlOperation", std::string());
  return {_routeID, 1};
}

nPavo100::tControlOperation tRouteSpecifier::getUncommitControlOperation(nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  RILO_RECORD("getUncommitControlOperation", std::string());
  return {_routeID, 4};
}

void tRouteSpecifier::release(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("release", std::string());
  _compiled = 0;
}

#undef RILO_RECORD

}  // namespace nRilo220

namespace nRilo230 {

#define RILO_RECORD(operation, argument) record("terminal", _routeID, operation, argument)

tTerminalOperationSpecifier::tTerminalOperationSpecifier() noexcept { adjustLive(1); }
tTerminalOperationSpecifier::~tTerminalOperationSpecifier() { adjustLive(-1); }

void tTerminalOperationSpecifier::initialize(nRilo220::iPrimitiveSettingsManager&, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_routeID == 0) _routeID = newRouteID();
  RILO_RECORD("initialize", std::string());
}

void tTerminalOperationSpecifier::setDefaultDevice(const nTrell100::tGUID& device, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setDefaultDevice", std::to_string(device.data1));
}

void tTerminalOperationSpecifier::setWhatToDo(std::uint32_t flavour, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setWhatToDo", std::to_string(flavour));
}

void tTerminalOperationSpecifier::setTerminal(const nZundes100::tCaseInsensitiveBasicString& terminal,
                                              nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("setTerminal", narrow(terminal.view()));
  _hasTerminal = terminal.empty() ? 0 : 1;
}

void tTerminalOperationSpecifier::compile(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("compile", std::string());
  if (_routeID == 0)
    return nRilo2u::raise(status, rilo2uControl::kNotInitialized, "tTerminalOperationSpecifier", __LINE__);
  if (std::int32_t code = compileFailure(); code != 0)
    return nRilo2u::raise(status, code, "tTerminalOperationSpecifier", __LINE__);
  _compiled = _hasTerminal;
}

void tTerminalOperationSpecifier::release(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  RILO_RECORD("release", std::string());
  _compiled = 0;
  _hasTerminal = 0;
}

std::uint32_t tTerminalOperationSpecifier::expectsCommitControlOperation(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  RILO_RECORD("expectsCommitControlOperation", std::string());
  return expects(_compiled != 0);
}

std::uint32_t tTerminalOperationSpecifier::expectsUncommitControlOperation(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  RILO_RECORD("expectsUncommitControlOperation", std::string());
  return expects(_compiled != 0);
}

nPavo100::tControlOperation tTerminalOperationSpecifier::getCommitControlOperation(nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  RILO_RECORD("getCommitControlOperation", std::string());
  return {_routeID, 1};
}

nPavo100::tControlOperation tTerminalOperationSpecifier::getUncommitControlOperation(nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  RILO_RECORD("getUncommitControlOperation", std::string());
  return {_routeID, 4};
}

#undef RILO_RECORD

}  // namespace nRilo230

namespace rilo2uControl {

std::vector<std::string> specifierJournal() {
  std::lock_guard lock(state().mutex);
  std::vector<std::string> lines;
  lines.reserve(state().journal.size());
  for (const tJournalEntry& entry : state().journal) lines.push_back(format(entry));
  return lines;
}

void clearSpecifierJournal() {
  std::lock_guard lock(state().mutex);
  state().journal.clear();
}

void scriptExpects(std::int32_t answer) noexcept {
  std::lock_guard lock(state().mutex);
  state().expects = answer;
}

void failCompileAt(std::uint32_t n, std::int32_t code) noexcept {
  std::lock_guard lock(state().mutex);
  state().failCountdown = n;
  state().failCode = code;
}

std::int64_t liveSpecifiers() noexcept {
  std::lock_guard lock(state().mutex);
  return state().live;
}

void resetSpecifiers() noexcept {
  std::lock_guard lock(state().mutex);
  state().journal.clear();
  state().expects = -1;
  state().failCountdown = 0;
  state().failCode = 0;
}

}  // namespace rilo2uControl
