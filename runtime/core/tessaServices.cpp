#include "runtime/core/tessaServices.h"

#include <cstring>

#include "bosku/allocator.h"
#include "runtime/core/safeVector.h"
#include "win32/kernel.h"
#include "win32/loader.h"
#include "win32/registry.h"

namespace nHolvar100 {

namespace {

// Reads one form of a string value into a fixed buffer of capacity bytes,
// truncated to leave room for its terminator (unitSize bytes of zero).
bool readForm(HKEY key, const char16_t* name, bool wide, void* buffer, std::size_t capacity) noexcept {
  const std::size_t unitSize = wide ? 2 : 1;
  std::memset(buffer, 0, capacity);
  char narrowName[64] = {};
  if (!wide) {
    for (std::size_t i = 0; name[i] != 0 && i + 1 < sizeof narrowName; ++i) narrowName[i] = static_cast<char>(name[i]);
  }
  auto query = [&](BYTE* data, DWORD* size) {
    return wide ? RegQueryValueExW(key, name, nullptr, nullptr, data, size)
                : RegQueryValueExA(key, narrowName, nullptr, nullptr, data, size);
  };
  DWORD size = 0;
  if (query(nullptr, &size) != ERROR_SUCCESS) return false;
  const std::size_t room = capacity - unitSize;
  if (size <= room) {
    DWORD got = size;
    if (query(static_cast<BYTE*>(buffer), &got) != ERROR_SUCCESS) {
      std::memset(buffer, 0, capacity);
      return false;
    }
    return true;
  }
  // Longer than the buffer: read it whole, keep what fits.
  auto* whole = static_cast<BYTE*>(bskAllocate(size));
  if (whole == nullptr) return false;
  DWORD got = size;
  const bool ok = query(whole, &got) == ERROR_SUCCESS;
  if (ok) std::memcpy(buffer, whole, room - room % unitSize);
  bskFree(whole);
  return ok;
}

bool readBothForms(HKEY key, const char16_t* name, tTessaText& text) noexcept {
  readForm(key, name, true, text.wide, sizeof text.wide);
  return readForm(key, name, false, text.narrow, sizeof text.narrow);
}

// 64-bit view first; the 32-bit view when the narrow form is not there.
// True when the value was found.
bool readValue(HKEY key64, HKEY key32, const char16_t* name, tTessaText& text) noexcept {
  if (readBothForms(key64, name, text)) return true;
  return key32 != nullptr && readBothForms(key32, name, text);
}

void fillIfEmpty(tTessaText& text, const tTessaText& from) noexcept {
  if (text.wide[0] == 0) std::memcpy(text.wide, from.wide, sizeof text.wide);
  if (text.narrow[0] == 0) std::memcpy(text.narrow, from.narrow, sizeof text.narrow);
}

bool isSeparator(char16_t c) noexcept { return c == u'\\' || c == u'/'; }

// Only a folder that does not depend on the current directory: rooted, or
// a drive letter with its root.
bool isAbsoluteFolder(const char16_t* folder) noexcept {
  if (isSeparator(folder[0])) return true;
  const bool letter = (folder[0] >= u'A' && folder[0] <= u'Z') || (folder[0] >= u'a' && folder[0] <= u'z');
  return letter && folder[1] == u':' && isSeparator(folder[2]);
}

// folder + exactly one separator + file name.
HMODULE loadFrom(const char16_t* folder, const char16_t* fileName) noexcept {
  tSafeVector<char16_t> path;
  std::size_t n = 0;
  for (; folder[n] != 0; ++n) path.push_back(folder[n]);
  if (n > 0 && !isSeparator(folder[n - 1])) path.push_back(u'\\');
  for (const char16_t* p = fileName; *p != 0; ++p) path.push_back(*p);
  path.push_back(u'\0');
  if (path.allocationFailed()) return nullptr;
  return LoadLibraryExW(path.data(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <class tFn>
void resolve(HMODULE module, const char* name, tFn& entry) noexcept {
  void* address = GetProcAddress(module, name);
  static_assert(sizeof entry == sizeof address);
  std::memcpy(&entry, &address, sizeof entry);
}

// The process's loader: its lock is made by a static initialiser and
// deleted at unload.
struct tProcessLoader {
  tProcessLoader() noexcept { lockCreated = InitializeCriticalSectionAndSpinCount(&lock, 0) != FALSE; }
  ~tProcessLoader() {
    if (lockCreated) DeleteCriticalSection(&lock);
  }
  tProcessLoader(const tProcessLoader&) = delete;
  tProcessLoader& operator=(const tProcessLoader&) = delete;

  CRITICAL_SECTION lock;
  bool lockCreated = false;
  tTessaLoaderState state;
};
tProcessLoader gLoader;

// Runs body under the lock; without a lock nothing runs.
template <class tBody>
bool underLock(tBody&& body) noexcept {
  if (!gLoader.lockCreated) return false;
  EnterCriticalSection(&gLoader.lock);
  body(gLoader.state);
  LeaveCriticalSection(&gLoader.lock);
  return true;
}

}  // namespace

void readTessaRegistryLocations(tTessaLoaderState& state) noexcept {
  if (state.locationsRead) return;
  state.locationsRead = true;
  HKEY key64 = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTessaLocationKey, 0, KEY_QUERY_VALUE, &key64) != ERROR_SUCCESS) return;
  HKEY key32 = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTessaLocationKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key32) !=
      ERROR_SUCCESS)
    key32 = nullptr;

