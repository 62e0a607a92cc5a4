// Expert-layer stand-in: the analog-input task runner and the store's listing.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>

#include "halmuControl/aiTask.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/scaling.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nArbo200/timingExperts.h"
#include "nCaddo200/inputExpression.h"
#include "nTrell100/class.h"

namespace halmuControl {

namespace {

using nWenda100::tStatus2;

// The error is raised only while the status is not fatal, so an earlier error keeps its code and
// place. The line comes from the caller, which lets the report point at the failing method and not
// at this helper.
void misuse(tStatus2& status, std::uint32_t line) {
  if (status.isNotFatal()) status._allocateImplementationObject(kTaskRunnerMisuse, "halmu", "tAITask", line, nullptr);
}

// Keeps the streams in the order the provider enumerates them, which is the order that read()
// indexes. It holds plain pointers and deletes none of them.
class tStreamCollector final : public nCaddo200::iStreamAdder {
 public:
  void slot0(tStatus2&) override {}
  void addStream(nCaddo200::iStreamWithProperties* stream, tStatus2& status) override {
    // A stream that arrives with a fatal status is dropped.
    if (status.isNotFatal()) streams.push_back(stream);
  }
  std::vector<nCaddo200::iStreamWithProperties*> streams;
};

// Passes the times that a stream reports straight into the caller's result. It holds a reference,
// so the result must outlive the sink. The two flags tell a time that was reported from one that
// was not.
class tTimeSink final : public nFluv100::iReadTimeSink {
 public:
  explicit tTimeSink(tAIStreamRead& read) : _read(read) {}
  void setStartTime(const tSSTimeAbsolute& start, tStatus2&) override {
    _read.startTimeSet = true;
    _read.startTime = start;
  }
  void setSampleInterval(const tSSTimeAbsolute& interval, tStatus2&) override {
    _read.intervalSet = true;
    _read.interval = interval;
  }

 private:
  tAIStreamRead& _read;
};

// Every data specification of the chain, so each can be given the block.
void findSpecifications(const nCaddo200::iInputExpression* expression,
                        std::vector<const nCaddo200::tInputDataSpecification*>& out) {
  // A null input ends the branch. The scale expressions have one input each and a subtraction has
  // two, so subtract(linear(A), B) yields A, then B. An expression of another kind adds nothing to
  // the list.
  if (expression == nullptr) return;
  if (auto* data = dynamic_cast<const nCaddo200::tInputDataSpecification*>(expression)) {
    out.push_back(data);
  } else if (auto* linear = dynamic_cast<const nCaddo200::tInputLinearScaleExpression*>(expression)) {
    findSpecifications(linear->input(), out);
  } else if (auto* polynomial = dynamic_cast<const nCaddo200::tInputPolynomialScaleExpression*>(expression)) {
    findSpecifications(polynomial->input(), out);
  } else if (auto* piecewise = dynamic_cast<const nCaddo200::tInputPieceWisePolynomialScaleExpression*>(expression)) {
    findSpecifications(piecewise->input(), out);
  } else if (auto* subtract = dynamic_cast<const nCaddo200::tInputSubtractExpression*>(expression)) {
    findSpecifications(subtract->minuend(), out);
    findSpecifications(subtract->subtrahend(), out);
  }
}

// Both the attribute's value type and the kind tag of the value must agree. A kU32 value given to
// an std::int32_t attribute matches no branch and ends as misuse, with no conversion between
// kinds.
void setValue(nArbo200::iAttribute* attribute, const tAIAttributeValue& value, tStatus2& status, std::uint32_t line) {
  using K = tAIAttributeValue::tKind;
  // The callers look the attribute up with this same status, so a fatal error from the lookup is
  // kept here and a null attribute that came with it is not reported as misuse.
  if (status.isFatal()) return;
  if (attribute == nullptr) return misuse(status, line);
  if (auto* u32 = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(attribute);
      u32 != nullptr && value.kind == K::kU32)
    return u32->setDesiredValue(static_cast<std::uint32_t>(value.integer), status);
  if (auto* i32 = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(attribute); i32 != nullptr && value.kind == K::kI32)
    return i32->setDesiredValue(static_cast<std::int32_t>(value.integer), status);
  if (auto* u64 = dynamic_cast<nArbo200::tAttribute<std::uint64_t>*>(attribute);
      u64 != nullptr && value.kind == K::kU64)
    return u64->setDesiredValue(value.integer, status);
  if (auto* f64 = dynamic_cast<nArbo200::tAttribute<double>*>(attribute); f64 != nullptr && value.kind == K::kF64)
    return f64->setDesiredValue(value.real, status);
  misuse(status, line);
}

// Asks the device expert for its timing interface by class ID. Null means there is no expert or no
// such interface, and setTimingAttribute() hands that null on to setValue(), which reports it.
nArbo200::iTimingExpert* timingExpertOf(nArbo200::iDeviceExpert* expert, tStatus2& status) {
  if (expert == nullptr) return nullptr;
  return nTrell100::cast<nArbo200::iTimingExpert>(
      expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status));
}

}  // namespace

