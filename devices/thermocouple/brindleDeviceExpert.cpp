/*
 * Sets up the device side of a thermocouple task, compiles it and lends the open device to its
 * streams. initialize must come first: it finds the device description, reads the storage,
 * registers the attributes and makes the digitizer and the timing expert. createChannel then adds
 * a channel expert and its stream at the same index of _channelExperts and _streams, and compile
 * relies on that pairing to give an expert its stream's identifier. acquireDevice hands the shared
 * device to the streams, and releaseDevice takes it back. Failures travel in the caller's status,
 * which later steps test before they go on.
 */
#include "devices/thermocouple/brindleDeviceExpert.h"

#include <new>

#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "nTepa100/storageSession.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "win32/com.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tBrindleDeviceExpert, "nHoldex100::tBrindleDeviceExpert");

namespace {

using nWenda100::tStatus2;

constexpr char kSource[] = "tBrindleDeviceExpert";
constexpr char kStreamClass[] = "nHoldex100::tBrindleStreamWithProperties";
constexpr std::uint32_t kAttrDevicePath = 12130;

const tBrindleDeviceExpertAttributeHash& hash() noexcept {
  static const tBrindleDeviceExpertAttributeHash table;
  return table;
}

// The kind of a channel's input, by its first physical-channel name; compared
// in place, as a copy that could not be made would read as another name.
std::uint32_t kindOf(const nArbo200::tString& physical) noexcept {
  if (physical == u"ai0") return tBrindleInputStream::kThermocouple;
  if (physical == u"_cjtemp") return tBrindleInputStream::kColdJunction;
  return tBrindleInputStream::kNoKind;
}

}  // namespace

tBrindleDeviceExpert::tBrindleDeviceExpert() noexcept
    : _bufferSize(6252),
      _onboardBufferSize(8970),
      _overwriteMode(4625),
      _waitMode(8754),
      _sleepTime(8880),
      _u32Setting(8903),
      _secondU32Setting(8985) {}

tBrindleDeviceExpert::~tBrindleDeviceExpert() {
  // Streams go first, while the shared device they may point to still exists. The digitizer was
  // given pointers to _shared and to this expert, so it is deleted last but while both are still
  // there.
  for (tBrindleStreamWithProperties* stream : _streams) deleteStream(stream);
  if (_timingExpert != nullptr) {
    std::int32_t ignored = 0;
    _timingClass->deleteInstance(_timingExpert->___VlkGetTObject(), ignored);
  }
  // The streams that read it are gone; the channels never keep it.
  while (_shared.useCount() != 0) _shared.release();
  delete _digitizer;
}

// ------------------------------------------------------------ initialize

void tBrindleDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* object,
                                      tStatus2& status) {
  ItessaObjectEZPtr configuration(object);
  if (status.isFatal()) return;
  _taskFacade = &facade;
  if (!configuration) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  const std::uint32_t product = getObjectPropertyU32(configuration, kPropertyProductNumber, status.statusWord());
  if (status.isFatal()) return;
  _device = nHolvar100::findDeviceDescription(product, status);
  if (status.isFatal()) return;
  if (storeConfigurationResult(configuration->GetGUID(&_deviceIdentifier), status)) return;
  readStorage(configuration, status);
  registerAttributes(facade, status);
  if (status.isFatal()) return;
  // Set before the digitizer gets &_shared, so an open through it finds the path.
  _shared.setPath(_devicePath);
  _digitizer = new (std::nothrow) tBrindleDigitizerSubExpert(
      facade, configuration, _device, static_cast<nArbo200::iDeviceExpertAccessor*>(this), &_shared, status);
  // Only a failed allocation gives null. A digitizer whose constructor set a fatal status stays in
  // _digitizer, and the destructor deletes it.
  if (_digitizer == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  if (status.isNotFatal()) initializeAIDeviceAttributes(*_device, _attributes, status);
  makeTimingExpert(facade, status);
}

// Steps 4 and 5: the device's path and simulated flag from the storage.
void tBrindleDeviceExpert::readStorage(ItessaObjectEZPtr& configuration, tStatus2& status) {
  if (status.isFatal()) return;
  ItessaStorageEZPtr storage;
  if (storeConfigurationResult(configuration->GetStorage(storage.receive()), status)) return;
  if (!storage) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  char16_t* text = nullptr;
  const HRESULT result = storage->GetURL(&text);
  std::u16string url;
  if (text != nullptr) url = text;
  // The text is the caller's to free. It is copied first and freed before the result is looked at,
  // so both outcomes release it; CoTaskMemFree accepts null.
  CoTaskMemFree(text);
  if (storeConfigurationResult(result, status)) return;
  if (text == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  nTepa100::iStorageSession* session =
      nTepa100::tStorageSessionBuilderAndBroker::getSession(nTepa100::tURL(std::move(url)), status);
  if (session == nullptr) return;
  {
    nTepa100::tStorageSessionReaderWithLock reader(session, status);
    reader.getAttributeString(_deviceIdentifier, kAttrDevicePath, _devicePath, status);
    _simulated = reader.isSimulated(_deviceIdentifier, status) ? 1 : 0;
  }
  // Releasing uses a fresh status, since the reads may have left the caller's fatal and the
  // session must be released all the same. A failure to release is then passed on.
  tStatus2 released;
  nTepa100::tStorageSessionBuilderAndBroker::releaseSession(session, released);
  if (released.isFatal()) nHolvar100::storeStatus(status, released.getCode());
}

// Step 6: the seven attributes, in the hash's order.
void tBrindleDeviceExpert::registerAttributes(nArbo200::iTaskFacade& facade, tStatus2& status) {
  if (status.isFatal()) return;
  _attributes.initialize(&facade, hash(), status);
  nArbo200::iAttribute* const order[] = {&_bufferSize, &_onboardBufferSize, &_overwriteMode,   &_waitMode,
                                         &_sleepTime,  &_u32Setting,        &_secondU32Setting};
  for (nArbo200::iAttribute* attribute : order)
    if (status.isNotFatal()) _attributes.addAttribute(*attribute, status);
}

// Step 9: the timing expert, by class name.
void tBrindleDeviceExpert::makeTimingExpert(nArbo200::iTaskFacade& facade, tStatus2& status) {
  if (status.isFatal()) return;
  const nTrell100::tClass* cls = nTrell100::tClass::forName(_timingClassName);
  if (cls == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  nTrell100::tObject* made = cls->newInstance(status.statusWord());
  if (status.isFatal()) return;
  _timingExpert = nTrell100::cast<tBrindleTimingExpert>(made);
  if (_timingExpert == nullptr) {
    // There is no object, or one of another class. An object goes back to the class that made it,
    // and the word of that deletion is dropped so that kWrongObjectClass is what gets reported.
    std::int32_t word = 0;
    if (made != nullptr) cls->deleteInstance(made, word);
    nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return;
  }
  // Stored before initialize runs, because the destructor deletes the timing expert through this
  // class even if initialize fails.
  _timingClass = cls;
  _timingExpert->initialize(facade, *_device, status);
}

// ------------------------------------------------------------ accessors

nTrell100::tObject* tBrindleDeviceExpert::queryExpertInterface(const nTrell100::tClassID& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // IDs are matched by address. These four interfaces are served by this object, the timing
  // interface by the separate timing expert, or by null until that is made.
  if (&wanted == &nArbo200::iDeviceExpert::classID() || &wanted == &nArbo200::iResourceController::classID() ||
      &wanted == &iCapsProvider::classID() || &wanted == &nCaddo200::iStreamProvider::classID())
    return ___VlkGetTObject();
  if (&wanted == &nArbo200::iTimingExpert::classID())
    return _timingExpert != nullptr ? _timingExpert->___VlkGetTObject() : nullptr;
  return nullptr;
}

nArbo200::iAttribute* tBrindleDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID, const tString&, tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tBrindleDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  return _attributes.getAttributePtr(id, status);
}

// The parent is borrowed: the destructor does not delete it. Set it before createChannel, which
// otherwise makes channels without a parent channel.
void tBrindleDeviceExpert::setParentExpert(nArbo200::iDeviceExpert* parent, tStatus2& status) {
  if (status.isNotFatal()) _parentExpert = parent;
}

void tBrindleDeviceExpert::addChildExpert(nArbo200::iDeviceExpert*, tStatus2&) {}

void tBrindleDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  _attributes.exportAttributes(writer, status);
}

// Does nothing until initialize has made the digitizer. The order meant is the digitizer's own;
// _channelExperts and _streams stay in order of creation.
void tBrindleDeviceExpert::analyzeChannels(tStatus2& status) {
  if (_digitizer != nullptr) _digitizer->orderChannels(status);
}

void tBrindleDeviceExpert::analyzeTiming(tStatus2&) {}

// ------------------------------------------------------------ channels

tBrindleStreamWithProperties* tBrindleDeviceExpert::makeStream(std::uint32_t kind, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const nTrell100::tClass* cls = nTrell100::tClass::forName(kStreamClass);
  if (cls == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return nullptr;
  }
  nTrell100::tObject* made = cls->newInstance(status.statusWord());
  if (status.isFatal()) return nullptr;
  auto* stream = nTrell100::cast<tBrindleStreamWithProperties>(made);
  // A stream of the right class can still lack its inner input stream, which is reported as out of
  // memory. In both cases the object is deleted here, as no list holds it yet.
  if (stream == nullptr || stream->inputStream() == nullptr) {
    std::int32_t word = 0;
    if (made != nullptr) cls->deleteInstance(made, word);
    nHolvar100::raiseStatus(status, stream == nullptr ? nHolvar100::kWrongObjectClass : nHolvar100::kOutOfMemory,
                            kSource, __LINE__);
    return nullptr;
  }
  const std::uint32_t identifier = _taskFacade->allocatePrimitiveID(status);
  if (status.isFatal()) {
    deleteStream(stream);
    return nullptr;
  }
  stream->setTaskFacade(_taskFacade, identifier);
  stream->inputStream()->setKind(kind);
  return stream;
}

// Deletes through the stream's own class, the counterpart of newInstance in makeStream. Null is
// accepted because undoChannel passes on what makeStream returned, which is null after a failure.
void tBrindleDeviceExpert::deleteStream(tBrindleStreamWithProperties* stream) noexcept {
  if (stream == nullptr) return;
  std::int32_t ignored = 0;
  stream->getClass()->deleteInstance(stream->___VlkGetTObject(), ignored);
}

void tBrindleDeviceExpert::undoChannel(tBrindleAIChannelExpert* expert, nArbo200::iChannelExpert* parentChannel,
                                       tBrindleStreamWithProperties* stream) noexcept {
  // The caller's status is already fatal here, and calls given it might do nothing, so the undoing
  // works with statuses of its own.
  tStatus2 local;
  if (parentChannel != nullptr) parentChannel->setChildChannelExpert(nullptr, local);
  for (std::size_t i = 0; i < _channelExperts.size(); ++i)
    if (_channelExperts[i] == expert) _channelExperts.erase(i);
  // The stream is not in _streams: adding it is the last step of createChannel that can fail, so
  // an undo means it was never listed.
  deleteStream(stream);
  tStatus2 removal;
  _digitizer->removeChannelExpert(expert->getChannelName(), removal);
}

nArbo200::iChannelExpert* tBrindleDeviceExpert::createChannel(const tString& channelName,
                                                              const nArbo200::tPhysicalChannelConfigurationItr& where,
                                                              tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_digitizer == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return nullptr;
  }
  nArbo200::iChannelExpert* parentChannel = nullptr;
  if (_parentExpert != nullptr) {
    parentChannel =
        _parentExpert->createChannel(channelName, where.getParentPhysicalChannelConfigurationItr(status), status);
    if (status.isFatal()) return nullptr;
  }
  const nArbo200::tPhysicalChannelConfiguration& configuration = where.getPhysicalChannelConfigurationRef(status);
  tBrindleAIChannelExpert* expert =
      status.isFatal() ? nullptr : _digitizer->createChannelExpert(channelName, configuration, parentChannel, status);
  tBrindleStreamWithProperties* stream = nullptr;
  if (expert != nullptr) {
    const std::uint32_t kind = kindOf(configuration.getPhysicalChannelNameVtrRef()[0]);
    if (kind == tBrindleInputStream::kNoKind)
      nHolvar100::raiseStatus(status, nHolvar100::kPhysicalChannelNotFound, kSource, __LINE__);
    // Expert and stream are appended in the same call to keep their indexes equal. After a failed
    // step status is fatal, so makeStream returns null and the second append is not tried.
    if (status.isNotFatal() && !_channelExperts.push_back(expert))
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    stream = makeStream(kind, status);
    if (status.isNotFatal() && !_streams.push_back(stream))
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    // Whatever failed after the digitizer listed the expert takes it out
    // again, so lists, streams and channels stay paired.
    if (status.isFatal()) undoChannel(expert, parentChannel, stream);
  }
  if (status.isFatal()) {
    // Reached also when the digitizer made no expert. The parent's channel exists by then, so it
    // is disabled again, with a local status that keeps the first error.
    if (_parentExpert != nullptr) {
      tStatus2 local;
      _parentExpert->disableChannel(channelName, local);
    }
    return nullptr;
  }
  return expert;
}

