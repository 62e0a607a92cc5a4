// The task API stand-in: tasks of channels holding expert-layer attributes,
// their channel managers, a reader that serves scripted raw codes, and the
// generic attribute routines, with the controls that script and watch them.
#include "nKalta100/task.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arbo200Status.h"
#include "halmuControl/task.h"
#include "nArbo200/tAttribute.h"
#include "nTosk100/bridgeNullCalibration.h"
#include "nTrell100/interfaceClass.h"
#include "nVento100/channelManager.h"

TRELL_DEFINE_INTERFACE(nKalta100::tTask, "nKalta100::tTask");
TRELL_DEFINE_INTERFACE(nVento100::iChannelManager, "nVento100::iChannelManager");
TRELL_DEFINE_INTERFACE(nVento100::iRemoteTargetAccessor, "nVento100::iRemoteTargetAccessor");
TRELL_DEFINE_INTERFACE(nTosk100::iBridgeNullCalibration, "nTosk100::iBridgeNullCalibration");

namespace nKalta100 {

const tString tConstCache::emptyStrW;
const tVector<tString> tConstCache::emptyListW;

namespace {

using nArbo200::iAttribute;
using nArbo200::nDetail::raise;
using nWenda100::tStatus2;

constexpr char kComponent[] = "halmu";
constexpr char kSource[] = "tTask";
// Lines of the task API's errors that callers know, and our own.
constexpr std::uint32_t kLineCreateFailed = 100;
constexpr std::uint32_t kLineNoAttribute = 110;
constexpr std::uint32_t kLineWrongKind = 120;
constexpr std::uint32_t kLineConflict = 130;
constexpr std::uint32_t kLineNoReadTimeout = 140;
constexpr std::uint32_t kLineNoChannel = 150;

std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

// Seventeen significant digits let a double be read back exactly, at the price of journal texts
// such as 0.10000000000000001 for 0.1.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Owns its attributes, which makes it movable but not copyable; copyChannelsTo has to clone them
// one by one.
struct tChannel {
  std::u16string name;
  std::vector<std::unique_ptr<iAttribute>> attributes;

  // With duplicate ids the first one added is found. The pointer is borrowed and dies with the
  // channel.
  iAttribute* find(tAttributeID id) const {
    for (const auto& attribute : attributes)
      if (attribute->getID() == id) return attribute.get();
    return nullptr;
  }
};

class tStandInTask;

// Scripts and observations shared by the tasks and readers here. Nothing locks it, so the task
// functions and their controls must not run on several threads at once.
struct tState {
  std::uint32_t nextID = 1;
  std::vector<std::string> journal;
  std::map<std::u16string, std::vector<std::uint32_t>> rawCodes;
  halmuControl::tReadScript readScript;
  // Copied into a task when MAPICreateTask makes it, so a later change does not reach existing
  // tasks.
  halmuControl::tQueryAnswer createdAnswer = halmuControl::tQueryAnswer::kAnswer;
  // Countdown to the creation that fails; 0 means none is scripted.
  std::uint32_t failAt = 0;
  std::int32_t failCode = 0;
  // Tasks from MAPICreateTask that are still alive. Scripted tasks are not counted.
  std::uint32_t liveCreated = 0;
  std::function<double(const halmuControl::tSampleQuery&)> source;
  std::map<std::string, std::int32_t> failures;
  std::map<std::u16string, double> values223B;
};

tState& state() {
  static tState instance;
  return instance;
}

void note(std::string line) { state().journal.push_back(std::move(line)); }

constexpr std::uint32_t kLineScriptedFailure = 160;
constexpr std::uint32_t kLineBadRange = 170;
constexpr std::uint32_t kLineOutOfMemory = 180;

// Raises the code a test scripted for this kind of call.
bool failing(const std::string& call, tStatus2& status) {
  const auto found = state().failures.find(call);
  // An entry with code 0 counts as no failure. Entries are not used up, so a scripted call keeps
  // failing until the code is set to 0 or the state is reset.
  if (found == state().failures.end() || found->second == 0) return false;
  raise(status, found->second, kComponent, kSource, kLineScriptedFailure);
  return true;
}

// What a query answers when the answer is scripted to be the wrong object.
class tForeignObject final : public nTrell100::tObject {};
tForeignObject gForeign;

class tStandInReader final : public tReader {
 public:
  // Lives inside the task it refers to, so a reader pointer is good only as long as its task.
  explicit tStandInReader(tStandInTask& task) : _task(task) {}
  void read(std::uint32_t mode, std::uint64_t count, nFluv100::iInputScalingStrategy& strategy, std::uint64_t& read,
            std::uint64_t reserved, tStatus2& status) override;
  void readRaw(std::uint64_t count, std::int16_t* buffer, std::uint64_t& read, tStatus2& status) override {
    readInterleaved(count, buffer, read, "raw16", status);
  }
  void readRaw(std::uint64_t count, std::int32_t* buffer, std::uint64_t& read, tStatus2& status) override {
    readInterleaved(count, buffer, read, "raw32", status);
  }
  void readScaled(std::uint64_t count, double* buffer, std::uint64_t& read, tStatus2& status) override {
    readInterleaved(count, buffer, read, "scaled", status);
  }