// Creates the expert by class name and initializes it. When creation fails, _expert is null and
// the status holds the reason. When initialize() fails, _expert stays set, so the destructor still
// deletes the object.
tAITask::tAITask(const char* expertClass, nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                 tStatus2& status) {
  if (status.isFatal()) return;
  _class = nTrell100::tClass::forName(expertClass);
  std::int32_t created = 0;
  nTrell100::tObject* object = _class != nullptr ? _class->newInstance(created) : nullptr;
  _expert = nTrell100::cast<nArbo200::iDeviceExpert>(object);
  if (_expert == nullptr) {
    // An object that is no device expert goes back to the class that made it. _class cannot be
    // null here, because object comes from it.
    if (object != nullptr) _class->deleteInstance(object, created);
    // A negative code is reported as it is. An unknown class name leaves created at 0 and so
    // becomes misuse.
    if (created < 0)
      status._allocateImplementationObject(created, "halmu", "tAITask", __LINE__, nullptr);
    else
      misuse(status, __LINE__);
    return;
  }
  _expert->initialize(facade, configuration, status);
}

// The expert was made by _class and must be destroyed through it, which takes the tObject pointer
// and not the interface pointer. The channel pointers in _channels are not deleted here.
tAITask::~tAITask() {
  if (_expert == nullptr) return;
  std::int32_t status = 0;
  _class->deleteInstance(_expert->___VlkGetTObject(), status);
}

// Builds one physical channel configuration from the names, the device and the endpoint, and asks
// the expert for a channel on it. The configuration and its link are locals, so the iterator
// handed over is good just for the duration of the call.
nArbo200::iChannelExpert* tAITask::createChannel(const std::u16string& channelName,
                                                 const std::vector<std::u16string>& physicalChannels,
                                                 tStatus2& status) {
  if (status.isFatal() || _expert == nullptr) return nullptr;
  nArbo200::tVector<nArbo200::tString> names;
  for (const auto& name : physicalChannels) names.push_back(nArbo200::tString(name));
  nArbo200::tPhysicalChannelConfiguration configuration;
  configuration.setPhysicalChannelNames(names);
  configuration.setComponentGUID(_device);
  // An empty endpoint is left unset instead of being passed on as an empty name.
  if (!_endpoint.empty()) configuration.setEndpoint(nArbo200::tString(_endpoint));
  const nArbo200::tPhysicalChannelConfigurationLink link{configuration, nullptr};
  nArbo200::iChannelExpert* channel =
      _expert->createChannel(nArbo200::tString(channelName), nArbo200::tPhysicalChannelConfigurationItr(&link), status);
  // Entries keep the order of creation, which controls() and read() rely on. A channel that comes
  // back with a fatal status is not recorded although its pointer is still returned, so callers
  // must look at the status as well.
  if (channel != nullptr && status.isNotFatal()) _channels.emplace_back(channelName, channel);
  return channel;
}

