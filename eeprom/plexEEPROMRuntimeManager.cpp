#include "eeprom/plexEEPROMRuntimeManager.h"

#include "runtime/core/k401FirmwareFunctions.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tPlexEEPROMRuntimeManager, "nHolvar100::tPlexEEPROMRuntimeManager");

namespace {

constexpr char kSource[] = "tPlexEEPROMRuntimeManager";
constexpr char kEEPROMPrimitiveName[] = "tEEPROM";

// Lines of the raised statuses.
constexpr std::uint32_t kLineNullDriver = 75;
constexpr std::uint32_t kLineNoEEPROMDescription = 120;
constexpr std::uint32_t kLineControlWithoutRuntime = 200;
constexpr std::uint32_t kLineWriteValueNow = 540;
constexpr std::uint32_t kLineWriteValueBuffered = 549;
constexpr std::uint32_t kLineReadValueFromDevice = 558;
constexpr std::uint32_t kLineReadValueFromCache = 567;
constexpr std::uint32_t kLineVerifyImage = 572;
constexpr std::uint32_t kLineSizeBeyondLimit = 610;
constexpr std::uint32_t kLineInfoBlockBeyondLimit = 650;
constexpr std::uint32_t kLineStringTooLong = 700;
constexpr std::uint32_t kLineStringReplyTooLong = 740;

using nPavo100::tFixedSizeControlParameterBlock;
using nWenda100::tStatus2;

}  // namespace

tPlexEEPROMRuntimeManager::~tPlexEEPROMRuntimeManager() {
  tStatus2 ignored;
  closeRuntime(ignored);
}

// ------------------------------------------------------------ attaching

void tPlexEEPROMRuntimeManager::attach(nPavo100::iDriver* driverProxy, tStatus2& status) {
  if (status.isFatal()) return;
  if (driverProxy == nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, kLineNullDriver);
    return;
  }
  // Everything is gathered aside and taken over only when all went well, so
  // a failed second attach leaves the first device in place.
  std::unique_ptr<nPavo100::iDriver> driver(driverProxy->clone(status));
  if (driver == nullptr) {
    storeStatus(status, kNullPointer);
    return;
  }
  const nTrell100::tGUID guid = driver->getDeviceGUID(status);
  nPavo100::tPlatformString hostName;
  if (!hostName.assign(driver->getHostName(status))) storeStatus(status, kOutOfMemory);

  std::int32_t word = 0;
  tFixedSizeControlParameterBlock simulatedBlock(4, word);
  tFixedSizeControlParameterBlock product(4, word);
  takeBlockStatus(word, status);
  driver->control(kDriverControlGetSimulated, nullptr, &simulatedBlock, status);
  const auto simulated = static_cast<std::uint32_t>(simulatedBlock.readI32(0, word));
  driver->control(kDriverControlGetProductNumber, nullptr, &product, status);
  const std::uint32_t productNumber = product.readU32(0, word);
  takeBlockStatus(word, status);
  const tDeviceDescription* record = status.isNotFatal() ? findDeviceDescription(productNumber, status) : nullptr;
  nPavo100::tEnvironmentID environment1;
  nPavo100::tEnvironmentID environment2;
  if (status.isNotFatal()) {
    environment1 = nPavo100::tEnvironmentID(1, 0, hostName.c_str());
    environment2 = nPavo100::tEnvironmentID(2, 0, hostName.c_str());
    if (environment1.allocationFailed() || environment2.allocationFailed()) storeStatus(status, kOutOfMemory);
  }
  if (status.isFatal()) return;
  _driver = std::move(driver);
  _deviceGUID = guid;
  _hostName = std::move(hostName);
  _simulated = simulated;
  _productNumber = productNumber;
  _deviceRecord = record;
  _environment1 = std::move(environment1);
  _environment2 = std::move(environment2);
}

// ------------------------------------------------------------- runtime

void tPlexEEPROMRuntimeManager::openRuntime(tStatus2& status) {
  if (_runtime != nullptr) withOwnStatus(status, [this](tStatus2& own) { closeRuntime(own); });
  if (status.isFatal()) return;
  if (_deviceRecord == nullptr || _deviceRecord->eeprom == nullptr) {
    raiseStatus(status, kDeviceRecordMissing, kSource, kLineNoEEPROMDescription);
    return;
  }
  createPrivateRuntime(_hostName.c_str(), _runtime, _changeList, status);
  if (status.isNotFatal()) {
    _eepromPrimitiveID = addRuntimePrimitive(*_runtime, *_changeList, _settings, _deviceGUID, kEEPROMPrimitiveName,
                                             _deviceRecord->eeprom->supervisorClass, _environment2, status);
  }
  if (status.isNotFatal() && isNetworkCarrier(_deviceRecord)) {
    // The host may read the record until the runtime is gone, so it lives
    // until closeRuntime.
    _networkSettings.reset(new (std::nothrow) tNetworkConnectionHandlerSettings());
    if (_networkSettings == nullptr) storeStatus(status, kOutOfMemory);
    if (status.isNotFatal()) {
      _networkPrimitiveID = addNetworkPrimitive(*_runtime, *_changeList, *_networkSettings, _deviceGUID, _simulated,
                                                _environment2, status);
    }
  }
  if (status.isNotFatal()) bringUpPrivateRuntime(*_runtime, *_changeList, status);
  control(kRuntimeControlStart, nullptr, nullptr, status);
  if (status.isNotFatal()) {
    _startedFlag = 1;
    return;
  }
  // A runtime that did not come up is taken down again at once.
  withOwnStatus(status, [this](tStatus2& own) { closeRuntime(own); });
}

