#pragma once
// _wfopen, the C runtime's file open with a wide path, through which the file reader opens firmware files;
// faults are injected per file by the controls.

#include <cstdio>

#include "win32/types.h"

// C runtime file open with a wide path and mode ("rb"); the stream is read
// with the ordinary stdio calls and closed with fclose. Both separators are
// accepted in the path. Null when the file cannot be opened.
std::FILE* _wfopen(const WCHAR* path, const WCHAR* mode) noexcept;
