// Simulated private runtimes with simulated supervisors. State lives here,
// once per process, and is reached by the tests through gantuControl.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "callLog.h"
#include "gantuControl/callLog.h"
#include "gantuControl/simulatedRuntime.h"
#include "nPavo100/status.h"
#include "nPavo110/runtime.h"
#include "nTrell100/class.h"
#include "simStatus.h"

namespace gantuControl {

namespace {

constexpr char kFile[] = "tSimulatedRuntime";
using nPavo100::tFixedSizeControlParameterBlock;
using nWenda100::tStatus2;

struct tSimulation {
  std::map<std::string, tSupervisorKind> classes{
      {"nHolvar100::tEmbeddedEEPROMSupervisor", tSupervisorKind::kEEPROM},
      {"nHolvar100::tTEDSSupervisor", tSupervisorKind::kTEDS},
      {"nHolvar100::tNetworkConnectionHandlerSupervisor", tSupervisorKind::kNetworkConnectionHandler}};
  tSimulatedEEPROM eeprom;
  tSimulatedTEDS teds;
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
  simRaise(status, f->second, kFile, 60);
  return true;
}

// Reading and writing the blocks of a control.
struct tBlocks {
  const tFixedSizeControlParameterBlock* in;
  tFixedSizeControlParameterBlock* out;
  tStatus2& status;

  std::uint32_t inU32(std::size_t offset) {
    std::int32_t word = 0;
    const std::uint32_t value = in != nullptr ? in->readU32(offset, word) : 0;
    if (in == nullptr) word = nPavo100::kParameterBlockTooSmall;
    if (word < 0) simRaise(status, word, kFile, 80);
    return value;
  }
  // Bytes [offset, offset + count) of the in block, or null.
  const std::uint8_t* inBytes(std::size_t offset, std::size_t count) {
    if (in == nullptr || offset > in->getSize() || in->getSize() - offset < count) {
      simRaise(status, nPavo100::kParameterBlockTooSmall, kFile, 86);
      return nullptr;
    }
    return in->getBytes() + offset;
  }
  // Room for count bytes at offset of the out block, or null.
  std::uint8_t* outBytes(std::size_t offset, std::size_t count) {
    static std::uint8_t nothing;
    if (count == 0 && out != nullptr) return &nothing;  // an empty reply needs no room
    if (out == nullptr || out->getBytes() == nullptr || offset > out->getSize() || out->getSize() - offset < count) {
      simRaise(status, nPavo100::kParameterBlockTooSmall, kFile, 94);
      return nullptr;
    }
    return out->getBytes() + offset;
  }
  void outU32(std::size_t offset, std::uint32_t value) {
    if (std::uint8_t* room = outBytes(offset, 4)) std::memcpy(room, &value, 4);
  }
};

class tSupervisor {
 public:
  virtual ~tSupervisor() = default;
  void control(std::uint32_t code, tBlocks& blocks) {
    if (code == 1) {
      _started = true;
      return;
    }
    if (code == 4) {
      _started = false;
      return;
    }
    if (!_started) {
      simRaise(blocks.status, kPrimitiveNotStarted, kFile, 114);
      return;
    }
    handle(code, blocks);
  }

 protected:
  virtual void handle(std::uint32_t code, tBlocks& blocks) = 0;

 private:
  bool _started = false;
};

class tEEPROMSupervisor final : public tSupervisor {
  enum class tSession { kNone, kRead, kWrite };
  struct tPending {
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
  };

  bool inRange(std::uint64_t address, std::uint64_t count, tStatus2& status) {
    if (address + count <= sim().eeprom.image.size()) return true;
    simRaise(status, kAddressOutOfRange, kFile, 132);
    return false;
  }
  bool session(tStatus2& status, bool write) {
    if (_session == tSession::kWrite || (!write && _session == tSession::kRead)) return true;
    simRaise(status, kNoSession, kFile, 137);
    return false;
  }
  void readImage(tBlocks& b, std::uint32_t address, std::uint32_t count, std::size_t outOffset) {
    if (!session(b.status, false) || !inRange(address, count, b.status)) return;
    if (std::uint8_t* room = b.outBytes(outOffset, count))
      std::copy_n(sim().eeprom.image.begin() + address, count, room);
  }

