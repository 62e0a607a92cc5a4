#pragma once
// The package event log and the general event log of the platform abstraction, which the module's package
// entry writes to (each package event; a failed attach).

#include <cstdint>

// Package event log: one entry per package event a module announces.
void pkgModulePackageEventLog(std::int32_t event, const char* moduleFileName, const char* banner, const char* entryName,
                              const void* entryAddress) noexcept;

// General event log with printf-style message.
void _bskLogEvent(const char* source, const char* location, std::uint32_t line, std::uint32_t level,
                  const char* category, const char* format, ...) noexcept __attribute__((format(printf, 6, 7)));
