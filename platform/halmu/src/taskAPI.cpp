// The task API stand-in: tasks that log every call in one ordered log and
// read what the test's sample source says their channels hold.
#include "nKalta100/taskAPI.h"

#include <map>
#include <memory>
#include <new>

#include "arbo200Status.h"
#include "halmuControl/taskAPI.h"

namespace {

using nWenda100::tStatus2;
constexpr char kFile[] = "tTaskAPI";
constexpr std::uint32_t kAttrRange8600 = 8600;
constexpr std::uint32_t kAttrUpper = 6165;
constexpr std::uint32_t kAttrLower = 6166;
constexpr std::uint32_t kAttrInputMode = 100;

struct tState {
  std::vector<std::string> log;
  std::int64_t live = 0;
  std::uint32_t nextTask = 1;
  std::function<double(const halmuControl::tSampleQuery&)> source;
  std::uint32_t shortBy = 0;
  std::int32_t readStatus = 0;
  bool omitReader = false;
  std::map<std::string, std::int32_t> failures;
  std::map<std::u16string, double> values223B;
};

tState& state() {
  static auto* s = new tState();
  return *s;
}

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
std::string narrow(const char16_t* text) { return text != nullptr ? narrow(std::u16string(text)) : ""; }

bool failing(const std::string& call, tStatus2& status) {
  auto f = state().failures.find(call);
  if (f == state().failures.end() || f->second == 0) return false;
  nArbo200::nDetail::raise(status, f->second, "halmu", kFile, __LINE__);
  return true;
}

std::string number(double v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

struct tChannel {
  std::u16string physical;
  halmuControl::tSampleQuery attributes;
};

class tSimulatedTask final : public nKalta100::tTask, public nKalta100::iTaskReader {
 public:
  explicit tSimulatedTask(std::uint32_t id) : _id(id), _hasReader(!state().omitReader) { ++state().live; }
  ~tSimulatedTask() override { --state().live; }
  tSimulatedTask(const tSimulatedTask&) = delete;
  tSimulatedTask& operator=(const tSimulatedTask&) = delete;

  void addChannel(const std::u16string& physical) { _channels.push_back({physical, {physical, u"", 0, 0, 0, 0}}); }
  void log(const std::string& entry) { state().log.push_back("task " + std::to_string(_id) + " " + entry); }

  void slot2(tStatus2& status) override { step(2, status); }
  void slot4(tStatus2& status) override { step(4, status); }
  void slot5(tStatus2& status) override { step(5, status); }
  void slot6(tStatus2& status) override { step(6, status); }
  void slot7(tStatus2& status) override { step(7, status); }
  void slot8(tStatus2& status) override { step(8, status); }

  void beginAttributeTransaction(tStatus2& status) override { simple("begin", status); }
  void endAttributeTransaction(tStatus2& status) override { simple("end", status); }
  void setChannelF64(std::uint32_t id, double value, tStatus2& status) override {
    if (!attribute("channel f64 " + std::to_string(id) + " " + number(value), status)) return;
    for (auto& c : _channels) {
      if (id == kAttrUpper) c.attributes.upper = value;
      if (id == kAttrLower) c.attributes.lower = value;
    }
  }
  void setChannelI32(std::uint32_t id, std::int32_t value, tStatus2& status) override {
    if (!attribute("channel i32 " + std::to_string(id) + " " + std::to_string(value), status)) return;
    for (auto& c : _channels) {
      if (id == kAttrInputMode) c.attributes.inputMode = value;
    }
  }
  void setChannelString(std::uint32_t id, const char16_t* value, tStatus2& status) override {
    if (!attribute("channel string " + std::to_string(id) + " " + narrow(value), status)) return;
    for (auto& c : _channels) {
      if (id == kAttrRange8600) c.attributes.attribute8600 = value != nullptr ? value : u"";
    }
  }
  void setTimingI32(std::uint32_t id, std::int32_t value, tStatus2& status) override {
    attribute("timing i32 " + std::to_string(id) + " " + std::to_string(value), status);
  }
  void setTimingF64(std::uint32_t id, double value, tStatus2& status) override {
    attribute("timing f64 " + std::to_string(id) + " " + number(value), status);
  }
  void setTimingU32(std::uint32_t id, std::uint32_t value, tStatus2& status) override {
    attribute("timing u32 " + std::to_string(id) + " " + std::to_string(value), status);
  }
  void setTimingU64(std::uint32_t id, std::uint64_t value, tStatus2& status) override {
    attribute("timing u64 " + std::to_string(id) + " " + std::to_string(value), status);
  }
  double getReadF64(std::uint32_t id, tStatus2& status) override {
    if (!attribute("read f64 " + std::to_string(id), status)) return 0.0;
    return _read[id];
  }
  void setReadF64(std::uint32_t id, double value, tStatus2& status) override {
    if (attribute("set read f64 " + std::to_string(id) + " " + number(value), status)) _read[id] = value;
  }
  nKalta100::iTaskReader* getReader() override { return _hasReader ? this : nullptr; }

  std::uint32_t readRaw16(std::uint32_t n, std::int16_t* buffer, tStatus2& status) override {
    return read("i16", n, status, [&](std::size_t at, double v) { buffer[at] = static_cast<std::int16_t>(v); });
  }
  std::uint32_t readRaw32(std::uint32_t n, std::int32_t* buffer, tStatus2& status) override {
    return read("i32", n, status, [&](std::size_t at, double v) { buffer[at] = static_cast<std::int32_t>(v); });
  }
  std::uint32_t readScaled(std::uint32_t n, double* buffer, tStatus2& status) override {
    return read("f64", n, status, [&](std::size_t at, double v) { buffer[at] = v; });
  }

 private:
  void step(int slot, tStatus2& status) {
    if (status.isFatal()) return;
    const std::string entry = "slot " + std::to_string(slot);
    log(entry);
    failing(entry, status);
  }
  void simple(const char* entry, tStatus2& status) {
    if (status.isFatal()) return;
    log(entry);
    failing(entry, status);
  }
  bool attribute(const std::string& entry, tStatus2& status) {
    if (status.isFatal()) return false;
    log(entry);
    return !failing("attribute", status);
  }
  template <class tPut>
  std::uint32_t read(const char* kind, std::uint32_t n, tStatus2& status, tPut put) {
    if (status.isFatal()) return 0;
    log(std::string("read ") + kind + " " + std::to_string(n));
    if (failing("read", status)) return 0;
    const std::uint32_t count = n > state().shortBy ? n - state().shortBy : 0;
    for (std::uint32_t k = 0; k < count; ++k) {
      for (std::size_t c = 0; c < _channels.size(); ++c) {
        halmuControl::tSampleQuery query = _channels[c].attributes;
        query.index = k;
        put(k * _channels.size() + c, state().source ? state().source(query) : 0.0);
      }
    }
    if (state().readStatus != 0) nArbo200::nDetail::raise(status, state().readStatus, "halmu", kFile, __LINE__);
    return count;
  }

  std::uint32_t _id;
  bool _hasReader;
  std::vector<tChannel> _channels;
  std::map<std::uint32_t, double> _read;
};

}  // namespace

namespace nKalta100 {

tTask* MAPICreateTask(const char16_t* name, const char16_t* text1, const char16_t* text2, void* registrar,
                      const char16_t* host, tStatus2& status) {
  (void)name;
  (void)text1;
  (void)text2;
  (void)registrar;
  if (status.isFatal()) return nullptr;
  const std::uint32_t id = state().nextTask;
  state().log.push_back("task " + std::to_string(id) + " create host=" + narrow(host));
  if (failing("create", status)) return nullptr;
  ++state().nextTask;
  return new (std::nothrow) tSimulatedTask(id);
}

void MAPICreateChannel(tTask* task, const char16_t* name, const char16_t* physicalChannel, std::uint32_t measurement,
                       std::uint32_t type, std::uint32_t grouping, const char16_t* text, tStatus2& status) {
  (void)name;
  (void)text;
  if (status.isFatal()) return;
  auto* simulated = static_cast<tSimulatedTask*>(task);
  if (simulated == nullptr) return nArbo200::nDetail::raise(status, -200088, "halmu", kFile, __LINE__);
  simulated->log("channel " + narrow(physicalChannel) + " " + std::to_string(measurement) + " " + std::to_string(type) +
                 " " + std::to_string(grouping));
  if (failing("channel", status)) return;
  // A range names its channels one by one.
  nHolvar100::tSafeVector<std::u16string> names;
  parseColonSyntaxStringToVectorW(physicalChannel, names, status);
  for (const auto& n : names) simulated->addChannel(n);
}

void MAPIDestroyTask(tTask* task, void* registrar, tStatus2& status) {
  (void)registrar;
  (void)status;
  auto* simulated = static_cast<tSimulatedTask*>(task);
  if (simulated == nullptr) return;
  simulated->log("destroy");
  delete simulated;
}

void parseColonSyntaxStringToVectorW(const char16_t* names, nHolvar100::tSafeVector<std::u16string>& out,
                                     tStatus2& status) {
  if (status.isFatal()) return;
  const std::u16string text = names != nullptr ? names : u"";
  const std::size_t colon = text.find(u':');
  if (colon == std::u16string::npos) {
    out.push_back(text);
    return;
  }
  std::size_t digits = colon;
  while (digits > 0 && text[digits - 1] >= u'0' && text[digits - 1] <= u'9') --digits;
  const std::u16string prefix = text.substr(0, digits);
  const std::u16string first = text.substr(digits, colon - digits);
  const std::u16string last = text.substr(colon + 1);
  auto toNumber = [](const std::u16string& s, long& v) {
    if (s.empty() || s.size() > 6) return false;
    v = 0;
    for (char16_t ch : s) {
      if (ch < u'0' || ch > u'9') return false;
      v = v * 10 + (ch - u'0');
    }
    return true;
  };
  long from = 0;
  long to = 0;
  if (!toNumber(first, from) || !toNumber(last, to))
    return nArbo200::nDetail::raise(status, -50150, "halmu", kFile, __LINE__);
  const long step = from <= to ? 1 : -1;
  for (long k = from;; k += step) {
    const std::string digitsText = std::to_string(k);
    out.push_back(prefix + std::u16string(digitsText.begin(), digitsText.end()));
    if (k == to) break;
  }
}

double get223B(const char16_t* deviceName, tStatus2& status) {
  if (status.isFatal()) return 0.0;
  const std::u16string device = deviceName != nullptr ? deviceName : u"";
  state().log.push_back("get223B " + narrow(device));
  if (failing("get223B", status)) return 0.0;
  auto v = state().values223B.find(device);
  return v != state().values223B.end() ? v->second : 0.0;
}

}  // namespace nKalta100

namespace halmuControl {

std::vector<std::string> taskLog() { return state().log; }
std::int64_t liveTasks() { return state().live; }
void setSampleSource(std::function<double(const tSampleQuery&)> source) { state().source = std::move(source); }
void shortenReads(std::uint32_t count) { state().shortBy = count; }
void setReadStatus(std::int32_t code) { state().readStatus = code; }
void omitReader(bool omit) { state().omitReader = omit; }
void failTaskCall(const std::string& call, std::int32_t code) { state().failures[call] = code; }
void setDeviceValue223B(const std::u16string& device, double value) { state().values223B[device] = value; }
void resetTaskAPI() {
  const std::int64_t live = state().live;
  state() = tState{};
  state().live = live;
}

}  // namespace halmuControl
