/*
 * Implements a status as a code plus an optional heap-allocated detail that this object alone
 * owns. Copies duplicate the detail, and each method that sets a new code releases the old detail
 * first, so a detail never describes an earlier code. If a detail cannot be allocated, the code is
 * kept without it.
 */
#include "nWenda100/status.h"

#include <new>
#include <string>

#include "nWenda100/description.h"

namespace nWenda100 {

struct tStatus2::tDetail {
  std::string component;
  std::string file;
  std::uint32_t line = 0;
  tStatus2Description description;
  // Tells a missing description from one that was given but has no items.
  bool hasDescription = false;
};

tStatus2::~tStatus2() { releaseDetail(); }

tStatus2::tStatus2(const tStatus2& other) : _code(other._code) {
  if (other._detail != nullptr) _detail = new (std::nothrow) tDetail(*other._detail);
}

tStatus2& tStatus2::operator=(const tStatus2& other) {
  // Without this test, self-assignment would delete the detail it is about to copy.
  if (this == &other) return *this;
  releaseDetail();
  _code = other._code;
  if (other._detail != nullptr) _detail = new (std::nothrow) tDetail(*other._detail);
  return *this;
}

void tStatus2::_allocateImplementationObject(std::int32_t code, const char* component, const char* file,
                                             std::uint32_t line, const tStatus2Description* description) noexcept {
  // Runs before the arguments are read, so component, file and description must not point into
  // this status's own detail.
  releaseDetail();
  _code = code;
  _detail = new (std::nothrow) tDetail();
  if (_detail == nullptr) return;  // the code stands even when the detail cannot
  _detail->component = component != nullptr ? component : "";
  _detail->file = file != nullptr ? file : "";
  _detail->line = line;
  if (description != nullptr) {
    _detail->description = *description;
    _detail->hasDescription = true;
  }
}

void tStatus2::setCode(std::int32_t code) noexcept {
  releaseDetail();
  _code = code;
}

void tStatus2::releaseDetail() noexcept {
  delete _detail;
  // Resetting the pointer lets the destructor and repeated calls run again without a second
  // delete.
  _detail = nullptr;
}

void tStatus2::clear() noexcept {
  releaseDetail();
  _code = 0;
}

// The text belongs to the detail, so the pointer is valid only until the status is changed,
// cleared or destroyed.
const char* tStatus2::getComponent() const noexcept { return _detail != nullptr ? _detail->component.c_str() : ""; }
const char* tStatus2::getFile() const noexcept { return _detail != nullptr ? _detail->file.c_str() : ""; }
std::uint32_t tStatus2::getLine() const noexcept { return _detail != nullptr ? _detail->line : 0; }
const tStatus2Description* tStatus2::getDescription() const noexcept {
  return _detail != nullptr && _detail->hasDescription ? &_detail->description : nullptr;
}

}  // namespace nWenda100