 private:
  // The three public overloads share this body and differ in the element type and in the word that
  // starts the journal line.
  template <class T>
  void readInterleaved(std::uint64_t count, T* buffer, std::uint64_t& read, const char* word, tStatus2& status);

  tStandInTask& _task;
};

class tStandInTask final : public tTask, public nVento100::iChannelManager, public nVento100::iRemoteTargetAccessor {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tStandInTask, tTask, nVento100::iChannelManager, nVento100::iRemoteTargetAccessor);

  // Tasks with made set take their answers and reader settings from the shared script at this
  // moment. The others keep the member defaults: they have a reader with a timeout and answer
  // queries. Both kinds use up a serial number.
  explicit tStandInTask(bool made) : serial(state().nextID++), created(made) {
    if (made) {
      ++state().liveCreated;
      channelManagerAnswer = state().createdAnswer;
      hasReader = !state().readScript.noReader;
      readerHasTimeout = !state().readScript.noReadTimeout;
    }
  }
  ~tStandInTask() override {
    if (created) --state().liveCreated;
  }

  nTrell100::tObject* queryInterface(const nTrell100::tClassID& wanted, tStatus2& status) override {
    if (status.isFatal()) return nullptr;
    halmuControl::tQueryAnswer answer = halmuControl::tQueryAnswer::kAnswer;
    // Picks the scripted answer for the two optional interfaces. tTask itself is always answered,
    // and an unknown id is turned into kNone.
    if (&wanted == &nVento100::iChannelManager::classID())
      answer = channelManagerAnswer;
    else if (&wanted == &nVento100::iRemoteTargetAccessor::classID())
      answer = remoteTargetAnswer;
    else if (&wanted != &tTask::classID())
      answer = halmuControl::tQueryAnswer::kNone;
    switch (answer) {
      case halmuControl::tQueryAnswer::kAnswer:
        // The object goes out by way of tTask whichever interface was asked for, so the caller
        // still has to cast it to the wanted one.
        return static_cast<tTask*>(this);
      case halmuControl::tQueryAnswer::kForeignObject:
        return &gForeign;
      case halmuControl::tQueryAnswer::kNone:
        break;
    }
    return nullptr;
  }
  tReader* getReader() noexcept override { return hasReader ? &reader : nullptr; }
  void step2(tStatus2& status) override { runStep(2, status); }
  void step4(tStatus2& status) override { runStep(4, status); }
  void step5(tStatus2& status) override { runStep(5, status); }
  void step6(tStatus2& status) override { runStep(6, status); }
  void step7(tStatus2& status) override { runStep(7, status); }
  void step8(tStatus2& status) override { runStep(8, status); }
  // The six steps meet here. The call is journaled before the scripted failure is looked up, so a
  // failed step leaves a trace too. Step 5 of task 3 is journaled as "slot 3 5" and fails under
  // the key "slot 5", which applies to whichever task runs it.
  void runStep(int slot, tStatus2& status) {
    if (status.isFatal()) return;
    note("slot " + std::to_string(serial) + " " + std::to_string(slot));
    failing("slot " + std::to_string(slot), status);
  }

  void getChannelNames(tVector<tString>& names, tStatus2& status) override {
    if (status.isFatal()) return;
    for (const tChannel& channel : channels) names.push_back(tString(channel.name));
  }
  void getChannelAttributes(const tVector<tString>& wanted, tAttributeID id, tVector<iAttribute*>& attributes,
                            tStatus2& status) override {
    if (status.isFatal()) return;
    for (const tString& name : wanted) {
      const tChannel* channel = findChannel(name);
      iAttribute* attribute = channel != nullptr ? channel->find(id) : nullptr;
      // Unknown channels and channels without the attribute are skipped without an error, so the
      // result can be shorter than wanted and its positions need not match the names.
      if (attribute != nullptr) attributes.push_back(attribute);
    }
  }
  // A task serves no one channel: its first channel with the attribute.
  void getOwnerChannelAttributes(tAttributeID id, tVector<iAttribute*>& attributes, tStatus2& status) override {
    if (status.isFatal()) return;
    for (const tChannel& channel : channels)
      if (iAttribute* attribute = channel.find(id); attribute != nullptr) {
        attributes.push_back(attribute);
        return;
      }
  }
  void getChannelsWithAttribute(tAttributeID id, tVector<tString>& names, tStatus2& status) override {
    if (status.isFatal()) return;
    for (const tChannel& channel : channels)
      if (channel.find(id) != nullptr) names.push_back(tString(channel.name));
  }
  void copyChannelsTo(nVento100::iChannelManager* target, tStatus2& status) override;
  void removeChannel(const tString& name, tStatus2& status) override {
    if (status.isFatal()) return;
    for (auto it = channels.begin(); it != channels.end(); ++it)
      if (name == std::u16string_view(it->name)) {
        // Journaled before the erase because the name belongs to the channel being removed. The
        // erase invalidates it, so the loop must be left at once. Attribute pointers taken from
        // this channel are dead afterwards.
        note("remove " + std::to_string(serial) + " " + narrow(it->name));
        channels.erase(it);
        return;
      }
    raise(status, nArbo200::kInvalidArgument, kComponent, kSource, kLineNoChannel);
  }
  void getRemoteTarget(tString& target, tStatus2& status) override {
    if (status.isFatal()) return;
    target.assign(remoteTarget);
  }

