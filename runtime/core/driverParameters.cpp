#include "runtime/core/driverParameters.h"

#include <algorithm>

namespace nTirra100 {

using nHolvar100::kComponentName;
using nHolvar100::raiseStatus;
using nHolvar100::tSafeVector;

namespace {

constexpr char kProviderFile[] = "tRegistryDriverParametersDataProvider";
constexpr char16_t kKeyPrefix[] = u"SYSTEM\\CurrentControlSet\\Services\\";
constexpr char16_t kKeySuffix[] = u"k\\Parameters";

std::size_t length(const char16_t* text) noexcept {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

bool append(tSafeVector<char16_t>& out, const char16_t* text) noexcept {
  const std::size_t n = length(text);
  if (!out.reserve(out.size() + n + 1)) return false;
  for (std::size_t i = 0; i < n; ++i) out.push_back(text[i]);
  return true;
}

// Plain UTF-16 unit order of a stored (unterminated) name against a C string.
int compareName(const tSafeVector<char16_t>& stored, const char16_t* name) noexcept {
  std::size_t i = 0;
  for (; i < stored.size() && name[i] != 0; ++i) {
    if (stored[i] != name[i]) return stored[i] < name[i] ? -1 : 1;
  }
  if (i == stored.size()) return name[i] == 0 ? 0 : -1;
  return 1;
}

}  // namespace

tRegistryDriverParametersDataProvider& tRegistryDriverParametersDataProvider::instance() noexcept {
  static tRegistryDriverParametersDataProvider provider;
  return provider;
}

void tRegistryDriverParametersDataProvider::_buildKeyPath(const char* moduleName, tSafeVector<char16_t>& keyPath,
                                                          std::int32_t& status) {
  if (status < 0) return;
  tSafeVector<char16_t> name;
  for (const char* p = moduleName != nullptr ? moduleName : ""; *p != 0; ++p) {
    name.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  }
  if (name.allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  if (name.empty()) {
    nHolvar100::storeStatus(status, nHolvar100::kInvalidSelector);  // line 63
    return;
  }
  if (name.back() == u'u' || name.back() == u'k') name.pop_back();
  keyPath.clear();
  append(keyPath, kKeyPrefix);
  for (char16_t c : name) keyPath.push_back(c);
  append(keyPath, kKeySuffix);
  keyPath.push_back(u'\0');
  if (keyPath.allocationFailed()) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
}

bool tRegistryDriverParametersDataProvider::getU32(const char* moduleName, const char16_t* valueName,
                                                   std::uint32_t& value, std::int32_t& status) {
  if (status < 0) return false;
  tSafeVector<char16_t> keyPath;
  _buildKeyPath(moduleName, keyPath, status);
  value = 0;
  if (status < 0) return false;

  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.data(), 0, KEY_READ, &key);
  if (opened == ERROR_FILE_NOT_FOUND) return false;
  if (opened != ERROR_SUCCESS) {
    nHolvar100::storeStatus(status, nHolvar100::kRegistryAccessFailed);  // line 194
    return false;
  }
  DWORD type = REG_NONE;
  DWORD size = sizeof value;
  const LONG queried = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (queried == ERROR_FILE_NOT_FOUND) return false;
  if (queried != ERROR_SUCCESS) {
    nHolvar100::storeStatus(status, nHolvar100::kRegistryAccessFailed);  // line 213
    return false;
  }
  if (type != REG_DWORD) {
    nHolvar100::storeStatus(status, nHolvar100::kInvalidArgument);  // line 217
    return false;
  }
  return true;
}

tGlobalDriverParametersImpl::tGlobalDriverParametersImpl(iGlobalDriverParametersDataProvider& provider) noexcept
    : _provider(&provider) {
  if (_constructionStatus.code >= 0) {
    if (InitializeCriticalSectionAndSpinCount(&_lock, 0) != FALSE) {
      _lockCreated = true;
    } else {
      nHolvar100::setStatusRecord(_constructionStatus, nHolvar100::kLockCreationFailed, kComponentName,
                                  "synchronization", 877);
    }
  }
}

tGlobalDriverParametersImpl::~tGlobalDriverParametersImpl() {
  _cache.clear();
  if (_lockCreated) DeleteCriticalSection(&_lock);
}

void tGlobalDriverParametersImpl::getU32(const char16_t* name, std::uint32_t defaultValue, std::uint32_t& value,
                                         nWenda100::tStatus2& status) {
  if (_constructionStatus.code != 0) {
    raiseStatus(status, _constructionStatus.code, "tGlobalDriverParametersImpl", 38);
  }
  if (status.isFatal() || name == nullptr) return;

  EnterCriticalSection(&_lock);
  std::size_t position = 0;
  while (position < _cache.size()) {
    const int order = compareName(_cache[position].name, name);
    if (order == 0) {
      value = _cache[position].value;
      LeaveCriticalSection(&_lock);
      return;
    }
    if (order > 0) break;
    ++position;
  }

  std::int32_t word = status.getCode();
  if (!_provider->getU32(kComponentName, name, value, word)) value = defaultValue;
  // The provider reports through a bare status word, so only its file is known.
  if (word != status.getCode()) raiseStatus(status, word, kProviderFile, 0);
  if (status.isNotFatal()) {
    tEntry entry;
    for (std::size_t i = 0; name[i] != 0; ++i) entry.name.push_back(name[i]);
    entry.value = value;
    if (entry.name.allocationFailed() || !_cache.insert(position, std::move(entry))) {
      nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    }
  }
  LeaveCriticalSection(&_lock);
}

namespace {
// Built before the library entry runs; destroyed at unload.
tGlobalDriverParametersImpl gDriverParameters(tRegistryDriverParametersDataProvider::instance());
}  // namespace

tGlobalDriverParametersImpl& tGlobalDriverParametersImpl::instance() noexcept { return gDriverParameters; }

}  // namespace nTirra100
