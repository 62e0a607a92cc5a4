#include "runtime/core/status.h"

#include <cstring>

namespace nHolvar100 {

bool raiseStatus(nWenda100::tStatus2& status, std::int32_t code, const char* file, std::uint32_t line,
                 const nWenda100::tStatus2Description* description) noexcept {
  if (!mayReplace(status.getCode(), code)) return false;
  status._allocateImplementationObject(code, kComponentName, file, line, description);
  return true;
}

void mergeStatus(nWenda100::tStatus2& status, const nWenda100::tStatus2& other) {
  if (mayReplace(status.getCode(), other.getCode())) status = other;
}

bool storeStatus(std::int32_t& statusWord, std::int32_t code) noexcept {
  if (!mayReplace(statusWord, code)) return false;
  statusWord = code;
  return true;
}

bool storeStatus(nWenda100::tStatus2& status, std::int32_t code) noexcept {
  if (!mayReplace(status.getCode(), code)) return false;
  status.setCode(code);
  return true;
}

namespace {
// Copies at most n - 1 bytes and pads with NUL, so the field is always terminated.
void copyField(char* field, std::size_t n, const char* text) noexcept {
  std::memset(field, 0, n);
  if (text != nullptr) std::memcpy(field, text, strnlen(text, n - 1));
}
}  // namespace

bool setStatusRecord(tStatusRecord& record, std::int32_t code, const char* component, const char* file,
                     std::uint32_t line) noexcept {
  if (!mayReplace(record.code, code)) return false;
  record.code = code;
  if (record.size < sizeof(tStatusRecord)) return true;
  copyField(record.component, sizeof record.component, component);
  copyField(record.file, sizeof record.file, file);
  const std::size_t length = file != nullptr ? std::strlen(file) : 0;
  if (length > sizeof record.file - 1) {
    // Keep both ends of a long path: the first 49 characters, "..", the last 49.
    record.file[49] = '.';
    record.file[50] = '.';
    std::memcpy(record.file + 51, file + length - 49, 50);
  }
  record.cleared = 0;
  record.line = line;
  return true;
}

void copyStatusToRecord(const nWenda100::tStatus2& status, tStatusRecord& record) noexcept {
  setStatusRecord(record, status.getCode(), status.getComponent(), status.getFile(), status.getLine());
}

void mergeRecordIntoStatus(const tStatusRecord& record, nWenda100::tStatus2& status) noexcept {
  if (record.code == 0 || !mayReplace(status.getCode(), record.code)) return;
  const bool full = record.size >= sizeof(tStatusRecord);
  status._allocateImplementationObject(record.code, full ? record.component : "", full ? record.file : "",
                                       full ? record.line : 0, nullptr);
}

}  // namespace nHolvar100