  // The pointer leads into the channels vector and goes stale when a channel is added or removed.
  // With duplicate names the first channel is found.
  tChannel* findChannel(std::u16string_view name) {
    for (tChannel& channel : channels)
      if (tString(name) == std::u16string_view(channel.name)) return &channel;
    return nullptr;
  }
  // The read channels, or every channel while none were set.
  std::vector<std::u16string> readNames() const {
    std::vector<std::u16string> names;
    // A separate flag, because an empty list that was set on purpose means no channels, while a
    // list that was never set means the whole task.
    if (readChannelsSet) {
      for (const tString& name : readChannels) names.emplace_back(name.view());
    } else {
      for (const tChannel& channel : channels) names.push_back(channel.name);
    }
    return names;
  }

  const std::uint32_t serial;
  const bool created;
  std::vector<tChannel> channels;
  std::u16string remoteTarget;
  halmuControl::tQueryAnswer channelManagerAnswer = halmuControl::tQueryAnswer::kAnswer;
  halmuControl::tQueryAnswer remoteTargetAnswer = halmuControl::tQueryAnswer::kAnswer;
  bool hasReader = true;
  bool readerHasTimeout = true;
  bool verified = false;
  tVector<tString> readChannels;
  bool readChannelsSet = false;
  bool timeoutSet = false;
  double timeout = 0.0;
  tStandInReader reader{*this};
};

const nTrell100::tClassID& tStandInTask::classID() noexcept {
  static const nTrell100::tClassID id{"halmu::tStandInTask"};
  return id;
}

tStandInTask* standIn(tTask& task) { return nTrell100::cast<tStandInTask>(task.___VlkGetTObject()); }
const tStandInTask* standIn(const tTask& task) { return nTrell100::cast<tStandInTask>(task.___VlkGetTObject()); }

void tStandInTask::copyChannelsTo(nVento100::iChannelManager* target, tStatus2& status) {
  if (status.isFatal()) return;
  // The target may come in as a bare channel manager, so it is taken back to its object first and
  // then cast. A null target raises the same error as one of another class.
  tStandInTask* to = target != nullptr ? nTrell100::cast<tStandInTask>(target->___VlkGetTObject()) : nullptr;
  if (to == nullptr) {
    raise(status, nArbo200::kWrongObjectClass, kComponent, kSource, kLineWrongKind);
    return;
  }
  note("copy " + std::to_string(serial) + " -> " + std::to_string(to->serial));
  for (const tChannel& channel : channels) {
    tChannel copy{channel.name, {}};
    for (const auto& attribute : channel.attributes) {
      iAttribute* clone = attribute->clone(status);
      // Channels finished before the failure stay in the target; the one being built is dropped
      // with the clones it already owns.
      if (clone == nullptr) return;
      // The value state and the status word are carried over explicitly, so the copy shows the
      // same ones whatever clone does with them.
      clone->setValueState(attribute->valueState());
      clone->setStatusWord(attribute->statusWord());
      copy.attributes.emplace_back(clone);
    }
    to->channels.push_back(std::move(copy));
  }
}

void tStandInReader::read(std::uint32_t mode, std::uint64_t count, nFluv100::iInputScalingStrategy& strategy,
                          std::uint64_t& read, std::uint64_t reserved, tStatus2& status) {
  (void)mode;
  (void)reserved;
  if (status.isFatal()) return;
  const halmuControl::tReadScript& script = state().readScript;
  const std::vector<std::u16string> names = _task.readNames();
  // The comparison keeps the unsigned subtraction from wrapping. With count 100, shortBy 30
  // delivers 70, and shortBy 100 or more delivers 0.
  const std::uint64_t delivered = script.shortBy < count ? count - script.shortBy : 0;
  for (std::size_t k = 0; k < names.size(); ++k) {
    for (const auto& [channel, codes] : state().rawCodes) {
      // Compared through tString and not looked up in the map, so tString's own equality decides
      // which names match.
      if (!(tString(channel) == names[k])) continue;
      // Limited by what was scripted and by what is delivered: 3 codes against 5 delivered samples
      // store 3. The strategy gets the channel's position and the full requested count as well. A
      // channel without scripted codes causes no store.
      const std::uint64_t n = codes.size() < delivered ? codes.size() : delivered;
      strategy.storeCodes(k, count, codes.data(), n);
    }
  }
  read = delivered;
  note("read " + std::to_string(_task.serial) + " " + std::to_string(delivered) + " of " + std::to_string(count));
  // Raised after the codes are stored and read is set, so the caller gets the data and the
  // scripted status together.
  if (names.size() > 1 && script.severalChannelsCode != 0)
    raise(status, script.severalChannelsCode, kComponent, "tReader", kLineConflict);
}

template <class T>
void tStandInReader::readInterleaved(std::uint64_t count, T* buffer, std::uint64_t& read, const char* word,
                                     tStatus2& status) {
  if (status.isFatal()) return;
  const halmuControl::tReadScript& script = state().readScript;
  const std::vector<std::u16string> names = _task.readNames();
  const std::uint64_t delivered = script.shortBy < count ? count - script.shortBy : 0;
  note(std::string(word) + " " + std::to_string(_task.serial) + " " + std::to_string(delivered) + " of " +
       std::to_string(count));
  // Comes after the journal line but before any output, so a scripted failure leaves buffer and
  // read untouched while the attempt stays visible.
  if (failing("read", status)) return;
  for (std::size_t c = 0; c < names.size(); ++c) {
    // What a sample source gets to see. The values come from the channel's desired attribute
    // values; an attribute that is missing or of another type leaves its field at the initial
    // empty or zero value.
    halmuControl::tSampleQuery query{names[c], {}, 0.0, 0.0, 0, 0};
    if (const tChannel* channel = _task.findChannel(names[c]); channel != nullptr) {
      if (const auto* a = nTrell100::cast<nArbo200::tAttribute<tString>>(channel->find(8600)); a != nullptr)
        query.internalChannel = std::u16string(a->getDesiredValue().view());
      if (const auto* a = nTrell100::cast<nArbo200::tAttribute<double>>(channel->find(6165)); a != nullptr)
        query.upper = a->getDesiredValue();
      if (const auto* a = nTrell100::cast<nArbo200::tAttribute<double>>(channel->find(6166)); a != nullptr)
        query.lower = a->getDesiredValue();
      if (const auto* a = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(channel->find(100)); a != nullptr)
        query.inputMode = a->getDesiredValue();
    }
    const std::vector<std::uint32_t>* codes = nullptr;
    for (const auto& [name, list] : state().rawCodes)
      if (tString(name) == names[c]) codes = &list;
    for (std::uint64_t s = 0; s < delivered; ++s) {
      query.index = s;
      double value = 0.0;
      // A sample source takes precedence over scripted codes. With neither, or past the end of the
      // codes, the sample is 0.
      if (state().source) {
        value = state().source(query);
      } else if (codes != nullptr && s < codes->size()) {
        // The cast to T comes first so that a code is read as the signed raw type: 65535 becomes
        // -1 in a 16-bit read but stays 65535 in a 32-bit or scaled one.
        value = static_cast<double>(static_cast<T>((*codes)[s]));
      }
      // Samples are grouped by scan: with two channels, sample 3 of channel 1 lands at 3 * 2 + 1 =
      // 7. The buffer must have room for delivered times the number of channels.
      buffer[s * names.size() + c] = static_cast<T>(value);
    }
  }
  read = delivered;
  // Raised last, so a warning or error arrives with the samples already in place.
  if (script.readStatus != 0) raise(status, script.readStatus, kComponent, "tReader", kLineConflict);
}

// Every listed channel's attribute of kind T, or -89000.
template <class T>
std::vector<nArbo200::tAttribute<T>*> typedAttributes(tStandInTask& task, const tVector<tString>& channels,
                                                      tAttributeID id, tStatus2& status) {
  // Results follow the order of the list, and a name listed twice gives the same pointer twice.
  // One bad channel empties the whole result, so callers cannot work on a partial set.
  std::vector<nArbo200::tAttribute<T>*> found;
  for (const tString& name : channels) {
    tChannel* channel = task.findChannel(name.view());
    iAttribute* attribute = channel != nullptr ? channel->find(id) : nullptr;
    auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
    if (typed == nullptr) {
      // A missing attribute and one of another type share the code; the line number tells them
      // apart.
      raise(status, nArbo200::kWrongObjectClass, kComponent, kSource,
            attribute == nullptr ? kLineNoAttribute : kLineWrongKind);
      return {};
    }
    found.push_back(typed);
  }
  return found;
}

template <class T>
bool sameValue(const T& a, const T& b) {
  return a == b;
}
// Chosen over the template for lists of doubles. Lists are equal when their lengths and elements
// match, so a list containing NaN differs even from itself.
bool sameValue(const tVector<double>& a, const tVector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

template <class T>
void getCommon(tTask& task, const tVector<tString>& channels, tAttributeID id, T& value, tStatus2& status) {
  // Verification comes first because the coerced values are read below. Reading a value therefore
  // marks the task as verified.
  verifyAttributes(task, status);
  if (status.isFatal()) return;
  auto attributes = typedAttributes<T>(*standIn(task), channels, id, status);
  for (std::size_t i = 0; i < attributes.size() && status.isNotFatal(); ++i) {
    const T& current = attributes[i]->getCoercedValue(status);
    // The first channel supplies the answer and the others must agree with it. For 5, 5 and 10 the
    // third raises a conflict, with 5 already written to value. An empty channel list leaves value
    // untouched and raises nothing.
    if (i == 0) {
      value = current;
    } else if (!sameValue(current, value)) {
      nWenda100::tStatus2Description description;
      // Building the report uses a status of its own, so trouble there cannot take the place of
      // the conflict raised next.
      tStatus2 local;
      description.addReportItem(nArbo200::kReportAttribute, nWenda100::tPropertyIDReportable(id), local);
      raise(status, kAttributeValueConflict, kComponent, kSource, kLineConflict, &description);
    }
  }
}

template <class T>
void setTiming(tTask& task, tAttributeID id, T value, const std::string& text, tStatus2& status) {
  (void)value;
  // Timing values are journaled and not stored. The overloads pass the value ready formatted,
  // because the text is what ends up in the journal. The failure key "attribute" is shared with
  // the channel setters.
  if (status.isFatal() || failing("attribute", status)) return;
  note("timing " + std::to_string(standIn(task)->serial) + " " + std::to_string(id) + " = " + text);
}

}  // namespace

void MAPICreateTask(tTask** task, const tString& name, const tString& first, const tString& second,
                    iTaskRegistrar* registrar, const tString& remoteTarget, tStatus2& status) {
  (void)name;
  (void)first;
  (void)second;
  (void)registrar;
  if (status.isFatal()) return;
  tState& s = state();
  // Counts down on creations that arrive without a fatal status. With failAt 3, two calls succeed
  // and the third fails; the counter then rests at 0 and later calls succeed. A failing call
  // leaves *task as it was and uses no serial number.
  if (s.failAt != 0 && --s.failAt == 0) {
    raise(status, s.failCode, kComponent, kSource, kLineCreateFailed);
    return;
  }
  // The caller owns the task and gives it back through MAPIDestroyTask.
  auto* created = new tStandInTask(true);
  created->remoteTarget = std::u16string(remoteTarget.view());
  note("create " + std::to_string(created->serial) +
       (remoteTarget.empty() ? "" : " on " + narrow(remoteTarget.view())));
  *task = created;
}

void MAPIDestroyTask(tTask* task, iTaskRegistrar* registrar, tStatus2& status) {
  (void)registrar;
  (void)status;
  // The status is ignored, so a task can be destroyed after an earlier failure. A null task does
  // nothing and is not journaled.
  tStandInTask* doomed = task != nullptr ? standIn(*task) : nullptr;
  if (doomed == nullptr) return;
  note("destroy " + std::to_string(doomed->serial));
  delete doomed;
}

void MAPICreateChannel(tTask* task, const tString& name, const tString& physicalChannel, std::int32_t measurement,
                       std::int32_t type, std::int32_t grouping, const tString& text, tStatus2& status) {
  (void)name;
  (void)text;
  if (status.isFatal()) return;
  tStandInTask* t = task != nullptr ? standIn(*task) : nullptr;
  if (t == nullptr) {
    raise(status, kTaskNotCreated, kComponent, kSource, kLineNoChannel);
    return;
  }
  // Journals the physical channel text as passed, before a range is expanded and before the
  // scripted failure, so rejected calls are visible too.
  note("channel " + std::to_string(t->serial) + " " + narrow(physicalChannel.view()) + " " +
       std::to_string(measurement) + " " + std::to_string(type) + " " + std::to_string(grouping));
  if (failing("channel", status)) return;
  tVector<tString> names;
  // The whole text is expanded before a channel is added, so a malformed range leaves the task
  // unchanged.
  parseColonSyntaxStringToVectorW(physicalChannel, names, status);
  if (status.isFatal()) return;
  // What the host gives an analog-input voltage channel.
  for (const tString& physical : names) {
    // The channel is named after the physical channel. An existing channel of that name is not
    // replaced, and lookups go on finding the older one.
    tChannel channel{std::u16string(physical.view()), {}};
    // The type given here decides which setter and getter work later: attribute 100 is a 32-bit
    // integer, so setting it with a double raises kWrongObjectClass.
    channel.attributes.emplace_back(new nArbo200::tAttribute<double>(6165));
    channel.attributes.emplace_back(new nArbo200::tAttribute<double>(6166));
    channel.attributes.emplace_back(new nArbo200::tAttribute<std::int32_t>(100));
    channel.attributes.emplace_back(new nArbo200::tAttribute<tString>(8600));
    // And what an auto-zero ground channel is set up with.
    channel.attributes.emplace_back(new nArbo200::tAttribute<double>(6109));
    channel.attributes.emplace_back(new nArbo200::tAttribute<double>(6110));
    channel.attributes.emplace_back(new nArbo200::tAttribute<std::int32_t>(5984));
    channel.attributes.emplace_back(new nArbo200::tAttribute<std::int32_t>(10745));
    t->channels.push_back(std::move(channel));
  }
}

void parseColonSyntaxStringToVectorW(const tString& names, tVector<tString>& out, tStatus2& status) {
  if (status.isFatal()) return;
  const std::u16string whole(names.view());
  // Expands a range with one colon: "ai0:3" gives ai0, ai1, ai2 and ai3, and "ai3:1" counts down
  // to ai3, ai2 and ai1. Text without a colon passes through whole as one name.
  const std::size_t colon = whole.find(u':');
  std::vector<std::u16string> expanded;
  if (colon == std::u16string::npos) {
    expanded.push_back(whole);
  } else {
    // Walks back over the digits before the colon; what is left of them is the prefix shared by
    // the names.
    std::size_t digits = colon;
    while (digits > 0 && whole[digits - 1] >= u'0' && whole[digits - 1] <= u'9') --digits;
    const auto toNumber = [](std::u16string_view digitsText, long& value) {
      // Six digits at most keep the value under 1000000, so it cannot overflow a long. An empty
      // number is refused, as is anything but digits: "ai0:ai3" fails because its end is not a
      // plain number.
      if (digitsText.empty() || digitsText.size() > 6) return false;
      value = 0;
      for (char16_t unit : digitsText) {
        if (unit < u'0' || unit > u'9') return false;
        value = value * 10 + (unit - u'0');
      }
      return true;
    };
    long from = 0;
    long to = 0;
    if (!toNumber(std::u16string_view(whole).substr(digits, colon - digits), from) ||
        !toNumber(std::u16string_view(whole).substr(colon + 1), to)) {
      raise(status, nArbo200::kInvalidArgument, kComponent, kSource, kLineBadRange);
      return;
    }
    const std::u16string prefix = whole.substr(0, digits);
    // The test sits at the bottom so that the last number is included in both directions and
    // "ai2:2" gives one name. Numbers are printed afresh, so leading zeros are lost: "ai00:01"
    // gives ai0 and ai1.
    for (long k = from;; k += from <= to ? 1 : -1) {
      const std::string number = std::to_string(k);
      expanded.push_back(prefix + std::u16string(number.begin(), number.end()));
      if (k == to) break;
    }
  }
  for (const std::u16string& name : expanded) {
    // A refused push_back is reported as running out of memory; names added before it remain in
    // out.
    if (!out.push_back(tString(name))) {
      raise(status, -50352, kComponent, kSource, kLineOutOfMemory);
      return;
    }
  }
}

double get223B(const tString& device, tStatus2& status) {
  if (status.isFatal()) return 0.0;
  note("get223B " + narrow(device.view()));
  if (failing("get223B", status)) return 0.0;
  // A device without a scripted value gives 0.0 and no error.
  for (const auto& [name, value] : state().values223B)
    if (tString(name) == device.view()) return value;
  return 0.0;
}

// Begin and end leave a journal line and can be made to fail, but they do not group or delay
// writes; a setter acts at once either way.
void beginAttributeTransaction(tTask& task, tStatus2& status) {
  if (status.isFatal()) return;
  note("begin " + std::to_string(standIn(task)->serial));
  failing("begin", status);
}

void endAttributeTransaction(tTask& task, tStatus2& status) {
  if (status.isFatal()) return;
  note("end " + std::to_string(standIn(task)->serial));
  failing("end", status);
}

void verifyAttributes(tTask& task, tStatus2& status) {
  if (status.isFatal()) return;
  // Nothing is checked here. The flag records that verification ran, and the setters clear it when
  // they change something.
  standIn(task)->verified = true;
}

iAttribute* getChannelAttributePtr(tTask& task, tVector<tString> channels, tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  for (const tString& name : channels) {
    tChannel* channel = standIn(task)->findChannel(name.view());
    // The first listed channel that has the attribute supplies it. The pointer is borrowed from
    // that channel. An error is raised only when no listed channel has the attribute.
    if (iAttribute* attribute = channel != nullptr ? channel->find(id) : nullptr; attribute != nullptr)
      return attribute;
  }
  raise(status, nArbo200::kWrongObjectClass, kComponent, kSource, kLineNoAttribute);
  return nullptr;
}

namespace {

std::string text(double value) { return number(value); }
std::string text(std::int32_t value) { return std::to_string(value); }
std::string text(const tString& value) { return narrow(value.view()); }

template <class T>
void setChannelTyped(tTask& task, const tVector<tString>& channels, tAttributeID id, const T& value, tStatus2& status) {
  if (status.isFatal() || failing("attribute", status)) return;
  tStandInTask& t = *standIn(task);
  // Finds the attribute on each listed channel before writing, so a missing or mistyped one fails
  // the call with nothing changed.
  auto attributes = typedAttributes<T>(t, channels, id, status);
  if (status.isFatal()) return;
  // One transaction: a refusal on any channel puts the earlier ones back.
  std::vector<nArbo200::tAttribute<T>> before;
  // Copies whole attributes and not just their values, so the rollback below can assign them back
  // as they were.
  for (const auto* attribute : attributes) before.push_back(*attribute);
  bool changed = false;
  for (std::size_t i = 0; i < attributes.size() && status.isNotFatal(); ++i) {
    // Compared before the write, as the old value is gone afterwards. Writing the value already
    // there leaves the task verified.
    changed = changed || !(attributes[i]->getDesiredValue() == value);
    attributes[i]->setDesiredValue(value, status);
  }
  if (status.isFatal()) {
    for (std::size_t i = 0; i < attributes.size(); ++i) *attributes[i] = before[i];
    return;
  }
  if (changed) t.verified = false;
  // Reached only on success. Each listed channel gets a line even if its value did not change, so
  // the journal shows the calls and not the changes.
  for (const tString& channel : channels)
    note("set " + std::to_string(t.serial) + " " + narrow(channel.view()) + " " + std::to_string(id) + " = " +
         text(value));
}

}  // namespace

// The overload chosen by the argument fixes the attribute type looked for, so pass a double or a
// 32-bit integer deliberately: 5 and 5.0 lead to different lookups.
void setChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, double value,
                         tStatus2& status) {
  setChannelTyped(task, channels, id, value, status);
}
void setChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, std::int32_t value,
                         tStatus2& status) {
  setChannelTyped(task, channels, id, value, status);
}
void setChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, const tString& value,
                         tStatus2& status) {
  setChannelTyped(task, channels, id, value, status);
}

