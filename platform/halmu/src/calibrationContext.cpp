#include "nTosk110/calibrationContext.h"

#include <cstring>

#include "bosku/allocator.h"

namespace nTosk110 {

using nWenda100::tStatus2;

namespace {

void raise(tStatus2& status, std::int32_t code) {
  if (status.getCode() == 0 || (status.getCode() > 0 && code < 0)) status.setCode(code);
}

char16_t* copyText(const char16_t* text) noexcept {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  auto* copy = static_cast<char16_t*>(bskAllocate((n + 1) * sizeof(char16_t)));
  if (copy != nullptr) std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
  return copy;
}

}  // namespace

tCalibrationContext::~tCalibrationContext() { release(); }

void tCalibrationContext::release() noexcept {
  for (std::size_t i = 0; i < _count; ++i) bskFree(_entries[i].text);
  bskFree(_entries);
  _entries = nullptr;
  _count = _capacity = 0;
}

tCalibrationContext::tCalibrationContext(const tCalibrationContext& other) noexcept { *this = other; }

tCalibrationContext& tCalibrationContext::operator=(const tCalibrationContext& other) noexcept {
  if (this == &other) return *this;
  release();
  _failed = other._failed;
  if (other._count == 0) return *this;
  _entries = static_cast<tEntry*>(bskAllocate(other._count * sizeof(tEntry)));
  if (_entries == nullptr) {
    _failed = true;
    return *this;
  }
  _capacity = other._count;
  for (std::size_t i = 0; i < other._count; ++i) {
    tEntry entry = other._entries[i];
    if (entry.text != nullptr && (entry.text = copyText(entry.text)) == nullptr) {
      _failed = true;
      release();
      return *this;
    }
    _entries[_count++] = entry;
  }
  return *this;
}

tCalibrationContext::tEntry* tCalibrationContext::slot(std::uint32_t id, tStatus2& status) noexcept {
  std::size_t at = 0;
  while (at < _count && _entries[at].id < id) ++at;
  if (at < _count && _entries[at].id == id) {
    bskFree(_entries[at].text);
    _entries[at].text = nullptr;
    return &_entries[at];
  }
  if (_count == _capacity) {
    const std::size_t capacity = _capacity == 0 ? 4 : _capacity * 2;
    auto* grown = static_cast<tEntry*>(bskAllocate(capacity * sizeof(tEntry)));
    if (grown == nullptr) {
      raise(status, kOutOfMemory);
      return nullptr;
    }
    if (_count > 0) std::memcpy(grown, _entries, _count * sizeof(tEntry));
    bskFree(_entries);
    _entries = grown;
    _capacity = capacity;
  }
  std::memmove(_entries + at + 1, _entries + at, (_count - at) * sizeof(tEntry));
  ++_count;
  _entries[at] = tEntry{id, tCalibrationContextKind::kU32, 0.0, 0.0f, 0, nullptr};
  return &_entries[at];
}

void tCalibrationContext::setF64(std::uint32_t id, double value, tStatus2& status) noexcept {
  if (status.isFatal()) return;
  if (tEntry* e = slot(id, status)) e->kind = tCalibrationContextKind::kF64, e->f64 = value;
}
void tCalibrationContext::setF32(std::uint32_t id, float value, tStatus2& status) noexcept {
  if (status.isFatal()) return;
  if (tEntry* e = slot(id, status)) e->kind = tCalibrationContextKind::kF32, e->f32 = value;
}
void tCalibrationContext::setI32(std::uint32_t id, std::int32_t value, tStatus2& status) noexcept {
  if (status.isFatal()) return;
  if (tEntry* e = slot(id, status))
    e->kind = tCalibrationContextKind::kI32, e->bits = static_cast<std::uint32_t>(value);
}
void tCalibrationContext::setU32(std::uint32_t id, std::uint32_t value, tStatus2& status) noexcept {
  if (status.isFatal()) return;
  if (tEntry* e = slot(id, status)) e->kind = tCalibrationContextKind::kU32, e->bits = value;
}
void tCalibrationContext::setWideString(std::uint32_t id, const char16_t* text, tStatus2& status) noexcept {
  if (status.isFatal()) return;
  char16_t* copy = copyText(text != nullptr ? text : u"");
  if (copy == nullptr) return raise(status, kOutOfMemory);
  tEntry* e = slot(id, status);
  if (e == nullptr) return bskFree(copy);
  e->kind = tCalibrationContextKind::kWideString;
  e->text = copy;
}

void tCalibrationContext::remove(std::uint32_t id) noexcept {
  for (std::size_t i = 0; i < _count; ++i) {
    if (_entries[i].id != id) continue;
    bskFree(_entries[i].text);
    std::memmove(_entries + i, _entries + i + 1, (_count - i - 1) * sizeof(tEntry));
    --_count;
    return;
  }
}

bool tCalibrationContext::contains(std::uint32_t id) const noexcept {
  for (std::size_t i = 0; i < _count; ++i)
    if (_entries[i].id == id) return true;
  return false;
}

const tCalibrationContext::tEntry* tCalibrationContext::find(std::uint32_t id, tCalibrationContextKind kind,
                                                             bool integer, tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  if (_failed) {
    raise(status, kOutOfMemory);
    return nullptr;
  }
  for (std::size_t i = 0; i < _count; ++i) {
    if (_entries[i].id != id) continue;
    const tCalibrationContextKind k = _entries[i].kind;
    const bool isInteger = k == tCalibrationContextKind::kI32 || k == tCalibrationContextKind::kU32;
    if (k == kind || (integer && isInteger)) return &_entries[i];
    raise(status, kWrongKind);
    return nullptr;
  }
  raise(status, kMissingKey);
  return nullptr;
}

double tCalibrationContext::getF64(std::uint32_t id, tStatus2& status) const noexcept {
  const tEntry* e = find(id, tCalibrationContextKind::kF64, false, status);
  return e != nullptr ? e->f64 : 0.0;
}
float tCalibrationContext::getF32(std::uint32_t id, tStatus2& status) const noexcept {
  const tEntry* e = find(id, tCalibrationContextKind::kF32, false, status);
  return e != nullptr ? e->f32 : 0.0f;
}
std::int32_t tCalibrationContext::getI32(std::uint32_t id, tStatus2& status) const noexcept {
  const tEntry* e = find(id, tCalibrationContextKind::kI32, true, status);
  return e != nullptr ? static_cast<std::int32_t>(e->bits) : 0;
}
std::uint32_t tCalibrationContext::getU32(std::uint32_t id, tStatus2& status) const noexcept {
  const tEntry* e = find(id, tCalibrationContextKind::kU32, true, status);
  return e != nullptr ? e->bits : 0;
}
const char16_t* tCalibrationContext::getWideString(std::uint32_t id, tStatus2& status) const noexcept {
  const tEntry* e = find(id, tCalibrationContextKind::kWideString, false, status);
  return e != nullptr ? e->text : nullptr;
}

}  // namespace nTosk110