  tTessaLocations& l = state.locations;
  if (readValue(key64, key32, u"CurrentTessaPath", l.currentTessaPath))
    readValue(key64, key32, u"CurrentTessaVersion", l.currentTessaVersion);
  if (readValue(key64, key32, u"SelfRegisteredTessaPath", l.selfRegisteredTessaPath)) {
    readValue(key64, key32, u"SelfRegisteredTessaVersion", l.selfRegisteredTessaVersion);
  } else {
    l.selfRegisteredTessaPath = l.currentTessaPath;
    l.selfRegisteredTessaVersion = l.currentTessaVersion;
  }

  if (readValue(key64, key32, u"CurrentPath", l.currentPath)) {
    readValue(key64, key32, u"CurrentVersion", l.currentVersion);
    readValue(key64, key32, u"Command", l.command);
  }
  if (readValue(key64, key32, u"SelfRegisteredPath", l.selfRegisteredPath)) {
    readValue(key64, key32, u"SelfRegisteredVersion", l.selfRegisteredVersion);
    readValue(key64, key32, u"SelfRegisteredCommand", l.selfRegisteredCommand);
  } else {
    l.selfRegisteredPath = l.currentPath;
    l.selfRegisteredVersion = l.currentVersion;
    l.selfRegisteredCommand = l.command;
  }

  fillIfEmpty(l.currentTessaPath, l.currentPath);
  fillIfEmpty(l.currentTessaVersion, l.currentVersion);
  fillIfEmpty(l.selfRegisteredTessaPath, l.selfRegisteredPath);
  fillIfEmpty(l.selfRegisteredTessaVersion, l.selfRegisteredVersion);

  RegCloseKey(key64);
  if (key32 != nullptr) RegCloseKey(key32);
}

void loadTessaLibraries(tTessaLoaderState& state) noexcept {
  if (state.initialised) {
    ++state.useCount;
    return;
  }
  if (!state.librariesAttempted) {
    state.librariesAttempted = true;
    readTessaRegistryLocations(state);
    const char16_t* folder = state.locations.selfRegisteredTessaPath.wide;
    if (folder[0] != 0 && isAbsoluteFolder(folder)) {
      state.tessa = loadFrom(folder, u"tessa.dll");
      state.tessaUtils = loadFrom(folder, u"tessautils.dll");
    }
  }
  if (state.tessa != nullptr && state.tessaUtils != nullptr) {
    resolve(state.tessa, "tessaGetConfiguration", state.getConfiguration);
    resolve(state.tessa, "tessaGetConfigurationEx", state.getConfigurationEx);
    resolve(state.tessa, "tessaInitialize", state.initialize);
    resolve(state.tessa, "tessaFinalize", state.finalize);
    resolve(state.tessaUtils, "tessaU32ToString", state.u32ToString);
    resolve(state.tessaUtils, "tessaGuidFromString", state.guidFromString);
    resolve(state.tessaUtils, "tessaGuidToString", state.guidToString);
    resolve(state.tessaUtils, "tessaFree", state.free);
    state.useCount = 1;
  }
}

std::int32_t tessaInitializeOnce(tTessaLoaderState& state) noexcept {
  if (state.initialised) {
    if (state.initialisationCount < kTessaInitialisationCap) ++state.initialisationCount;
    return 0;
  }
  loadTessaLibraries(state);
  if (state.initialize == nullptr) return 0;
  const std::int32_t result = state.initialize(0);
  // A failure is not remembered, so the next call reports it again.
  if (SUCCEEDED(result)) {
    state.initialised = true;
    state.initialisationCount = 1;
  }
  return result;
}

IUnknown* tessaGetConfigurationEx(tTessaLoaderState& state, const void* request, std::uint32_t* resultCode) noexcept {
  auto report = [resultCode](HRESULT code) {
    if (resultCode != nullptr) *resultCode = static_cast<std::uint32_t>(code);
  };
  if (request == nullptr) {
    report(E_POINTER);
    return nullptr;
  }
  loadTessaLibraries(state);
  if (state.getConfigurationEx == nullptr) {
    report(E_FAIL);
    return nullptr;
  }
  IUnknown* services = nullptr;
  HRESULT result = state.getConfigurationEx(request, &services);
  if (SUCCEEDED(result) && services == nullptr) result = E_FAIL;
  report(result);
  return services;
}

void readTessaRegistryLocations() noexcept {
  underLock([](tTessaLoaderState& state) { readTessaRegistryLocations(state); });
}

void loadTessaLibraries() noexcept {
  underLock([](tTessaLoaderState& state) { loadTessaLibraries(state); });
}

std::int32_t tessaInitializeOnce() noexcept {
  std::int32_t result = 0;
  underLock([&](tTessaLoaderState& state) { result = tessaInitializeOnce(state); });
  return result;
}

IUnknown* tessaGetConfigurationEx(const void* request, std::uint32_t* resultCode) noexcept {
  IUnknown* services = nullptr;
  if (!underLock([&](tTessaLoaderState& state) { services = tessaGetConfigurationEx(state, request, resultCode); }) &&
      resultCode != nullptr)
    *resultCode = static_cast<std::uint32_t>(request == nullptr ? E_POINTER : E_FAIL);
  return services;
}

}  // namespace nHolvar100
