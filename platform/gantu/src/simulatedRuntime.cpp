// Simulated private runtimes hosting the simulated supervisors by class name.
// State lives here, once per process, and is reached by the tests through
// gantuControl; each supervisor's file holds its own device.
#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "callLogWriter.h"
#include "gantuControl/callLog.h"
#include "gantuControl/simulatedRuntime.h"
#include "nPavo100/status.h"
#include "nPavo110/runtime.h"
#include "nTrell100/class.h"
#include "simStatus.h"
#include "simulatedSupervisor.h"

namespace gantuControl {

namespace {

constexpr char kFile[] = "tSimulatedRuntime";
using nPavo100::tFixedSizeControlParameterBlock;
using nWenda100::tStatus2;

struct tHostedClass {
  tSupervisorKind kind;
  tSupervisorFactory make;
};

struct tSimulation {
  std::map<std::string, tHostedClass> classes;
  std::vector<tSupervisorReset> resets;
  std::vector<tRuntimeControl> controls;
  std::map<std::string, std::int32_t> stepFailures;
  std::map<std::uint32_t, std::int32_t> controlFailures;
  std::int64_t runtimes = 0;
  std::int64_t changeLists = 0;
};

tSimulation& sim() {
  static auto* s = new tSimulation();
  return *s;
}

// True when the step is scripted to fail (the failure is raised).
bool failing(const std::string& step, tStatus2& status) {
  auto f = sim().stepFailures.find(step);
  if (f == sim().stepFailures.end()) return false;
  simRaise(status, f->second, kFile);
  return true;
}

// A host change list keeps the record it was given and reads it when the
// list is applied, so the record must outlive the apply.
struct tEntry {
  const nPavo100::iPrimitiveSettings* settings;
  std::string className;
  bool update = false;
};

class tChangeList final : public nPavo100::iRuntimeSpecificationChangeList {
 public:
  tChangeList() { ++sim().changeLists; }
  ~tChangeList() { --sim().changeLists; }
  tChangeList(const tChangeList&) = delete;
  tChangeList& operator=(const tChangeList&) = delete;

  void addPrimitive(const nPavo100::iPrimitiveSettings& settings, const char* supervisorClassName,
                    const nPavo100::tEnvironmentID& environment, tStatus2& status) override {
    if (status.isFatal()) return;
    std::int32_t word = 0;
    const std::uint32_t id = settings.getRuntimePrimitiveID(word);
    const nTrell100::tClass* cls = settings.getClass();
    const std::string name = supervisorClassName != nullptr ? supervisorClassName : "";
    logCall("changeList.add " + std::to_string(id) + " " + name + " " + (cls != nullptr ? cls->getName() : "?") +
            " env " + std::to_string(environment.getFirst()) + "," + std::to_string(environment.getSecond()) + "," +
            environment.getHostName());
    if (failing("add", status)) return;
    if (word < 0) return simRaise(status, word, kFile);
    entries.push_back({&settings, name});
  }
  void updatePrimitive(const nPavo100::iPrimitiveSettings& settings, const nPavo100::tEnvironmentID& environment,
                       std::uint32_t reserved, tStatus2& status) override {
    if (status.isFatal()) return;
    std::int32_t word = 0;
    const std::uint32_t id = settings.getRuntimePrimitiveID(word);
    logCall("changeList.update " + std::to_string(id) + " env " + std::to_string(environment.getFirst()) + "," +
            std::to_string(environment.getSecond()) + "," + environment.getHostName() + " " + std::to_string(reserved));
    if (failing("update", status)) return;
    if (word < 0) return simRaise(status, word, kFile);
    entries.push_back({&settings, "", true});
  }
  void finish(tStatus2& status) override {
    if (status.isFatal()) return;
    logCall("changeList.finish");
    if (failing("finish", status)) return;
    entries.clear();
  }

  std::vector<tEntry> entries;
};

class tRuntime final : public nPavo110::iRuntime {
 public:
  explicit tRuntime(std::string host) : _host(std::move(host)) { ++sim().runtimes; }
  ~tRuntime() { --sim().runtimes; }
  tRuntime(const tRuntime&) = delete;
  tRuntime& operator=(const tRuntime&) = delete;

