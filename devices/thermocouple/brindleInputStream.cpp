/*
 * Reads samples from the device one command at a time and wraps that reader in an object
 * describing it to the framework. The wrapper creates its reader through the broker, passes the
 * device pointer on to it and deletes it at the end. A kind and a device must be set before read
 * can deliver anything. The device is borrowed by both objects, which never open or close it.
 */
#include "devices/thermocouple/brindleInputStream.h"

#include "bosku/timer.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

namespace {
constexpr char kSource[] = "tBrindleInputStream";
// Used both to define the class and to create it by name, so the two cannot drift apart.
constexpr char kInputStreamClass[] = "nHoldex100::tBrindleInputStream";
}  // namespace

HOLVARU_DEFINE_BROKER_CLASS(tBrindleInputStream, kInputStreamClass);
HOLVARU_DEFINE_BROKER_CLASS(tBrindleStreamWithProperties, "nHoldex100::tBrindleStreamWithProperties");

tBrindleInputStream::~tBrindleInputStream() {
  // Only forgets the device; closing it is left to whoever opened it.
  _kind = kNoKind;
  _device = nullptr;
}

// Returns how many samples were stored. On an error or timeout part way, the samples before it
// stay valid and are counted.
std::uint32_t tBrindleInputStream::read(std::uint32_t count, std::uint32_t timeout, std::uint32_t* samples, void*,
                                        nFluv100::iReadTimeSink* timeSink, nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  if (timeSink != nullptr) {
    timeSink->setStartTime(tZURSysInfo::getTime(), status);
    timeSink->setSampleInterval(tSSTimeAbsolute{}, status);
  }
  tTimerTimebaseEfficient timer;
  timer.setTimeout(timeout, kTimeUnitReadTimeout);
  std::uint32_t stored = 0;
  for (; stored < count && status.isNotFatal(); ++stored) {
    // Checked before each sample, so a device command already under way is not cut short by this
    // timer.
    if (timer.isExpired()) {
      nHolvar100::raiseStatus(status, kReadTimedOut, kSource, __LINE__);
      break;
    }
    if (_device == nullptr || samples == nullptr) {
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
      break;
    }
    nHolvar100::tStatusRecord record;
    if (_kind == kThermocouple) {
      std::uint32_t raw = 0;
      _device->readThermocouple(&raw, record);
      nHolvar100::tPlexBrindleDevice::translateHIDStatus(record, status);
      // Leaving by break skips the loop's increment, so the failed sample is not counted.
      if (status.isFatal()) break;
      // For example, 0x12345678 becomes 0x34567: the low 4 bits and the top 8 are dropped.
      samples[stored] = (raw >> 4) & 0xFFFFFu;
    } else if (_kind == kColdJunction) {
      std::uint16_t raw = 0;
      _device->readColdJunction(&raw, record);
      nHolvar100::tPlexBrindleDevice::translateHIDStatus(record, status);
      if (status.isFatal()) break;
      // The cast to 16 bits signed comes first so the shift keeps the sign: 0xFF80 is -128,
      // becomes -8 and is stored as 0xFFFFFFF8.
      samples[stored] = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(raw)) >> 4);
    } else {
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
      break;
    }
  }
  return stored;
}

void tBrindleInputStream::slot1(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  nHolvar100::raiseStatus(status, kStreamOperationNotAvailable, kSource, __LINE__);
}

// A constructor cannot return a status, so the result is kept in _construction, including the case
// where the broker gives null without an error.
tBrindleStreamWithProperties::tBrindleStreamWithProperties() noexcept {
  _inputStream = nHolvar100::createByName<tBrindleInputStream>(kInputStreamClass, _construction.statusWord());
  if (_inputStream == nullptr && _construction.isNotFatal())
    nHolvar100::raiseStatus(_construction, nHolvar100::kWrongObjectClass, kSource, __LINE__);
}

tBrindleStreamWithProperties::~tBrindleStreamWithProperties() {
  // The facade is null if no identifier was ever assigned, and then there is none to give back.
  if (_taskFacade != nullptr) {
    nWenda100::tStatus2 status;
    _taskFacade->releasePrimitiveID(_streamIdentifier, status);
  }
  if (_inputStream != nullptr) {
    std::int32_t status = 0;
    // Made by the broker, so it is deleted through its class and not with delete; the result code
    // is dropped.
    _inputStream->getClass()->deleteInstance(_inputStream->___VlkGetTObject(), status);
  }
}

nTrell100::tObject* tBrindleStreamWithProperties::getInterface(const nTrell100::tClass& wanted,
                                                               nWenda100::tStatus2& status) {
  // Compares the addresses of the class identifiers, not their contents; a mismatch gives null and
  // no error.
  if (status.isFatal() || &wanted.getClassID() != &nCaddo200::iStreamWithProperties::classID()) return nullptr;
  return ___VlkGetTObject();
}

nTrell100::tObject* tBrindleStreamWithProperties::getStream() const noexcept {
  return _inputStream == nullptr ? nullptr : _inputStream->___VlkGetTObject();
}

void tBrindleStreamWithProperties::setTaskFacade(nArbo200::iTaskFacade* facade,
                                                 std::uint32_t streamIdentifier) noexcept {
  _taskFacade = facade;
  _streamIdentifier = streamIdentifier;
}

void tBrindleStreamWithProperties::setDevice(nHolvar100::tPlexBrindleDevice* device) noexcept {
  _device = device;
  // Both pointers change together, so taking the device back with null also stops the reader from
  // using it.
  if (_inputStream != nullptr) _inputStream->setDevice(device);
}

}  // namespace nHoldex100
