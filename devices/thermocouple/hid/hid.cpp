/*
 * Opens a HID device by path, learns its report lengths from the driver and moves one whole report
 * per call. write and read check the length and share transfer, which starts an overlapped
 * operation and waits for it with a bound. Windows errors become negative codes in the status
 * record, and a record that is already negative makes the public calls return without touching the
 * device.
 */
#include "devices/thermocouple/hid/hid.h"

#include "win32/file.h"
#include "win32/hid.h"
#include "win32/kernel.h"

namespace nHolvar100 {

namespace {
constexpr char kSource[] = "tHID";

constexpr std::int32_t kReportLengthMismatch = -52003;
constexpr std::int32_t kNoPreparsedData = -225503;
constexpr std::int32_t kNoCapabilities = -225504;
constexpr std::int32_t kOpenFailed = -225508;
constexpr std::int32_t kReadFailed = -225509;
constexpr std::int32_t kWriteFailed = -225510;

void raise(tStatusRecord& record, std::int32_t code, std::uint32_t line) {
  setStatusRecord(record, code, kComponentName, kSource, line);
}

// ERROR_GEN_FAILURE counts as gone too, so it is reported as kDeviceGone and not as a failed read
// or write.
bool deviceGone(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_GEN_FAILURE || error == ERROR_DEVICE_NOT_CONNECTED;
}
}  // namespace

// The handle starts invalid so that the destructor has nothing to close when the record had
// already failed.
tHID::tHID(const char* path, tStatusRecord& record) : _handle(INVALID_HANDLE_VALUE) {
  if (record.code < 0) return;
  // Exclusive (share mode 0); overlapped only so that each transfer can be
  // given up after a bound.
  _handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (_handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      raise(record, kPathNotFound, __LINE__);
    else if (error == ERROR_SHARING_VIOLATION)
      raise(record, kDeviceInUse, __LINE__);
    else
      raise(record, kOpenFailed, __LINE__);
    return;
  }
  // If this fails, the handle stays open until the destructor runs and both lengths remain 0.
  _getCapabilities(_outputReportLength, _inputReportLength, record);
}

tHID::~tHID() {
  if (_handle != INVALID_HANDLE_VALUE) CloseHandle(_handle);
  _handle = INVALID_HANDLE_VALUE;
}

void tHID::_getCapabilities(std::uint16_t& output, std::uint16_t& input, tStatusRecord& record) {
  if (record.code < 0) return;
  PHIDP_PREPARSED_DATA preparsed = nullptr;
  if (!HidD_GetPreparsedData(_handle, &preparsed)) {
    raise(record, kNoPreparsedData, __LINE__);
    return;
  }
  HIDP_CAPS caps;
  if (HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS) {
    output = caps.OutputReportByteLength;
    input = caps.InputReportByteLength;
  } else {
    raise(record, kNoCapabilities, __LINE__);
  }
  // Reached whether HidP_GetCaps succeeded or not, since the preparsed data must be given back in
  // both cases.
  HidD_FreePreparsedData(preparsed);
}

void tHID::write(const std::uint8_t* report, std::uint16_t length, tStatusRecord& record) {
  if (record.code < 0) return;
  // The length is that of the report, not of the message: a 16-byte message in a 64-byte report is
  // passed with 64.
  if (length != _outputReportLength || report == nullptr) {
    raise(record, kReportLengthMismatch, __LINE__);
    return;
  }
  // The cast is only for the parameter shared with reading; WriteFile does not change the bytes.
  transfer(false, const_cast<std::uint8_t*>(report), length, record);
}

void tHID::read(std::uint8_t* report, std::uint16_t length, tStatusRecord& record) {
  if (record.code < 0) return;
  if (length != _inputReportLength || report == nullptr) {
    raise(record, kReportLengthMismatch, __LINE__);
    return;
  }
  transfer(true, report, length, record);
}

void tHID::transfer(bool reading, std::uint8_t* report, std::uint16_t length, tStatusRecord& record) {
  const std::int32_t failed = reading ? kReadFailed : kWriteFailed;
  // Without an event in this structure the wait below is on the file handle itself, so only one
  // transfer may be pending on it at a time. The structure lives on the stack, so no path may
  // return while the operation is still running.
  OVERLAPPED overlapped{};
  DWORD transferred = 0;
  const BOOL started = reading ? ReadFile(_handle, report, length, nullptr, &overlapped)
                               : WriteFile(_handle, report, length, nullptr, &overlapped);
  // A transfer that finished at once also goes on to GetOverlappedResultEx, which supplies the
  // byte count.
  if (!started) {
    const DWORD error = GetLastError();
    if (error != static_cast<DWORD>(ERROR_IO_PENDING)) {
      raise(record, deviceGone(error) ? kDeviceGone : failed, __LINE__);
      return;
    }
  }
  if (!GetOverlappedResultEx(_handle, &overlapped, &transferred, kTransferBoundMs, FALSE)) {
    const DWORD error = GetLastError();
    if (error == WAIT_TIMEOUT || error == static_cast<DWORD>(ERROR_IO_INCOMPLETE)) {
      // The buffer is the caller's: wait for the cancelled transfer to end
      // before handing it back.
      CancelIoEx(_handle, &overlapped);
      GetOverlappedResultEx(_handle, &overlapped, &transferred, INFINITE, FALSE);
      // Reported as failed even if the transfer completed just before the cancellation took
      // effect.
      raise(record, failed, __LINE__);
      return;
    }
    raise(record, deviceGone(error) ? kDeviceGone : failed, __LINE__);
    return;
  }
  // A part of a report is no report.
  if (transferred != length) raise(record, failed, __LINE__);
}

}  // namespace nHolvar100