void tBrindleDeviceExpert::disableChannel(const tString& channelName, tStatus2& status) {
  if (status.isFatal()) return;
  // A name whose copy failed may not compare equal to the channel's real name, so the search below
  // could miss its entry.
  if (channelName.allocationFailed()) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  // The entry and the stream go with the expert, so no later compile or
  // read reaches a deleted channel.
  for (std::size_t i = 0; i < _channelExperts.size(); ++i) {
    if (!(_channelExperts[i]->getChannelName() == channelName)) continue;
    // Both lists lose the same index: with channels A and B, disabling A removes index 0 from
    // each, and B moves to 0 in both.
    _channelExperts.erase(i);
    if (i < _streams.size()) {
      deleteStream(_streams[i]);
      _streams.erase(i);
    }
    break;
  }
  // Comes after the search, which reads the names from the experts. A name without an entry still
  // goes on to the digitizer and the parent.
  if (_digitizer != nullptr) _digitizer->removeChannelExpert(channelName, status);
  if (_parentExpert != nullptr) _parentExpert->disableChannel(channelName, status);
}

// ------------------------------------------------------------ compile

void tBrindleDeviceExpert::compileChannels(tStatus2& status) {
  tBrindleCrossChannelValues shared;
  // Needs a digitizer, which compile checks for. The index follows the digitizer's order, so it
  // must not be used on _channelExperts or _streams.
  for (std::size_t i = 0; i < _digitizer->channelCount() && status.isNotFatal(); ++i) {
    tBrindleAIChannelExpert* channel = _digitizer->channel(i);
    tAITerminalSubExpert& terminal = channel->terminal();
    terminal.getChannelCategory(status);
    terminal.getPhysicalChannelEntry(terminal.physicalChannelName(), status);
    channel->checkAttributesAcrossChannels(shared, status);
    terminal.verifyTerminalConfiguration(status);
    double gain = 0.0, offset = 0.0;
    // Only the gain is kept, for simulated readings; the offset is dropped and no range is asked
    // for.
    channel->computeScalingAndRange(nullptr, &gain, &offset, nullptr, status);
    if (status.isNotFatal()) channel->setSimulatedGain(gain);
    std::uint32_t positive = 271, negative = 271, mux = 0;
    terminal.getInputMuxSettings(terminal.physicalChannelName(), positive, negative, mux, status);
    channel->markAttributesVerified(status);
    if (status.isFatal()) channel->addChannelNameToStatus(status);
  }
  // A second pass, because the values are settled only once the channels have all been checked: if
  // the third of three disagrees, none of them gets the values stored.
  for (std::size_t i = 0; i < _digitizer->channelCount() && status.isNotFatal(); ++i)
    _digitizer->channel(i)->storeCrossChannelValues(shared, status);
}