// The channel list has no effect in the timing overloads, and the journal line does not mention
// it.
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, std::uint32_t value,
                        tStatus2& status) {
  (void)list;
  setTiming(task, id, value, std::to_string(value), status);
}
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, std::int32_t value,
                        tStatus2& status) {
  (void)list;
  setTiming(task, id, value, std::to_string(value), status);
}
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, double value, tStatus2& status) {
  (void)list;
  setTiming(task, id, value, number(value), status);
}
void setTimingAttribute(tTask& task, const tVector<tString>& list, tAttributeID id, std::uint64_t value,
                        tStatus2& status) {
  (void)list;
  setTiming(task, id, value, std::to_string(value), status);
}

// As with the setters, the type of value decides which attribute type is accepted.
void getChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, tVector<double>& value,
                         tStatus2& status) {
  getCommon(task, channels, id, value, status);
}
void getChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, double& value,
                         tStatus2& status) {
  getCommon(task, channels, id, value, status);
}
void getChannelAttribute(tTask& task, const tVector<tString>& channels, tAttributeID id, std::int32_t& value,
                         tStatus2& status) {
  getCommon(task, channels, id, value, status);
}

void setReadChannels(tTask& task, const tVector<tString>& channels, tStatus2& status) {
  if (status.isFatal()) return;
  tStandInTask& t = *standIn(task);
  // Setting the same names in the same order again is not a change: no journal line, and the task
  // stays verified. Another order is a change, because it decides where a channel's samples land
  // in the buffer. Including the flag lets a first, empty list count as a change.
  bool same = t.readChannelsSet && t.readChannels.size() == channels.size();
  for (std::size_t i = 0; same && i < channels.size(); ++i) same = t.readChannels[i] == channels[i];
  if (same) return;
  t.readChannels = channels;
  t.readChannelsSet = true;
  t.verified = false;
  std::string names;
  for (const tString& name : channels) {
    if (!names.empty()) names.push_back(',');
    names.append(narrow(name.view()));
  }
  note("read channels " + std::to_string(t.serial) + " " + names);
}

