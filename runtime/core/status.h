#pragma once
// The module's status helpers: the merge rule (mayReplace), raiseStatus with component "holvaru" and the
// raising file and line, storeStatus for codes without detail, and the status record of the small libraries.

#include <cstddef>
#include <cstdint>

#include "nWenda100/description.h"
#include "nWenda100/status.h"
#include "runtime/core/statusCodes.h"

namespace nHolvar100 {

inline constexpr char kComponentName[] = "holvaru";

// Merge rule: a new code replaces the current one when the current is 0, or
// when the current is a warning and the new one an error. An error stays.
constexpr bool mayReplace(std::int32_t current, std::int32_t next) noexcept {
  return (current == 0 && next != 0) || (current > 0 && next < 0);
}

// Raises code into status with the module's component name, under the merge
// rule. Returns true when the status took the code.
bool raiseStatus(nWenda100::tStatus2& status, std::int32_t code, const char* file, std::uint32_t line,
                 const nWenda100::tStatus2Description* description = nullptr) noexcept;

// Merges a separate status into status under the merge rule, with its
// origin and description.
void mergeStatus(nWenda100::tStatus2& status, const nWenda100::tStatus2& other);

// Stores a code without detail, under the merge rule.
bool storeStatus(std::int32_t& statusWord, std::int32_t code) noexcept;
bool storeStatus(nWenda100::tStatus2& status, std::int32_t code) noexcept;

// Fixed-size status record of the module's small in-house libraries.
struct tStatusRecord {
  std::uint32_t size = 208;
  std::int32_t code = 0;
  char component[10] = {};
  char file[101] = {};
  std::uint32_t line = 0;
  std::uint64_t cleared = 0;
  std::uint8_t reserved[72] = {};
};
static_assert(sizeof(tStatusRecord) == 208);
static_assert(offsetof(tStatusRecord, line) == 120 && offsetof(tStatusRecord, cleared) == 128);

// Sets the record's code with its origin under the merge rule; returns true
// when it replaced. A record smaller than 208 bytes takes the code only.
bool setStatusRecord(tStatusRecord& record, std::int32_t code, const char* component, const char* file,
                     std::uint32_t line) noexcept;

// Bridge between a status object and a library call taking a status record:
// the status is copied in, the call runs, and what it left in the record is
// merged back with the record's origin.
void copyStatusToRecord(const nWenda100::tStatus2& status, tStatusRecord& record) noexcept;
void mergeRecordIntoStatus(const tStatusRecord& record, nWenda100::tStatus2& status) noexcept;

template <class tCall>
void callWithStatusRecord(nWenda100::tStatus2& status, tCall&& call) {
  tStatusRecord record;
  copyStatusToRecord(status, record);
  call(record);
  mergeRecordIntoStatus(record, status);
}

}  // namespace nHolvar100