  void applyChangeList(nPavo100::iRuntimeSpecificationChangeList& list, tStatus2& status) override {
    if (!begin("apply", status)) return;
    auto& entries = static_cast<tChangeList&>(list).entries;
    std::vector<std::uint32_t> ids;
    for (const auto& e : entries) {
      std::int32_t word = 0;
      ids.push_back(e.settings->getRuntimePrimitiveID(word));
      if (_issued.count(ids.back()) == 0) return simRaise(status, kUnknownPrimitive, kFile);
      if (e.update) {
        if (_primitives.count(ids.back()) == 0) return simRaise(status, kUnknownPrimitive, kFile);
        continue;
      }
      auto cls = sim().classes.find(e.className);
      if (cls == sim().classes.end()) return simRaise(status, kUnknownSupervisorClass, kFile);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].update) {
        _primitives[ids[i]]->update(*entries[i].settings);
      } else {
        _primitives[ids[i]] = sim().classes[entries[i].className].make(*entries[i].settings);
      }
    }
    // Updates leave a runtime that is up where it was.
    if (_state == nPavo110::kRuntimeStateEmpty) _state = nPavo110::kRuntimeStateSpecified;
  }
  void reserve(tStatus2& status) override {
    move("reserve", {nPavo110::kRuntimeStateSpecified}, nPavo110::kRuntimeStateReserved, status);
  }
  void commit(tStatus2& status) override {
    move("commit", {nPavo110::kRuntimeStateReserved}, nPavo110::kRuntimeStateCommitted, status);
  }
  void start(tStatus2& status) override {
    move("start", {nPavo110::kRuntimeStateCommitted}, nPavo110::kRuntimeStateRunning, status);
  }
  void uncommit(tStatus2& status) override {
    move("uncommit", {nPavo110::kRuntimeStateCommitted, nPavo110::kRuntimeStateRunning},
         nPavo110::kRuntimeStateReserved, status);
  }
  void unreserve(tStatus2& status) override {
    move("unreserve", {nPavo110::kRuntimeStateReserved}, nPavo110::kRuntimeStateSpecified, status);
  }

  void control(const nPavo100::tControlOperation& operation, const tFixedSizeControlParameterBlock* in,
               tFixedSizeControlParameterBlock* out, tStatus2& status) override {
    if (status.isFatal()) return;
    tRuntimeControl seen{operation.runtimePrimitiveID,       operation.operationCode, in != nullptr, {}, out != nullptr,
                         out != nullptr ? out->getSize() : 0};
    if (in != nullptr && in->getSize() > 0) seen.in.assign(in->getBytes(), in->getBytes() + in->getSize());
    sim().controls.push_back(std::move(seen));
    logCall("runtime.control " + std::to_string(operation.runtimePrimitiveID) + " " +
            std::to_string(operation.operationCode));
    if (auto f = sim().controlFailures.find(operation.operationCode); f != sim().controlFailures.end())
      return simRaise(status, f->second, kFile);
    if (_state != nPavo110::kRuntimeStateCommitted && _state != nPavo110::kRuntimeStateRunning)
      return simRaise(status, kRuntimeWrongState, kFile);
    auto p = _primitives.find(operation.runtimePrimitiveID);
    if (p == _primitives.end()) return simRaise(status, kUnknownPrimitive, kFile);
    tBlocks blocks{in, out, status};
    p->second->control(operation.operationCode, blocks);
  }

  std::uint32_t getState(tStatus2& status) override {
    if (status.isFatal()) return nPavo110::kRuntimeStateUnknown;
    logCall("runtime.state " + std::to_string(_state));
    if (failing("state", status)) return nPavo110::kRuntimeStateUnknown;
    return _state;
  }