  void handle(std::uint32_t code, tBlocks& b) override {
    tSimulatedEEPROM& e = sim().eeprom;
    switch (code) {
      case 255: {
        const std::uint32_t area = b.inU32(0);
        if (b.status.isFatal()) return;
        if (area != 14693 && area != 14694) return simRaise(b.status, kBadArea, kFile, 153);
        e.selectedArea = area;
        return;
      }
      case 256:
        return b.outU32(0, e.selectedArea);
      case 261:
        _session = tSession::kRead;
        return;
      case 262:
        _session = tSession::kWrite;
        return;
      case 263:
        _session = tSession::kNone;
        _pending.clear();  // buffered writes without a commit are dropped
        return;
      case 264:
      case 265: {
        const std::uint32_t address = b.inU32(0), width = b.inU32(4);
        const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(8, width) : nullptr;
        if (bytes == nullptr || !session(b.status, true) || !inRange(address, width, b.status)) return;
        if (code == 264)
          std::copy_n(bytes, width, e.image.begin() + address);
        else
          _pending.push_back({address, std::vector<std::uint8_t>(bytes, bytes + width)});
        return;
      }
      case 266: {
        const std::uint32_t address = b.inU32(0), width = b.inU32(4);
        if (b.status.isNotFatal()) readImage(b, address, width, 0);
        return;
      }
      case 267: {
        const std::uint32_t address = b.inU32(0), count = b.inU32(4);
        if (b.status.isNotFatal()) readImage(b, address, count, 0);
        return;
      }
      case 268: {
        const std::uint32_t address = b.inU32(0), count = b.inU32(8);
        if (b.status.isNotFatal()) readImage(b, address, count, 0);
        return;
      }
      case 269:
        if (!session(b.status, true)) return;
        for (const auto& p : _pending) std::copy(p.bytes.begin(), p.bytes.end(), e.image.begin() + p.address);
        _pending.clear();
        ++e.commits;
        return;
      case 270:
      case 271:
        return;
      case 281:
      case 282: {
        const std::size_t at = code == 281 ? 4 : 0;
        const std::uint32_t field = code == 281 ? b.inU32(0) : kStringWithoutField;
        const std::uint32_t count = b.inU32(at);
        const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(at + 4, count) : nullptr;
        if (bytes != nullptr) e.strings[field].assign(bytes, bytes + count);
        return;
      }
      case 283:
      case 284: {
        const std::uint32_t field = b.inU32(0), count = b.inU32(4);
        std::uint8_t* room = b.status.isNotFatal() ? b.outBytes(0, count) : nullptr;
        if (room == nullptr) return;
        std::fill_n(room, count, 0);
        if (auto s = e.strings.find(field); s != e.strings.end())
          std::copy_n(s->second.begin(), std::min<std::size_t>(count, s->second.size()), room);
        return;
      }
      case 286:
        return b.outU32(0, e.reportedSize.value_or(static_cast<std::uint32_t>(e.image.size())));
      case 287: {
        const std::uint32_t requested = b.inU32(0);
        const std::uint32_t length = e.reportedInfoLength.value_or(static_cast<std::uint32_t>(e.infoBlock.size()));
        b.outU32(0, length);
        if (b.status.isFatal()) return;
        std::size_t count = std::min<std::size_t>({requested, e.infoBlock.size(), length});
        count = std::min(count, b.out->getSize() - 4);
        std::copy_n(e.infoBlock.begin(), count, b.out->getBytes() + 4);
        return;
      }
      default:
        return simRaise(b.status, kUnknownControl, kFile, 229);
    }
  }