void setReadTimeout(tTask& task, double seconds, tStatus2& status) {
  if (status.isFatal()) return;
  tStandInTask& t = *standIn(task);
  if (!t.readerHasTimeout) {
    raise(status, kAttributeNotSupported, kComponent, kSource, kLineNoReadTimeout);
    return;
  }
  // The flag is needed because timeout starts at 0.0; without it a first request for 0 seconds
  // would pass for a repeat and not be journaled.
  if (t.timeoutSet && t.timeout == seconds) return;
  t.timeoutSet = true;
  t.timeout = seconds;
  note("read timeout " + std::to_string(t.serial) + " " + number(seconds));
}

}  // namespace nKalta100

namespace halmuControl {

using nKalta100::standIn;

// Not counted among the created tasks and not shaped by the creation scripts. Free it with
// deleteScriptedTask, which leaves no "destroy" line in the journal.
nKalta100::tTask* newScriptedTask() { return new nKalta100::tStandInTask(false); }
void deleteScriptedTask(nKalta100::tTask* task) {
  if (task != nullptr) delete standIn(*task);
}
std::uint32_t taskID(const nKalta100::tTask& task) { return standIn(task)->serial; }

// The channel starts without attributes, and an existing channel of the same name is not checked
// for.
void addChannel(nKalta100::tTask& task, const char16_t* name) { standIn(task)->channels.push_back({name, {}}); }

// Takes ownership in either case: if the channel does not exist, the attribute is deleted here and
// the caller's pointer is dead.
void addChannelAttribute(nKalta100::tTask& task, const char16_t* channel, nArbo200::iAttribute* attribute) {
  nKalta100::tChannel* found = standIn(task)->findChannel(channel);
  if (found == nullptr) {
    delete attribute;
    return;
  }
  found->attributes.emplace_back(attribute);
}

template <class T>
void addTyped(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id, const T& value,
              std::uint32_t valueState) {
  auto* attribute = new nArbo200::tAttribute<T>(id);
  nWenda100::tStatus2 status;
  attribute->setDefaultValue(value, status);
  // Written after the default value, so the state passed in is the one that stands.
  attribute->setValueState(valueState);
  addChannelAttribute(task, channel, attribute);
}

void addF64(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id, double value,
            std::uint32_t valueState) {
  addTyped(task, channel, id, value, valueState);
}
void addI32(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id, std::int32_t value,
            std::uint32_t valueState) {
  addTyped(task, channel, id, value, valueState);
}
void addF64List(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id,
                const std::vector<double>& values) {
  nArbo200::tVector<double> list;
  for (double value : values) list.push_back(value);
  // Lists have no state parameter and are marked as set by the user.
  addTyped(task, channel, id, list, nArbo200::kValueStateUserSet);
}

nArbo200::iAttribute* channelAttribute(nKalta100::tTask& task, const char16_t* channel, nArbo200::tAttributeID id) {
  nKalta100::tChannel* found = standIn(task)->findChannel(channel);
  return found != nullptr ? found->find(id) : nullptr;
}

void setRemoteTarget(nKalta100::tTask& task, const char16_t* target) { standIn(task)->remoteTarget = target; }
void setQueryAnswers(nKalta100::tTask& task, tQueryAnswer channelManager, tQueryAnswer remoteTarget) {
  standIn(task)->channelManagerAnswer = channelManager;
  standIn(task)->remoteTargetAnswer = remoteTarget;
}

// Replaces earlier codes for this channel name. The codes belong to the name and not to a task, so
// tasks with a channel of that name share them.
void setRawCodes(const char16_t* channel, const std::vector<std::uint32_t>& codes) {
  nKalta100::state().rawCodes[channel] = codes;
}
// The two reader switches affect tasks created from now on, while the short count and the status
// codes are looked up at each read and reach existing tasks too.
void setReadScript(const tReadScript& script) { nKalta100::state().readScript = script; }
// An empty function turns the source off and brings the scripted codes back. The source serves the
// raw and scaled reads; a read through a scaling strategy uses the codes alone.
void setSampleSource(std::function<double(const tSampleQuery&)> source) {
  nKalta100::state().source = std::move(source);
}
void failTaskCall(const std::string& call, std::int32_t code) { nKalta100::state().failures[call] = code; }
void setDeviceValue223B(const std::u16string& device, double value) { nKalta100::state().values223B[device] = value; }
void setCreatedTasksAnswer(tQueryAnswer channelManager) { nKalta100::state().createdAnswer = channelManager; }
// Counts from now on: 1 fails the next creation, and 0 cancels a pending failure.
void failCreateTaskAt(std::uint32_t n, std::int32_t code) {
  nKalta100::state().failAt = n;
  nKalta100::state().failCode = code;
}

// Refers to the live journal, which goes on growing and is emptied by resetTasks. Copy it to
// compare two moments.
const std::vector<std::string>& taskJournal() { return nKalta100::state().journal; }
std::uint32_t liveCreatedTasks() { return nKalta100::state().liveCreated; }

bool attributesVerified(const nKalta100::tTask& task) { return standIn(task)->verified; }

// One line per channel with its desired values and value states: attribute 100 holding 7 with
// state 1 on ai0 reads "ai0: 100=7/1". List elements are each followed by a comma. A type not
// handled below, such as a string, leaves the value empty.
std::string describeTask(const nKalta100::tTask& task) {
  std::string text;
  for (const nKalta100::tChannel& channel : standIn(task)->channels) {
    text.append(nKalta100::narrow(channel.name)).append(":");
    for (const auto& attribute : channel.attributes) {
      text.append(" ").append(std::to_string(attribute->getID())).append("=");
      if (const auto* f64 = nTrell100::cast<nArbo200::tAttribute<double>>(attribute.get()); f64 != nullptr)
        text += nKalta100::number(f64->getDesiredValue());
      else if (const auto* i32 = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(attribute.get()); i32 != nullptr)
        text += std::to_string(i32->getDesiredValue());
      else if (const auto* list = nTrell100::cast<nArbo200::tAttribute<nArbo200::tVector<double>>>(attribute.get());
               list != nullptr)
        for (double value : list->getDesiredValue()) text.append(nKalta100::number(value)).append(",");
      text.append("/").append(std::to_string(attribute->valueState()));
    }
    text += "\n";
  }
  return text;
}

void resetTasks(std::uint32_t nextID) {
  nKalta100::tState& s = nKalta100::state();
  // Kept across the reset because tasks still alive decrement it when they are destroyed; starting
  // from 0, the unsigned counter would wrap. Those tasks also keep their channels and serial
  // numbers, so choose nextID to avoid repeating one.
  const std::uint32_t live = s.liveCreated;
  s = nKalta100::tState{};
  s.liveCreated = live;
  s.nextID = nextID;
}

}  // namespace halmuControl
