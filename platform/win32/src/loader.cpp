#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "win32/loader.h"
#include "win32Control/control.h"

struct tModuleHandle {
  void* dl = nullptr;
  std::string path;
  std::uint32_t references = 0;
};

namespace {

using tDllMain = BOOL (*)(HMODULE, DWORD, LPVOID);

std::atomic<bool> gFailFileName{false};
std::recursive_mutex gMutex;  // loads may nest (a library loading another in DllMain)

std::vector<tModuleHandle*>& modules() {
  static auto* list = new std::vector<tModuleHandle*>();
  return *list;
}

std::string narrow(const WCHAR* w) {
  std::string s;
  if (w == nullptr) return s;
  for (; *w != 0; ++w) s += *w == u'\\' ? '/' : *w < 0x80 ? static_cast<char>(*w) : '?';
  return s;
}

// A Windows library name "folder/name.dll" stands for the host's
// "folder/libname.so" when no file of the Windows name exists.
std::string hostLibraryName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t stem = slash == std::string::npos ? 0 : slash + 1;
  if (path.size() < stem + 5) return {};
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (tail != ".dll") return {};
  return path.substr(0, stem) + "lib" + path.substr(stem, path.size() - 4 - stem) + ".so";
}

tDllMain entryOf(HMODULE module) {
  void* symbol = ::dlsym(module->dl, "DllMain");
  tDllMain entry = nullptr;
  static_assert(sizeof entry == sizeof symbol);
  std::memcpy(&entry, &symbol, sizeof entry);
  return entry;
}

HMODULE load(const std::string& path) {
  if (path.empty()) return nullptr;
  std::lock_guard lock(gMutex);
  for (auto* m : modules()) {
    if (m->path == path) {
      ++m->references;
      return m;
    }
  }
  void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (dl == nullptr) {
    const std::string hostName = hostLibraryName(path);
    if (!hostName.empty()) dl = ::dlopen(hostName.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (dl == nullptr) return nullptr;
  auto* module = new (std::nothrow) tModuleHandle{dl, path, 1};
  if (module == nullptr) {
    ::dlclose(dl);
    return nullptr;
  }
  modules().push_back(module);
  if (tDllMain entry = entryOf(module); entry != nullptr && entry(module, DLL_PROCESS_ATTACH, nullptr) == FALSE) {
    // As on Windows: a refused attach is followed by a detach, then the unload.
    entry(module, DLL_PROCESS_DETACH, nullptr);
    std::erase(modules(), module);
    ::dlclose(dl);
    delete module;
    return nullptr;
  }
  return module;
}

bool known(HMODULE module) {
  for (auto* m : modules())
    if (m == module) return true;
  return false;
}

bool driveThread(HMODULE module, DWORD reason, BOOL& result) {
  std::lock_guard lock(gMutex);
  if (!known(module)) return false;
  tDllMain entry = entryOf(module);
  result = entry != nullptr ? entry(module, reason, nullptr) : TRUE;
  return true;
}

}  // namespace

HMODULE LoadLibraryA(const char* path) noexcept { return load(path != nullptr ? path : ""); }

HMODULE LoadLibraryExW(const WCHAR* path, HANDLE, DWORD) noexcept { return load(narrow(path)); }

BOOL FreeLibrary(HMODULE module) noexcept {
  std::lock_guard lock(gMutex);
  if (!known(module)) return FALSE;
  if (--module->references > 0) return TRUE;
  if (tDllMain entry = entryOf(module); entry != nullptr) entry(module, DLL_PROCESS_DETACH, nullptr);
  std::erase(modules(), module);
  ::dlclose(module->dl);
  delete module;
  return TRUE;
}

void* GetProcAddress(HMODULE module, const char* name) noexcept {
  std::lock_guard lock(gMutex);
  if (!known(module) || name == nullptr) return nullptr;
  return ::dlsym(module->dl, name);
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) noexcept {
  if (buffer == nullptr || size == 0 || gFailFileName) return 0;
  std::lock_guard lock(gMutex);
  if (!known(module)) return 0;
  const std::string& path = module->path;
  const std::size_t n = path.size() < size ? path.size() : size - 1;
  std::memcpy(buffer, path.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

namespace win32Control {
bool driveThreadAttach(HMODULE module, BOOL& result) { return driveThread(module, DLL_THREAD_ATTACH, result); }
bool driveThreadDetach(HMODULE module, BOOL& result) { return driveThread(module, DLL_THREAD_DETACH, result); }
void failModuleFileName(bool fail) { gFailFileName = fail; }
std::string moduleDirectory(HMODULE module) {
  std::lock_guard lock(gMutex);
  if (!known(module)) return {};
  const auto slash = module->path.rfind('/');
  return slash == std::string::npos ? std::string(".") : module->path.substr(0, slash);
}
}  // namespace win32Control