void tPlexEEPROMRuntimeManager::removePrimitives(tStatus2& status) {
  for (std::uint32_t* id : {&_eepromPrimitiveID, &_networkPrimitiveID}) {
    if (*id == kNoPrimitiveID) continue;
    withOwnStatus(status, [&](tStatus2& own) { _runtime->removeRuntimePrimitiveID(*id, own); });
    *id = kNoPrimitiveID;
  }
}

void tPlexEEPROMRuntimeManager::closeRuntime(tStatus2& status) {
  if (status.isFatal()) return;
  auto step = [&status](auto&& call) { withOwnStatus(status, call); };
  if (_runtime != nullptr) {
    if (_startedFlag != 0) {
      step([this](tStatus2& own) { control(kRuntimeControlStop, nullptr, nullptr, own); });
      _startedFlag = 0;
    }
    std::uint32_t state = nPavo110::kRuntimeStateUnknown;
    step([&](tStatus2& own) { state = _runtime->getState(own); });
    if (state == nPavo110::kRuntimeStateCommitted) {
      step([this](tStatus2& own) { _runtime->uncommit(own); });
      step([this](tStatus2& own) { _runtime->unreserve(own); });
      removePrimitives(status);
    } else if (state == nPavo110::kRuntimeStateReserved || state == nPavo110::kRuntimeStateUnknown) {
      step([this](tStatus2& own) { _runtime->unreserve(own); });
      removePrimitives(status);
    } else if (state == nPavo110::kRuntimeStateSpecified) {
      removePrimitives(status);
    }
  }
  destroyPrivateRuntime(_runtime, _changeList, false, status);
  _networkSettings.reset();
  _eepromPrimitiveID = kNoPrimitiveID;
  _networkPrimitiveID = kNoPrimitiveID;
}

void tPlexEEPROMRuntimeManager::control(std::uint32_t code, const tFixedSizeControlParameterBlock* in,
                                        tFixedSizeControlParameterBlock* out, tStatus2& status) {
  if (status.isFatal()) return;
  if (_runtime == nullptr) {
    raiseStatus(status, kNullPointer, kSource, kLineControlWithoutRuntime);
    return;
  }
  _runtime->control(nPavo100::tControlOperation{_eepromPrimitiveID, code}, in, out, status);
}

// ------------------------------------------------------------ storage slots

void tPlexEEPROMRuntimeManager::open(tStatus2& status) { openRuntime(status); }
void tPlexEEPROMRuntimeManager::close(tStatus2& status) { closeRuntime(status); }

void tPlexEEPROMRuntimeManager::selectArea(std::uint32_t contentSelector, tStatus2& status) {
  if (status.isFatal()) return;
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock in(4, word);
  in.writeU32(0, contentSelector, word);
  takeBlockStatus(word, status);
  control(kEEPROMControlSelectArea, &in, nullptr, status);
}

std::uint32_t tPlexEEPROMRuntimeManager::getSelectedArea(tStatus2& status) {
  if (status.isFatal()) return kSelfCalibrationArea;
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock out(4, word);
  takeBlockStatus(word, status);
  control(kEEPROMControlGetSelectedArea, nullptr, &out, status);
  return out.readU32(0, word);
}

std::uint32_t tPlexEEPROMRuntimeManager::verifyImage(tStatus2& status) {
  if (status.isFatal()) return 0;
  raiseStatus(status, kInvalidArgument, kSource, kLineVerifyImage);
  return 0;
}

