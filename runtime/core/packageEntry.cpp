#include "runtime/core/packageEntry.h"

#include "bosku/eventLog.h"
#include "win32/loader.h"

#ifndef HOLVARU_BUILD_TARGET
#define HOLVARU_BUILD_TARGET "unknown"
#endif

namespace nHolvar100 {

namespace {

struct tPackageState {
  std::uint32_t loadSucceeded = 0;
  std::uint32_t initSucceeded = 0;
  char modulePath[MAX_PATH] = {};
  std::int32_t statusWord = 0;
};
tPackageState gPackage;

constexpr char kModuleFileName[] = "holvaru.dll";
constexpr char kBanner[] = "18.6.0f0 " __DATE__ " " __TIME__ " holvaru " HOLVARU_BUILD_TARGET;

void logPackageEvent(std::int32_t event) {
  pkgModulePackageEventLog(event, kModuleFileName, kBanner, "ssMain", reinterpret_cast<const void*>(&ssMain));
}

void fillModulePath(HMODULE module) {
  if (GetModuleFileNameA(module, gPackage.modulePath, MAX_PATH) == 0) {
    static constexpr char kUnknown[] = "Unknown";
    static_assert(sizeof kUnknown <= MAX_PATH);
    for (std::size_t i = 0; i < sizeof kUnknown; ++i) gPackage.modulePath[i] = kUnknown[i];
  }
}

BOOL processAttach(HMODULE module) {
  gPackage.loadSucceeded = 0;
  gPackage.initSucceeded = 0;
  logPackageEvent(kPackageLoad);
  std::int32_t status = ssMain(kPackageLoad);
  if (status >= 0) {
    gPackage.loadSucceeded = 1;
    logPackageEvent(kPackageInit);
    status = ssMain(kPackageInit);
    if (status >= 0) {
      gPackage.initSucceeded = 1;
      return TRUE;
    }
  }
  fillModulePath(module);
  _bskLogEvent("pellum32u", "tmplW32", 84, 10, "", "DllMain(DLL_PROCESS_ATTACH) of %s failed with status %d\n",
               gPackage.modulePath, status);
  return FALSE;
}

}  // namespace

std::int32_t ssMain(std::int32_t event) {
  switch (event) {
    case kPackageLoad:
      gPackage.statusWord = 0;
      return 0;
    case kPackageUnload:
      gPackage.statusWord = 0;
      return 0;
    case kPackageInit:
      if (holvaruPackageInitSeam != nullptr) return holvaruPackageInitSeam();
      return gPackage.statusWord;
    default:
      return gPackage.statusWord;
  }
}

}  // namespace nHolvar100

using namespace nHolvar100;

BOOL DllMain(HMODULE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return processAttach(module);
    case DLL_THREAD_ATTACH: {
      const std::int32_t status = ssMain(kPackageThreadAttach);
      if (status < 0) {
        _bskLogEvent("pellum32u", "tmplW32", 94, 10, "", "DllMain(DLL_THREAD_ATTACH) of %s failed with status %d\n",
                     gPackage.modulePath, status);
        return FALSE;
      }
      return TRUE;
    }
    case DLL_THREAD_DETACH:
      ssMain(kPackageThreadDetach);
      return TRUE;
    case DLL_PROCESS_DETACH:
      if (gPackage.initSucceeded == 1) {
        ssMain(kPackageFini);
        logPackageEvent(kPackageFini);
      }
      if (gPackage.loadSucceeded == 1) {
        ssMain(kPackageUnload);
        logPackageEvent(kPackageUnload);
      }
      return TRUE;
    default:
      return TRUE;
  }
}
