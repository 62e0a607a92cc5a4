#pragma once
// Loader of the configuration-explorer services: registry locations, loading once per process, counted
// initialisation and get-configuration. Every step also runs on a given tTessaLoaderState, so tests start
// from scratch; the process's own state sits behind the re-entrant loader lock.

#include <cstdint>

#include "tessa/tessa.h"
#include "win32/com.h"
#include "win32/types.h"

namespace nHolvar100 {

inline constexpr char16_t kTessaLocationKey[] = u"Software\\Qorvane\\Haldor";
inline constexpr std::uint32_t kTessaInitialisationCap = 1000000;

// One location value in both forms, each always terminated.
struct tTessaText {
  char16_t wide[260] = {};  // 520 bytes
  char narrow[260] = {};
};

struct tTessaLocations {
  tTessaText currentTessaPath, currentTessaVersion, selfRegisteredTessaPath, selfRegisteredTessaVersion;
  tTessaText currentPath, currentVersion, command, selfRegisteredPath, selfRegisteredVersion, selfRegisteredCommand;
};

// Everything the loader remembers. The process keeps one (behind the
// functions below); a fresh one starts from nothing.
struct tTessaLoaderState {
  bool locationsRead = false;
  bool librariesAttempted = false;
  bool initialised = false;
  HMODULE tessa = nullptr;
  HMODULE tessaUtils = nullptr;
  tTessaGetConfigurationFn getConfiguration = nullptr;
  tTessaGetConfigurationExFn getConfigurationEx = nullptr;
  tTessaInitializeFn initialize = nullptr;
  tTessaFinalizeFn finalize = nullptr;
  tTessaU32ToStringFn u32ToString = nullptr;
  tTessaGuidFromStringFn guidFromString = nullptr;
  tTessaGuidToStringFn guidToString = nullptr;
  tTessaFreeFn free = nullptr;
  std::uint32_t useCount = 0;
  std::uint32_t initialisationCount = 0;
  tTessaLocations locations;
};

// The steps, on a given state (the caller holds whatever lock guards it).
void readTessaRegistryLocations(tTessaLoaderState& state) noexcept;
void loadTessaLibraries(tTessaLoaderState& state) noexcept;
std::int32_t tessaInitializeOnce(tTessaLoaderState& state) noexcept;
IUnknown* tessaGetConfigurationEx(tTessaLoaderState& state, const void* request, std::uint32_t* resultCode) noexcept;

// The same on the process's state, under the loader's re-entrant lock.
void readTessaRegistryLocations() noexcept;
void loadTessaLibraries() noexcept;
// The services' initialise result (0 when it was not called). Only a
// successful initialisation is remembered; later calls then count and give 0.
std::int32_t tessaInitializeOnce() noexcept;
// The services object (the caller releases it) or null; resultCode, when
// given, receives the result.
IUnknown* tessaGetConfigurationEx(const void* request, std::uint32_t* resultCode) noexcept;

}  // namespace nHolvar100