void tPlexEEPROMRuntimeManager::beginRead(tStatus2& status) {
  control(kEEPROMControlBeginRead, nullptr, nullptr, status);
}
void tPlexEEPROMRuntimeManager::beginWrite(tStatus2& status) {
  control(kEEPROMControlBeginWrite, nullptr, nullptr, status);
}
void tPlexEEPROMRuntimeManager::endSession(tStatus2& status) {
  if (_runtime != nullptr) control(kEEPROMControlEnd, nullptr, nullptr, status);
}
void tPlexEEPROMRuntimeManager::commit(tStatus2& status) { commitWrites(status); }
void tPlexEEPROMRuntimeManager::commitWrites(tStatus2& status) {
  control(kEEPROMControlCommit, nullptr, nullptr, status);
}
void tPlexEEPROMRuntimeManager::storageOperation9(tStatus2& status) {
  control(kEEPROMControlStorage9, nullptr, nullptr, status);
}
void tPlexEEPROMRuntimeManager::copyExternalToSelfArea(tStatus2& status) {
  control(kEEPROMControlCopyExternalToSelf, nullptr, nullptr, status);
}

void tPlexEEPROMRuntimeManager::writeValueNow(const nTosk110::tCalibrationContext&, const nDova100::tValue&,
                                              tStatus2& status) {
  if (status.isNotFatal()) raiseStatus(status, kInvalidSelector, kSource, kLineWriteValueNow);
}
void tPlexEEPROMRuntimeManager::writeValueBuffered(const nTosk110::tCalibrationContext&, const nDova100::tValue&,
                                                   tStatus2& status) {
  if (status.isNotFatal()) raiseStatus(status, kInvalidSelector, kSource, kLineWriteValueBuffered);
}
void tPlexEEPROMRuntimeManager::readValueFromDevice(const nTosk110::tCalibrationContext&, nDova100::tValue&,
                                                    tStatus2& status) {
  if (status.isNotFatal()) raiseStatus(status, kInvalidSelector, kSource, kLineReadValueFromDevice);
}
void tPlexEEPROMRuntimeManager::readValueFromCache(const nTosk110::tCalibrationContext&, nDova100::tValue&,
                                                   tStatus2& status) {
  if (status.isNotFatal()) raiseStatus(status, kInvalidSelector, kSource, kLineReadValueFromCache);
}

void tPlexEEPROMRuntimeManager::updateCache(std::uint32_t, const std::uint8_t*, std::uint32_t) {}

// ------------------------------------------------------------ values and bytes

void tPlexEEPROMRuntimeManager::writeBytes(std::uint32_t code, std::uint32_t address, const std::uint8_t* bytes,
                                           std::uint32_t width, tStatus2& status) {
  if (status.isFatal()) return;
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock in(8 + width, word);
  in.writeU32(0, address, word);
  in.writeU32(4, width, word);
  for (std::uint32_t i = 0; i < width; ++i) in.writeU8(8 + i, bytes[i], word);
  takeBlockStatus(word, status);
  control(code, &in, nullptr, status);
  // A refused write leaves the device's bytes as they were, so the cache
  // (over which section checksums are recomputed) keeps them too.
  if (status.isNotFatal()) updateCache(address, bytes, width);
}

bool tPlexEEPROMRuntimeManager::readValueBytes(std::uint32_t code, std::uint32_t address, std::uint8_t* bytes,
                                               std::uint32_t width, tStatus2& status) {
  if (status.isFatal()) return false;
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock in(8, word);
  tFixedSizeControlParameterBlock out(width, word);
  in.writeU32(0, address, word);
  in.writeU32(4, width, word);
  takeBlockStatus(word, status);
  control(code, &in, &out, status);
  if (status.isFatal()) return false;
  std::memcpy(bytes, out.getBytes(), width);
  updateCache(address, bytes, width);
  return true;
}

void tPlexEEPROMRuntimeManager::readBytes(std::uint8_t* buffer, std::uint32_t address, std::uint32_t count,
                                          tStatus2& status) {
  if (status.isFatal()) return;
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock in(12, word);
  tFixedSizeControlParameterBlock out(count, word);
  in.writeU32(0, address, word);
  in.writeU32(4, 1, word);
  in.writeU32(8, count, word);
  takeBlockStatus(word, status);
  control(kEEPROMControlReadBlock, &in, &out, status);
  if (status.isNotFatal() && count > 0) std::memcpy(buffer, out.getBytes(), count);
}

std::uint32_t tPlexEEPROMRuntimeManager::readSize(tStatus2& status) {
  if (status.isFatal()) return 0xFFFFFFFFu;
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock out(4, word);
  takeBlockStatus(word, status);
  control(kEEPROMControlReadSize, nullptr, &out, status);
  const std::uint32_t size = out.readU32(0, word);
  if (status.isNotFatal() && size > kEEPROMReplyLimit) {
    raiseStatus(status, kInvalidArgument, kSource, kLineSizeBeyondLimit);
    return 0xFFFFFFFFu;
  }
  return size;
}