  tSession _session = tSession::kNone;
  std::vector<tPending> _pending;
};

class tTEDSSupervisor final : public tSupervisor {
  static void put64(tBlocks& b, std::uint64_t value) {
    if (std::uint8_t* room = b.outBytes(0, 8)) std::memcpy(room, &value, 8);
  }
  void handle(std::uint32_t code, tBlocks& b) override {
    tSimulatedTEDS& t = sim().teds;
    if (code < 410 || code > 415) return simRaise(b.status, kUnknownControl, kFile, 244);
    const std::uint32_t selector = b.inU32(0);
    if (b.status.isFatal()) return;
    switch (code) {
      case 410: {
        const std::uint32_t count = b.inU32(4), offset = b.inU32(8);
        std::uint8_t* room = b.status.isNotFatal() ? b.outBytes(0, count) : nullptr;
        if (room == nullptr) return;
        const auto& memory = t.memory[selector];
        for (std::uint64_t i = 0; i < count; ++i)
          room[i] = offset + i < memory.size() ? memory[static_cast<std::size_t>(offset + i)] : 0;
        return;
      }
      case 411: {
        const std::uint32_t offset = b.inU32(4), count = b.inU32(8);
        const std::uint8_t* bytes = b.status.isNotFatal() ? b.inBytes(12, count) : nullptr;
        if (bytes == nullptr) return;
        auto& memory = t.memory[selector];
        if (memory.size() < std::uint64_t{offset} + count) memory.resize(std::size_t{offset} + count);
        std::copy_n(bytes, count, memory.begin() + offset);
        return;
      }
      case 412:
        return put64(b, t.first[selector]);
      case 413:
        return put64(b, t.second[selector]);
      case 414:
        if (const std::uint8_t* bytes = b.inBytes(4, 8)) std::memcpy(&t.first[selector], bytes, 8);
        return;
      case 415:
        return b.outU32(0, t.words[selector]);
      default:
        return simRaise(b.status, kUnknownControl, kFile, 276);
    }
  }
};

class tNetworkConnectionHandler final : public tSupervisor {
  void handle(std::uint32_t, tBlocks&) override {}
};

// A host change list keeps the record it was given and reads it when the
// list is applied, so the record must outlive the apply.
struct tEntry {
  const nPavo100::iPrimitiveSettings* settings;
  std::string className;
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
    if (word < 0) return simRaise(status, word, kFile, 311);
    entries.push_back({&settings, name});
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
      if (_issued.count(ids.back()) == 0) return simRaise(status, kUnknownPrimitive, kFile, 337);
      auto cls = sim().classes.find(e.className);
      if (cls == sim().classes.end()) return simRaise(status, kUnknownSupervisorClass, kFile, 339);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      switch (sim().classes[entries[i].className]) {
        case tSupervisorKind::kEEPROM:
          _primitives[ids[i]] = std::make_unique<tEEPROMSupervisor>();
          break;
        case tSupervisorKind::kTEDS:
          _primitives[ids[i]] = std::make_unique<tTEDSSupervisor>();
          break;
        case tSupervisorKind::kNetworkConnectionHandler:
          _primitives[ids[i]] = std::make_unique<tNetworkConnectionHandler>();
          break;
      }
    }
    _state = nPavo110::kRuntimeStateSpecified;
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
      return simRaise(status, f->second, kFile, 384);
    if (_state != nPavo110::kRuntimeStateCommitted && _state != nPavo110::kRuntimeStateRunning)
      return simRaise(status, kRuntimeWrongState, kFile, 386);
    auto p = _primitives.find(operation.runtimePrimitiveID);
    if (p == _primitives.end()) return simRaise(status, kUnknownPrimitive, kFile, 388);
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
    if (_issued.erase(id) == 0) return simRaise(status, kUnknownPrimitive, kFile, 412);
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
    if (std::find(from.begin(), from.end(), _state) == from.end())
      return simRaise(status, kRuntimeWrongState, kFile, 427);
    _state = to;
  }

  std::string _host;
  std::uint32_t _state = nPavo110::kRuntimeStateEmpty;
  std::uint32_t _nextID = 1;
  std::set<std::uint32_t> _issued;
  std::map<std::uint32_t, std::unique_ptr<tSupervisor>> _primitives;
};

}  // namespace

void hostSupervisor(const std::string& className, tSupervisorKind kind) { sim().classes[className] = kind; }
tSimulatedEEPROM& simulatedEEPROM() { return sim().eeprom; }
tSimulatedTEDS& simulatedTEDS() { return sim().teds; }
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
  sim().eeprom = {};
  sim().teds = {};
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
