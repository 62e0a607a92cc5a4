#pragma once
// Conversions between the ANSI code page and UTF-16 (getCodePage, toWide, toMultiByte on a status record),
// with toWideString and toNarrowString bridging to a status object.

#include <cstdint>
#include <string>

#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/status.h"

namespace nHolvar100::nQVGarrow_1_0::nString {

// Code page of a selector: 0 the system ANSI code page, 1 to 3 1252, 4 932,
// 5 949, 6 936, anything else 65535.
std::uint32_t getCodePage(std::uint32_t selector) noexcept;

// Each does nothing while the record holds an error, converts up to the
// first NUL, and reports a text the code page cannot take (-200811 /
// -200810) or a buffer it cannot allocate (kOutOfMemory) in the record.
void toWide(const std::string& in, std::u16string& out, tStatusRecord& record);
void toMultiByte(const std::u16string& in, std::string& out, tStatusRecord& record);
void toMultiByte(const nZundes100::tCaseInsensitiveBasicString& in, std::string& out, tStatusRecord& record);

}  // namespace nHolvar100::nQVGarrow_1_0::nString

namespace nHolvar100::nQVGarrow_1_0 {
// toWide for callers holding a status object.
void toWideString(const std::string& in, std::u16string& out, nWenda100::tStatus2& status);
}  // namespace nHolvar100::nQVGarrow_1_0

namespace nHolvar100 {
// toMultiByte for callers holding a status object.
void toNarrowString(const std::u16string& in, std::string& out, nWenda100::tStatus2& status);
void toNarrowString(const nZundes100::tCaseInsensitiveBasicString& in, std::string& out, nWenda100::tStatus2& status);
}  // namespace nHolvar100