  std::uint32_t newRuntimePrimitiveID(tStatus2& status) override {
    if (status.isFatal()) return nPavo100::kNoRuntimePrimitiveID;
    const std::uint32_t id = _nextID;
    logCall("runtime.newPrimitiveID " + std::to_string(id));
    if (failing("newPrimitiveID", status)) return nPavo100::kNoRuntimePrimitiveID;
    ++_nextID;
    _issued.insert(id);
    return id;
  }
  void removeRuntimePrimitiveID(std::uint32_t id, tStatus2& status) override {
    if (status.isFatal()) return;
    logCall("runtime.remove " + std::to_string(id));
    if (failing("remove", status)) return;
    if (_issued.erase(id) == 0) return simRaise(status, kUnknownPrimitive, kFile);
    _primitives.erase(id);
    if (_primitives.empty()) _state = nPavo110::kRuntimeStateEmpty;
  }

  const std::string& host() const { return _host; }

 private:
  bool begin(const char* step, tStatus2& status) {
    if (status.isFatal()) return false;
    logCall(std::string("runtime.") + step);
    return !failing(step, status);
  }
  void move(const char* step, std::initializer_list<std::uint32_t> from, std::uint32_t to, tStatus2& status) {
    if (!begin(step, status)) return;
    if (std::find(from.begin(), from.end(), _state) == from.end()) return simRaise(status, kRuntimeWrongState, kFile);
    _state = to;
  }

  std::string _host;
  std::uint32_t _state = nPavo110::kRuntimeStateEmpty;
  std::uint32_t _nextID = 1;
  std::set<std::uint32_t> _issued;
  std::map<std::uint32_t, std::unique_ptr<tSupervisor>> _primitives;
};

}  // namespace

bool registerSupervisor(const char* className, tSupervisorKind kind, tSupervisorFactory make, tSupervisorReset reset) {
  sim().classes[className] = {kind, make};
  if (reset != nullptr) sim().resets.push_back(reset);
  return true;
}

void hostSupervisor(const std::string& className, tSupervisorKind kind) {
  for (const auto& [name, hosted] : sim().classes) {
    if (hosted.kind == kind) {
      tHostedClass copy = hosted;
      sim().classes[className] = copy;
      return;
    }
  }
}
std::vector<tRuntimeControl> runtimeControls() { return sim().controls; }
void failRuntimeStep(const std::string& step, std::int32_t code) { sim().stepFailures[step] = code; }
void failRuntimeControl(std::uint32_t code, std::int32_t status) { sim().controlFailures[code] = status; }
void clearRuntimeFailures() {
  sim().stepFailures.clear();
  sim().controlFailures.clear();
}
std::int64_t liveRuntimes() { return sim().runtimes; }
std::int64_t liveChangeLists() { return sim().changeLists; }
void resetSimulatedRuntime() {
  clearRuntimeFailures();
  for (tSupervisorReset reset : sim().resets) reset();
  sim().controls.clear();
  clearCallLog();
}

}  // namespace gantuControl

namespace nPavo110 {

iRuntime* tRuntimeFactory::createRuntime(const char* hostName, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  const std::string host = hostName != nullptr ? hostName : "";
  gantuControl::logCall("runtime.create " + host);
  if (gantuControl::failing("create", status)) return nullptr;
  return new (std::nothrow) gantuControl::tRuntime(host);
}

void tRuntimeFactory::destroyRuntime(iRuntime* runtime, nWenda100::tStatus2&) noexcept {
  gantuControl::logCall(runtime != nullptr ? "runtime.destroy" : "runtime.destroy null");
  delete static_cast<gantuControl::tRuntime*>(runtime);
}

}  // namespace nPavo110

namespace nPavo100 {

iRuntimeSpecificationChangeList* tRuntimeSpecificationChangeListFactory::createChangeList(
    nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  gantuControl::logCall("changeList.create");
  if (gantuControl::failing("changeList.create", status)) return nullptr;
  return new (std::nothrow) gantuControl::tChangeList();
}

void tRuntimeSpecificationChangeListFactory::destroyChangeList(iRuntimeSpecificationChangeList* list,
                                                               nWenda100::tStatus2&) noexcept {
  gantuControl::logCall(list != nullptr ? "changeList.destroy" : "changeList.destroy null");
  delete static_cast<gantuControl::tChangeList*>(list);
}

}  // namespace nPavo100
