#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "win32/registry.h"
#include "win32Control/control.h"

namespace {

using win32Control::tView;

struct tValue {
  DWORD type = REG_NONE;
  std::vector<std::uint8_t> data;
};
struct tKey {
  std::map<std::string, tValue> values;  // lower-cased names
};

}  // namespace

struct tRegistryKey {
  tView view;
  std::string path;  // lower-cased
};

namespace {

struct tState {
  std::mutex mutex;
  std::map<std::string, tKey> keys[2];
  std::map<std::string, LONG> openFailures;
  std::map<std::string, LONG> queryFailures;  // "path\0value"
  std::uint64_t openCount = 0;
  std::uint64_t openNow = 0;
};

tState& state() {
  static tState* s = new tState();
  return *s;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

std::string narrow(const WCHAR* w) {
  std::string s;
  if (w == nullptr) return s;
  for (; *w != 0; ++w) s += *w < 0x80 ? static_cast<char>(*w) : '?';
  return s;
}

std::string normalise(const std::string& path) {
  std::string p = lower(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  return p;
}

int viewIndex(tView v) { return v == tView::k64 ? 0 : 1; }

LONG openKey(HKEY root, const std::string& subKey, REGSAM access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_HANDLE;
  *result = nullptr;
  if (root != HKEY_LOCAL_MACHINE) return ERROR_FILE_NOT_FOUND;
  tState& s = state();
  std::lock_guard lock(s.mutex);
  ++s.openCount;
  const std::string path = normalise(subKey);
  if (auto f = s.openFailures.find(path); f != s.openFailures.end()) return f->second;
  const tView view = (access & KEY_WOW64_32KEY) != 0 ? tView::k32 : tView::k64;
  auto& keys = s.keys[viewIndex(view)];
  if (keys.find(path) == keys.end()) return ERROR_FILE_NOT_FOUND;
  auto* key = new (std::nothrow) tRegistryKey{view, path};
  if (key == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  ++s.openNow;
  *result = key;
  return ERROR_SUCCESS;
}

LONG queryValue(HKEY key, const std::string& name, DWORD* type, BYTE* data, DWORD* size, bool wide) {
  if (key == nullptr || key == HKEY_LOCAL_MACHINE) return ERROR_INVALID_HANDLE;
  tState& s = state();
  std::lock_guard lock(s.mutex);
  const std::string valueName = lower(name);
  if (auto f = s.queryFailures.find(key->path + '\0' + valueName); f != s.queryFailures.end()) return f->second;
  auto& keys = s.keys[viewIndex(key->view)];
  auto k = keys.find(key->path);
  if (k == keys.end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.values.find(valueName);
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  std::vector<std::uint8_t> bytes = v->second.data;
  if (!wide && (v->second.type == REG_SZ || v->second.type == REG_EXPAND_SZ)) {
    // Narrow reads see the UTF-16 text as bytes, one per unit.
    std::vector<std::uint8_t> narrowBytes;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const unsigned unit = static_cast<unsigned>(bytes[i] | (bytes[i + 1] << 8));
      narrowBytes.push_back(static_cast<std::uint8_t>(unit < 0x100 ? unit : '?'));
    }
    bytes = std::move(narrowBytes);
  }
  if (type != nullptr) *type = v->second.type;
  if (size == nullptr) return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  const auto needed = static_cast<DWORD>(bytes.size());
  if (data == nullptr) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyExW(HKEY root, const WCHAR* subKey, DWORD, REGSAM access, HKEY* result) noexcept {
  return openKey(root, narrow(subKey), access, result);
}
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, REGSAM access, HKEY* result) noexcept {
  return openKey(root, subKey != nullptr ? subKey : "", access, result);
}
LONG RegQueryValueExW(HKEY key, const WCHAR* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) noexcept {
  return queryValue(key, narrow(valueName), type, data, size, true);
}
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) noexcept {
  return queryValue(key, valueName != nullptr ? valueName : "", type, data, size, false);
}
LONG RegCloseKey(HKEY key) noexcept {
  if (key == nullptr || key == HKEY_LOCAL_MACHINE) return ERROR_INVALID_HANDLE;
  {
    tState& s = state();
    std::lock_guard lock(s.mutex);
    --s.openNow;
  }
  delete key;
  return ERROR_SUCCESS;
}

namespace win32Control {
void registryReset() {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  s.keys[0].clear();
  s.keys[1].clear();
  s.openFailures.clear();
  s.queryFailures.clear();
  s.openCount = 0;
}
void registryAddKey(tView view, const std::string& keyPath) {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  s.keys[viewIndex(view)][normalise(keyPath)];
}
void registrySetValue(tView view, const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::vector<std::uint8_t>& data) {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  s.keys[viewIndex(view)][normalise(keyPath)].values[lower(valueName)] = {type, data};
}
void registrySetDword(tView view, const std::string& keyPath, const std::string& valueName, DWORD value) {
  std::vector<std::uint8_t> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  registrySetValue(view, keyPath, valueName, REG_DWORD, bytes);
}
void registrySetString(tView view, const std::string& keyPath, const std::string& valueName,
                       const std::u16string& value) {
  std::vector<std::uint8_t> bytes;
  for (char16_t c : value) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  registrySetValue(view, keyPath, valueName, REG_SZ, bytes);
}
void registryRemoveKey(tView view, const std::string& keyPath) {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  s.keys[viewIndex(view)].erase(normalise(keyPath));
}
void registryFailOpen(const std::string& keyPath, LONG error) {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  s.openFailures[normalise(keyPath)] = error;
}
void registryFailQuery(const std::string& keyPath, const std::string& valueName, LONG error) {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  s.queryFailures[normalise(keyPath) + '\0' + lower(valueName)] = error;
}
std::uint64_t registryKeyOpenCount() {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  return s.openCount;
}
std::uint64_t registryOpenKeysNow() {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  return s.openNow;
}
}  // namespace win32Control
