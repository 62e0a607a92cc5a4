#include "runtime/core/fileReader.h"

#include "win32/file.h"
#include "win32/registry.h"

namespace nHolvar100::nQVGarrow_1_0::nRegistryUtils {

namespace {
constexpr char kSource[] = "nRegistryUtils";
}

void getInstallPath(const char16_t* key, const char16_t* valueName, tSafeVector<char16_t>& out,
                    tStatusRecord& record) noexcept {
  if (record.code < 0) return;
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    setStatusRecord(record, kFileAccessFailed, kComponentName, kSource, 166);
    return;
  }
  DWORD size = 0;
  if (RegQueryValueExW(handle, valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    // Without a size there is nothing to read into.
    setStatusRecord(record, kFileAccessFailed, kComponentName, kSource, 179);
    RegCloseKey(handle);
    return;
  }
  tSafeVector<char16_t> buffer;
  const std::size_t units = static_cast<std::size_t>(size) + 1;
  if (!buffer.reserve(units)) {
    setStatusRecord(record, kOutOfMemory, kComponentName, kSource, 186);
    RegCloseKey(handle);
    return;
  }
  for (std::size_t i = 0; i < units; ++i) buffer.push_back(u'\0');
  DWORD queried = size;
  if (RegQueryValueExW(handle, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &queried) !=
      ERROR_SUCCESS) {
    setStatusRecord(record, kFileAccessFailed, kComponentName, kSource, 193);
  } else {
    std::size_t length = buffer.size();
    while (length > 0 && buffer[length - 1] == u'\0') --length;
    out.clear();
    if (out.reserve(length)) {
      for (std::size_t i = 0; i < length; ++i) out.push_back(buffer[i]);
    } else {
      setStatusRecord(record, kOutOfMemory, kComponentName, kSource, 202);
    }
  }
  RegCloseKey(handle);
}

}  // namespace nHolvar100::nQVGarrow_1_0::nRegistryUtils

namespace nHolsek100 {

using nHolvar100::raiseStatus;
using nHolvar100::storeStatus;
using nHolvar100::tSafeVector;

namespace {
constexpr char kSource[] = "tFileReader";
// The image goes to the device as it lies in the block.
constexpr std::size_t kBlockAlignment = 16;

bool append(tSafeVector<char16_t>& out, const char16_t* text) noexcept {
  for (; *text != 0; ++text)
    if (!out.push_back(*text)) return false;
  return true;
}
}  // namespace

tFileReader::~tFileReader() { release(); }

void tFileReader::release() noexcept {
  if (_file != nullptr) std::fclose(_file);
  _file = nullptr;
  _block.free();
}

void tFileReader::_getInstallPath(tSafeVector<char16_t>& path, nWenda100::tStatus2& status) noexcept {
  nHolvar100::callWithStatusRecord(status, [&](nHolvar100::tStatusRecord& record) {
    nHolvar100::nQVGarrow_1_0::nRegistryUtils::getInstallPath(kInstallPathKey, kInstallPathValue, path, record);
  });
}

void* tFileReader::readFile(const char* fileName, std::uint32_t& size, nWenda100::tStatus2& status) noexcept {
  size = 0;
  if (status.isFatal()) return nullptr;
  tSafeVector<char16_t> wide;
  for (const char* p = fileName != nullptr ? fileName : ""; *p != 0; ++p)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  wide.push_back(u'\0');
  if (wide.allocationFailed()) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return nullptr;
  }
  return _readWholeFile(wide.data(), size, status);
}

void* tFileReader::_readWholeFile(const char16_t* fileName, std::uint32_t& size, nWenda100::tStatus2& status) noexcept {
  size = 0;
  if (status.isFatal()) return nullptr;
  release();  // a reader used again lets go of its previous file

  tSafeVector<char16_t> path;
  _getInstallPath(path, status);
  if (status.isFatal()) return nullptr;
  // The install folder ends with its separator, so the parts join directly.
  if (!append(path, kFirmwareFolder) || !append(path, fileName) || !path.push_back(u'\0')) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return nullptr;
  }

  _file = _wfopen(path.data(), u"rb");
  if (_file == nullptr) {
    raiseStatus(status, nHolvar100::kFileAccessFailed, kSource, 123);
    return nullptr;
  }
  std::uint32_t length = 0;
  if (std::fseek(_file, 0, SEEK_END) != 0) {
    raiseStatus(status, nHolvar100::kFileSeekFailed, kSource, 130);
  } else {
    // A failed position call answers 0xFFFFFFFF; anything from there up
    // cannot be a 32-bit size either.
    const long position = std::ftell(_file);
    if (position < 0 || position >= 0xFFFFFFFFL) {
      raiseStatus(status, nHolvar100::kFileSizeUnavailable, kSource, 139);
    } else {
      length = static_cast<std::uint32_t>(position);
      if (std::fseek(_file, 0, SEEK_SET) != 0) raiseStatus(status, nHolvar100::kFileSeekFailed, kSource, 146);
    }
  }
  if (status.isNotFatal()) {
    std::int32_t word = 0;
    _block.allocate(length, kBlockAlignment, word);
    if (word < 0) storeStatus(status, word);
  }
  if (status.isNotFatal() && std::fread(_block.getPointer(), 1, length, _file) != length)
    raiseStatus(status, nHolvar100::kFileReadShort, kSource, 160);
  if (status.isFatal()) {
    release();
    return nullptr;
  }
  size = length;
  return _block.getPointer();
}

}  // namespace nHolsek100
