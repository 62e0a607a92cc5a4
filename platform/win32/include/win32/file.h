#pragma once
// _wfopen, the C runtime's file open with a wide path, and overlapped device
// files for the HID transport; faults are injected per file by the controls.

#include <cstdint>
#include <cstdio>

#include "win32/types.h"

// C runtime file open with a wide path and mode ("rb"); the stream is read
// with the ordinary stdio calls and closed with fclose. Both separators are
// accepted in the path. Null when the file cannot be opened.
std::FILE* _wfopen(const WCHAR* path, const WCHAR* mode) noexcept;

// Device files opened for overlapped I/O. Handles reach the simulated HID
// devices of the test controls only.
struct OVERLAPPED {
  std::uintptr_t Internal = 0;
  std::uintptr_t InternalHigh = 0;
  DWORD Offset = 0;
  DWORD OffsetHigh = 0;
  HANDLE hEvent = nullptr;
};

HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) noexcept;
// With an OVERLAPPED the transfer may stay pending (FALSE, ERROR_IO_PENDING);
// GetOverlappedResultEx waits for it at most milliseconds (WAIT_TIMEOUT).
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped) noexcept;
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               OVERLAPPED* overlapped) noexcept;
BOOL GetOverlappedResultEx(HANDLE file, OVERLAPPED* overlapped, DWORD* bytesTransferred, DWORD milliseconds,
                           BOOL alertable) noexcept;
// A cancelled transfer completes with ERROR_OPERATION_ABORTED; its buffer is
// not touched afterwards.
BOOL CancelIoEx(HANDLE file, OVERLAPPED* overlapped) noexcept;
BOOL CloseHandle(HANDLE object) noexcept;