void tAITask::disableChannel(const std::u16string& channelName, tStatus2& status) {
  if (status.isFatal() || _expert == nullptr) return;
  _expert->disableChannel(nArbo200::tString(channelName), status);
  // Names are compared as tString on both sides, so a match follows tString's equality and not
  // that of std::u16string. channel() compares in the same way.
  const nArbo200::tString wanted(channelName);
  for (auto it = _channels.begin(); it != _channels.end(); ++it) {
    if (nArbo200::tString(it->first) == wanted) {
      // Erasing invalidates the iterator, so the loop must end here. Without the entry, channel()
      // no longer hands out the pointer and controls() no longer asks the channel for controls.
      _channels.erase(it);
      break;
    }
  }
}

// Returns null for an unknown name. The setters and scale() turn that into misuse.
nArbo200::iChannelExpert* tAITask::channel(const std::u16string& channelName) const {
  const nArbo200::tString wanted(channelName);
  for (const auto& [name, expert] : _channels)
    if (nArbo200::tString(name) == wanted) return expert;
  return nullptr;
}

nArbo200::iAttribute* tAITask::channelAttribute(nArbo200::tAttributeID id, const std::u16string& channelName,
                                                tStatus2& status) const {
  nArbo200::iChannelExpert* expert = channel(channelName);
  if (expert == nullptr) return nullptr;
  // The channel's own attributes first, then what its chain answers by name.
  if (nArbo200::iAttribute* own = expert->queryChannelAttributePtr(id, status)) return own;
  return expert->queryChannelAttributePtr(id, nArbo200::tString(channelName), status);
}

void tAITask::setDeviceAttribute(nArbo200::tAttributeID id, const tAIAttributeValue& value, tStatus2& status) {
  if (status.isFatal() || _expert == nullptr) return;
  // The line passed on is this method's own, so a misuse report tells which of the three setters
  // was called.
  setValue(_expert->queryDeviceAttributePtr(id, status), value, status, __LINE__);
}

void tAITask::setChannelAttribute(nArbo200::tAttributeID id, const std::u16string& channelName,
                                  const tAIAttributeValue& value, tStatus2& status) {
  if (status.isFatal()) return;
  setValue(channelAttribute(id, channelName, status), value, status, __LINE__);
}

void tAITask::setTimingAttribute(nArbo200::tAttributeID id, const tAIAttributeValue& value, tStatus2& status) {
  if (status.isFatal()) return;
  nArbo200::iTimingExpert* timing = timingExpertOf(_expert, status);
  setValue(timing != nullptr ? timing->getAttributePtr(id, status) : nullptr, value, status, __LINE__);
}

// Timing is analyzed after the channels, with the status as the channel analysis left it. Nothing
// is tested in between, so it is up to the expert to respect a fatal status.
void tAITask::analyze(tStatus2& status) {
  if (_expert == nullptr) return;
  _expert->analyzeChannels(status);
  _expert->analyzeTiming(status);
}

void tAITask::compile(tStatus2& status) {
  if (_expert != nullptr) _expert->compile(status);
}

