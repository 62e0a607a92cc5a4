#pragma once
// The package entry the host loader calls, DllMain, and ssMain with the package events; a test program may
// define holvaruPackageInitSeam to decide what package init returns.

#include <cstdint>

#include "runtime/core/version.h"
#include "win32/types.h"

extern "C" HOLVARU_EXPORT BOOL DllMain(HMODULE module, DWORD reason, LPVOID reserved);

namespace nHolvar100 {

// Package events.
inline constexpr std::int32_t kPackageLoad = 0;
inline constexpr std::int32_t kPackageUnload = 1;
inline constexpr std::int32_t kPackageInit = 2;
inline constexpr std::int32_t kPackageFini = 3;
inline constexpr std::int32_t kPackageThreadAttach = 4;
inline constexpr std::int32_t kPackageThreadDetach = 5;

std::int32_t ssMain(std::int32_t event);

}  // namespace nHolvar100

// Test seam: a program that defines this function (and exports it) decides
// what package init returns. Nothing defines it in production.
extern "C" std::int32_t holvaruPackageInitSeam() __attribute__((weak));