void tPlexEEPROMRuntimeManager::readInfoBlock(tSafeVector<std::uint8_t>& out, tStatus2& status) {
  if (status.isFatal()) return;
  auto fill = [&](const tFixedSizeControlParameterBlock& reply, std::uint32_t length) {
    out.clear();
    if (!out.reserve(length)) {
      storeStatus(status, kOutOfMemory);
      return;
    }
    for (std::uint32_t i = 0; i < length; ++i) out.push_back(reply.getBytes()[4 + i]);
  };
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock request(4, word);
  tFixedSizeControlParameterBlock first(20, word);
  request.writeU32(0, 16, word);
  takeBlockStatus(word, status);
  control(kEEPROMControlReadInfoBlock, &request, &first, status);
  if (status.isFatal()) {
    out.clear();
    return;
  }
  const std::uint32_t length = first.readU32(0, word);
  if (length <= 16) return fill(first, length);
  if (length > kEEPROMReplyLimit) {
    out.clear();
    raiseStatus(status, kInvalidArgument, kSource, kLineInfoBlockBeyondLimit);
    return;
  }
  tFixedSizeControlParameterBlock again(4, word);
  tFixedSizeControlParameterBlock second(std::size_t{length} + 4, word);
  again.writeU32(0, length, word);
  takeBlockStatus(word, status);
  control(kEEPROMControlReadInfoBlock, &again, &second, status);
  if (status.isFatal()) {
    out.clear();
    return;
  }
  fill(second, length);
}

// ------------------------------------------------------------ strings

void tPlexEEPROMRuntimeManager::sendString(std::uint32_t code, bool withField, std::uint32_t fieldID,
                                           const char16_t* text, tStatus2& status) {
  if (status.isFatal()) return;
  std::size_t units = 1;  // the terminating zero
  for (const char16_t* p = text; p != nullptr && *p != 0; ++p) ++units;
  if (units > 0xFFFFFFFFu) {
    raiseStatus(status, kCountTooLargeFor32Bits, kSource, kLineStringTooLong);
    return;
  }
  const std::size_t n = units < kEEPROMStringUnits ? units : kEEPROMStringUnits;
  const std::size_t at = withField ? 8 : 4;
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock in(at + 2 * n, word);
  if (withField) in.writeU32(0, fieldID, word);
  in.writeU32(at - 4, static_cast<std::uint32_t>(2 * n), word);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t unit = i + 1 < units ? text[i] : u'\0';
    std::uint8_t bytes[2];
    std::memcpy(bytes, &unit, 2);
    in.writeU8(at + 2 * i, bytes[0], word);
    in.writeU8(at + 2 * i + 1, bytes[1], word);
  }
  takeBlockStatus(word, status);
  control(code, &in, nullptr, status);
}

void tPlexEEPROMRuntimeManager::writeString(std::uint32_t fieldID, const char16_t* text, tStatus2& status) {
  sendString(kEEPROMControlWriteString, true, fieldID, text, status);
}
void tPlexEEPROMRuntimeManager::writeStringNoId(std::uint32_t, const char16_t* text, tStatus2& status) {
  sendString(kEEPROMControlWriteStringNoId, false, 0, text, status);
}

void tPlexEEPROMRuntimeManager::receiveString(std::uint32_t code, tSafeVector<char16_t>& out, std::uint32_t fieldID,
                                              std::uint32_t length, tStatus2& status) {
  out.clear();
  if (status.isFatal()) return;
  if (length > (0xFFFFFFFFu - 4) / 2) {
    raiseStatus(status, kCountTooLargeFor32Bits, kSource, kLineStringReplyTooLong);
    return;
  }
  std::int32_t word = 0;
  tFixedSizeControlParameterBlock in(8, word);
  tFixedSizeControlParameterBlock reply(std::size_t{length} * 2, word);
  in.writeU32(0, fieldID, word);
  in.writeU32(4, length * 2, word);
  takeBlockStatus(word, status);
  control(code, &in, &reply, status);
  if (status.isFatal()) return;
  if (!out.reserve(std::size_t{length} + 2)) {
    storeStatus(status, kOutOfMemory);
    return;
  }
  std::uint32_t taken = 0;
  while (taken < length) {
    char16_t unit;
    std::memcpy(&unit, reply.getBytes() + 2 * taken, 2);
    out.push_back(unit);
    ++taken;
    if (unit == 0) break;
  }
  while (out.size() < std::size_t{length} + 2) out.push_back(u'\0');
}

void tPlexEEPROMRuntimeManager::readString(tSafeVector<char16_t>& out, std::uint32_t fieldID, std::uint32_t length,
                                           tStatus2& status) {
  receiveString(kEEPROMControlReadString, out, fieldID, length, status);
}
void tPlexEEPROMRuntimeManager::readString2(tSafeVector<char16_t>& out, std::uint32_t fieldID, std::uint32_t length,
                                            tStatus2& status) {
  receiveString(kEEPROMControlReadString2, out, fieldID, length, status);
}

}  // namespace nHolvar100