// Gathers the control providers, the device expert first and then the channels in order of
// creation, and splits the collected operations by phase. Within one list the operations keep the
// order in which collectControlPhases() returned them.
tAIControlLists tAITask::controls(tStatus2& status) {
  tAIControlLists lists;
  std::vector<nArbo200::iControlProviderExpert*> providers;
  if (auto* own = nTrell100::cast<nArbo200::iControlProviderExpert>(_expert)) providers.push_back(own);
  for (const auto& entry : _channels) {
    // A channel may take its controls from a part further down its chain, so the query runs along
    // the chain. Channels without a provider are skipped and are no error.
    nTrell100::tObject* part =
        entry.second->queryChannelExpertInterfaceChainToChild(nArbo200::iControlProviderExpert::classID(), status);
    if (auto* provider = nTrell100::cast<nArbo200::iControlProviderExpert>(part)) providers.push_back(provider);
  }
  for (const tCollectedControl& control : collectControlPhases(providers, status)) {
    switch (control.phase) {
      case tControlPhase::kCommit:
        lists.commit.push_back(control.operation);
        break;
      case tControlPhase::kStart:
        lists.start.push_back(control.operation);
        break;
      case tControlPhase::kStop:
        lists.stop.push_back(control.operation);
        break;
      case tControlPhase::kUncommit:
        lists.uncommit.push_back(control.operation);
        break;
    }
  }
  return lists;
}

// Resource control is a separate interface of the expert. An expert that does not offer it gives
// misuse, as in release().
void tAITask::acquire(tStatus2& status) {
  auto* controller = nTrell100::cast<nArbo200::iResourceController>(_expert);
  if (controller == nullptr) return misuse(status, __LINE__);
  controller->acquireDevice(status);
}

void tAITask::release(tStatus2& status) {
  auto* controller = nTrell100::cast<nArbo200::iResourceController>(_expert);
  if (controller == nullptr) return misuse(status, __LINE__);
  controller->releaseDevice(status);
}

// The result comes from what the collector gathered, not from the count the provider writes. If
// enumeration fails midway, the streams gathered before the failure are still returned, so the
// status must be checked too.
std::vector<nCaddo200::iStreamWithProperties*> tAITask::streams(tStatus2& status) {
  tStreamCollector collector;
  auto* provider = nTrell100::cast<nCaddo200::iStreamProvider>(_expert);
  if (provider == nullptr) {
    misuse(status, __LINE__);
    return {};
  }
  std::uint32_t provided = 0;
  provider->enumerateStreams(collector, provided, status);
  return collector.streams;
}

// Turns raw codes into scaled values in three steps: get the channel's expression, give each data
// specification in it the same block of codes, then run the expression for codes.size() samples.
// An empty result can mean failure.
std::vector<double> tAITask::scale(const std::u16string& channelName, const std::vector<std::uint32_t>& codes,
                                   tStatus2& status, std::uint32_t* expressionChanged) {
  if (status.isFatal()) return {};
  nArbo200::iChannelExpert* expert = channel(channelName);
  auto* provider =
      expert == nullptr
          ? nullptr
          : nTrell100::cast<nCaddo200::iInputProviderExpert>(
                expert->queryChannelExpertInterfaceChainToChild(nCaddo200::iInputProviderExpert::classID(), status));
  if (provider == nullptr) {
    misuse(status, __LINE__);
    return {};
  }
  std::uint32_t changed = 0;
  const nCaddo200::iInputExpression* expression = provider->getScaledInputExpression(changed, status);
  // Written before the checks below, so the caller learns of a change even when there is no usable
  // expression. It stays untouched if no provider was found.
  if (expressionChanged != nullptr) *expressionChanged = changed;
  if (expression == nullptr || status.isFatal()) return {};
  std::vector<const nCaddo200::tInputDataSpecification*> specifications;
  findSpecifications(expression, specifications);
  tScalingContext context;
  for (const auto* specification : specifications) context.setRawBlock(*specification, codes);
  return runScaler(*expression, context, codes.size(), status);
}

