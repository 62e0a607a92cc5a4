#pragma once
// The documentation key ("Wseriesdoc", report item 435) that the end-of-life client and the
// child-accessory mapper attach to their errors, and the ASCII widening it needs.

#include <cstdint>

#include "runtime/core/safeVector.h"
#include "runtime/core/statusDescriptions.h"

namespace nHolvar100 {

// The key the host uses to point a user at the documentation of products
// that are no longer supported.
inline constexpr char kDocumentationKey[] = "Wseriesdoc";

// Copies each byte of an ASCII text into one UTF-16 unit. Library-record
// style: an allocation failure lands in status as kOutOfMemory.
void widenString(const char* narrow, tSafeVector<char16_t>& wide, nWenda100::tStatus2& status);

// Adds text, widened, as report item 435 of description; errors go to the
// description's own status. Every caller passes 435, which is fixed here.
void addDocumentationKeyReportItem(nQVGarrow_1_0::tGenericStatusDescription& description, std::int32_t itemID,
                                   const char* text);

}  // namespace nHolvar100