void tBrindleDeviceExpert::compile(tStatus2& status) {
  if (status.isFatal() || _digitizer == nullptr) return;
  compileChannels(status);
  for (std::size_t i = 0; i < _streams.size() && i < _channelExperts.size() && status.isNotFatal(); ++i) {
    std::uint32_t identifier = _streams[i]->getStreamIdentifier();
    // Each stream carries a single channel, so the offset starts at 0 again. setUpInputScaling
    // advances it by a sample, and carrying that on would place the second channel's expression
    // one sample too far into its own stream.
    std::uint32_t sampleOffset = 0;
    _channelExperts[i]->setUpInputScaling(identifier, sampleOffset, status);
  }
}

// ------------------------------------------------------------ the device

void tBrindleDeviceExpert::acquireDevice(tStatus2& status) {
  if (status.isFatal()) return;
  nHolvar100::tPlexBrindleDevice* device = nullptr;
  if (_simulated == 0) {
    device = openSharedDevice(status);
    if (status.isFatal()) return;
  }
  for (tBrindleStreamWithProperties* stream : _streams) stream->setDevice(device);
}

void tBrindleDeviceExpert::releaseDevice(tStatus2&) {
  // The streams drop their pointers before the shared device is released, as the release may close
  // it. Status is ignored, so this also runs after a failure.
  for (tBrindleStreamWithProperties* stream : _streams) stream->setDevice(nullptr);
  releaseSharedDevice();
}

void tBrindleDeviceExpert::enumerateStreams(nCaddo200::iStreamAdder& adder, std::uint32_t& provided, tStatus2& status) {
  // Streams are offered in the order their channels were created; provided becomes 1 even if there
  // are none.
  for (tBrindleStreamWithProperties* stream : _streams) adder.addStream(stream, status);
  provided = 1;
}

}  // namespace nHoldex100