// Reads up to count raw codes from the stream at index and scales them when streams and channels
// can be paired. On failure the result holds whatever was filled in up to then.
tAIStreamRead tAITask::read(std::size_t index, std::uint32_t count, std::uint32_t timeoutMs, tStatus2& status,
                            std::uint32_t* expressionChanged) {
  tAIStreamRead result;
  if (status.isFatal()) return result;
  const std::vector<nCaddo200::iStreamWithProperties*> all = streams(status);
  // With no streams at all, every index lands here. If streams() has already set a fatal error,
  // misuse() leaves it in place.
  if (index >= all.size()) {
    misuse(status, __LINE__);
    return result;
  }
  auto* input = nTrell100::cast<nFluv100::iInputStream>(all[index]->getStream());
  if (input == nullptr) {
    misuse(status, __LINE__);
    return result;
  }
  // The stream writes through a raw pointer, so the buffer must have its full size before the
  // call.
  result.codes.assign(count, 0);
  tTimeSink sink(result);
  result.stored = input->read(count, timeoutMs, result.codes.data(), nullptr, &sink, status);
  // Cuts the zeros that were not overwritten: with count 100 and 40 stored, 40 codes remain. The
  // minimum keeps a larger stored value from growing the vector.
  result.codes.resize(std::min<std::size_t>(result.stored, count));
  // One stream per channel pairs them by index; otherwise the caller scales
  // the codes by channel.
  if (status.isFatal() || all.size() != _channels.size()) return result;
  // index is below all.size(), which equals _channels.size() here, so the access is in range. The
  // pairing assumes that streams are enumerated in the order the channels were created.
  result.scaled = scale(_channels[index].first, result.codes, status, expressionChanged);
  return result;
}

// ------------------------------------------------------------ the store's listing

namespace {

// One value of a snapshot at i, as text; false (i past the end) when it is
// cut short or of no known kind.
bool readField(const std::vector<std::uint8_t>& snapshot, std::size_t& i, tListedField& field) {
  using K = nTrell100::tStreamKind;
  // Takes n bytes and moves i past them. i stays at or below the size, so the subtraction cannot
  // wrap: with size 10, i 8 and n 4, two bytes are left, the result is false and i becomes 10. The
  // bytes are copied with memcpy because a value may start at an unaligned offset, and they are
  // read in the host's byte order.
  auto take = [&](void* out, std::size_t n) {
    if (n > snapshot.size() - i) {
      i = snapshot.size();
      return false;
    }
    std::memcpy(out, snapshot.data() + i, n);
    i += n;
    return true;
  };
  std::ostringstream text;
  bool ok = true;
  switch (field.kind) {
    case K::kString:
    case K::kObject: {
      std::uint32_t length = 0;
      // The length is compared with what remains after its own four bytes. A length of 5 with 3
      // bytes left makes the field fail before anything is read past the end.
      ok = take(&length, 4) && length <= snapshot.size() - i;
      if (ok) {
        text << std::string(reinterpret_cast<const char*>(snapshot.data() + i), length);
        i += length;
      }
      break;
    }
// The third argument is the type used for printing. It makes std::uint8_t print as a number, so 65
// gives "65" and not "A". After a short read x is zero, but the text is replaced by "?" below.
#define HALMU_LIST_NUMBER(kind, type, cast) \
  case K::kind: {                           \
    type x{};                               \
    ok = take(&x, sizeof x);                \
    text << static_cast<cast>(x);           \
    break;                                  \
  }
      HALMU_LIST_NUMBER(kU8, std::uint8_t, unsigned)
      HALMU_LIST_NUMBER(kI16, std::int16_t, int)
      HALMU_LIST_NUMBER(kU16, std::uint16_t, unsigned)
      HALMU_LIST_NUMBER(kI32, std::int32_t, std::int32_t)
      HALMU_LIST_NUMBER(kU32, std::uint32_t, std::uint32_t)
      HALMU_LIST_NUMBER(kU64, std::uint64_t, std::uint64_t)
#undef HALMU_LIST_NUMBER
    case K::kF64: {
      double x = 0;
      ok = take(&x, sizeof x);
      // std::to_chars writes the shortest text that reads back as the same double, where a stream
      // would round to six digits by default. That takes at most 24 characters. No terminator is
      // written, so the string must end at written.ptr.
      char buffer[32];
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, x);
      text << std::string(buffer, written.ptr);
      break;
    }
    case K::kGUID: {
      nTrell100::tGUID guid{};
      ok = take(&guid, sizeof guid);
      char buffer[40];
      // The first three groups with their dashes take 19 characters and the eight bytes of data4
      // add 16, which with the terminator makes 36 of the 40. No dash is put inside data4.
      int at = std::snprintf(buffer, sizeof buffer, "%08x-%04x-%04x-", guid.data1, guid.data2, guid.data3);
      for (std::uint8_t byte : guid.data4)
        at += std::snprintf(buffer + at, sizeof buffer - static_cast<std::size_t>(at), "%02x", byte);
      text << buffer;
      break;
    }
    default:
      // The size of an unknown kind is unknown too, so there is no way to step over it to the next
      // field.
      ok = false;
  }
  field.text = ok ? text.str() : "?";
  return ok;
}

}  // namespace

