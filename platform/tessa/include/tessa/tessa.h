#pragma once
// Entry points of the configuration-explorer services libraries (tessa.dll, tessautils.dll) that a caller
// loads at run time and resolves by name, and the configuration interface of the services object.

#include <cstdint>

#include "win32/com.h"

// By name: "tessaGetConfiguration", "tessaGetConfigurationEx",
// "tessaInitialize", "tessaFinalize" from tessa.dll; "tessaU32ToString",
// "tessaGuidFromString", "tessaGuidToString", "tessaFree" from tessautils.dll.
// A configuration request starts with its u32 size; the services object
// answers interface queries and is released.
using tTessaGetConfigurationFn = HRESULT (*)(const void* request, IUnknown** services);
using tTessaGetConfigurationExFn = HRESULT (*)(const void* request, IUnknown** services);
using tTessaInitializeFn = HRESULT (*)(std::uint32_t flags);
using tTessaFinalizeFn = HRESULT (*)();
using tTessaU32ToStringFn = HRESULT (*)(std::uint32_t value, WCHAR** text);
using tTessaGuidFromStringFn = HRESULT (*)(const WCHAR* text, GUID* guid);
using tTessaGuidToStringFn = HRESULT (*)(const GUID* guid, WCHAR** text);
using tTessaFreeFn = void (*)(void* block);

// The hardware-configuration interface of a services object.
// {D6DE0D39-16A8-47DA-848C-DD2DDA76D823}
inline constexpr IID IID_ITessaConfiguration{
    0xD6DE0D39u, 0x16A8, 0x47DA, {0x84, 0x8C, 0xDD, 0x2D, 0xDA, 0x76, 0xD8, 0x23}};
