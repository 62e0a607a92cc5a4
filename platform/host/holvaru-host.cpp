// The stand-in host program: loads libholvaru.so as the driver framework
// would and walks the main road as far as the module reaches today.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bosku/version.h"
#include "boskuControl/control.h"
#include "trelluControl/control.h"
#include "win32/loader.h"

namespace {

using tVersionFn = tSSVersion (*)();

template <class F>
F symbol(HMODULE module, const char* name) {
  void* address = GetProcAddress(module, name);
  F fn = nullptr;
  std::memcpy(&fn, &address, sizeof fn);
  return fn;
}

void printPackageEvents(const char* when) {
  std::printf("package events %s:", when);
  for (const auto& e : boskuControl::packageEvents()) std::printf(" %d", e.event);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : std::getenv("HOLVARU_MODULE");
  if (path == nullptr) path = HOLVARU_MODULE_PATH;

  const auto before = trelluControl::registeredClassNames().size();
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) {
    std::fprintf(stderr, "could not load %s\n", path);
    return 1;
  }
  std::printf("loaded %s\n", path);
  printPackageEvents("at load");

  char text[32];
  if (auto current = symbol<tVersionFn>(module, "_ZN10nHolvar10017getCurrentVersionEv"); current != nullptr) {
    std::printf("current version: %s\n", current().toString(text, sizeof text));
  }
  if (auto oldest = symbol<tVersionFn>(module, "_ZN10nHolvar10026getOldestCompatibleVersionEv"); oldest != nullptr) {
    std::printf("oldest compatible version: %s\n", oldest().toString(text, sizeof text));
  }

  const auto names = trelluControl::registeredClassNames();
  std::printf("classes registered by the module: %zu\n", names.size() - before);
  for (std::size_t i = before; i < names.size(); ++i) std::printf("  %s\n", names[i].c_str());

  boskuControl::clearEventLogs();
  FreeLibrary(module);
  printPackageEvents("at unload");
  return 0;
}