// A snapshot is a row of fields, each a kind byte followed by its value. A field that cannot be
// read is still listed, with "?" as its text, and ends the list because the start of the next one
// is unknown. Each pass consumes at least the kind byte, so the loop ends.
std::vector<tListedField> listFields(const std::vector<std::uint8_t>& snapshot) {
  std::vector<tListedField> fields;
  std::size_t i = 0;
  while (i < snapshot.size()) {
    tListedField field{static_cast<nTrell100::tStreamKind>(snapshot[i++]), {}};
    const bool ok = readField(snapshot, i, field);
    fields.push_back(std::move(field));
    if (!ok) break;
  }
  return fields;
}

// Describes each stored record by its class, its keys and the fields of its latest snapshot;
// earlier snapshots are not listed. A null record gives "?" as the class and 0 as the identifier,
// and a record without snapshots has no fields.
std::vector<tListedRecord> listStoredRecords(const tFakeTaskFacade& facade) {
  std::vector<tListedRecord> records;
  for (const tStoredRecord& stored : facade.storedRecords()) {
    tListedRecord listed;
    const nTrell100::tClass* cls = stored.record != nullptr ? stored.record->getClass() : nullptr;
    listed.recordClass = cls != nullptr ? cls->getName() : "?";
    listed.supervisor = stored.className;
    std::int32_t ignored = 0;
    listed.runtimeIdentifier = stored.record != nullptr ? stored.record->getRuntimePrimitiveID(ignored) : 0;
    listed.environment = stored.environment;
    listed.primitiveID = stored.primitiveID;
    if (!stored.snapshots.empty()) listed.fields = listFields(stored.snapshots.back());
    records.push_back(std::move(listed));
  }
  return records;
}

std::string formatRecord(const tListedRecord& record) {
  // Indexed by the numeric value of tStreamKind, so the position matters: 8 is "u32" and 12 is
  // "f64". The "?" entries hold the places of values without a name here, and a new kind must go
  // in at its own index.
  static const char* const kKindNames[] = {"?",   "string", "?",   "?", "u8",  "i16",    "u16", "i32",
                                           "u32", "?",      "u64", "?", "f64", "object", "guid"};
  std::ostringstream out;
  out << "class " << record.recordClass << ", supervisor " << record.supervisor << ", identifier "
      << record.runtimeIdentifier << ", environment (" << record.environment.getFirst() << ", "
      << record.environment.getSecond() << ", \"" << record.environment.getHostName() << "\"), ID "
      << record.primitiveID << ":";
  // The first field follows the colon after a space, later ones follow a comma, as in "ID 3: u8 7,
  // u16 513".
  const char* separator = " ";
  for (const tListedField& field : record.fields) {
    const auto kind = static_cast<std::size_t>(field.kind);
    out << separator << (kind < std::size(kKindNames) ? kKindNames[kind] : "?") << ' ' << field.text;
    separator = ", ";
  }
  return out.str();
}

}  // namespace halmuControl
