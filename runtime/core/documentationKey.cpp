#include "runtime/core/documentationKey.h"

#include <cstring>
#include <string>

namespace nHolvar100 {

void widenString(const char* narrow, tSafeVector<char16_t>& wide, nWenda100::tStatus2& status) {
  callWithStatusRecord(status, [&](tStatusRecord& record) {
    if (record.code < 0) return;
    const std::size_t length = narrow != nullptr ? std::strlen(narrow) : 0;
    wide.clear();
    if (!wide.reserve(length)) {
      wide.clearAllocationFailed();
      setStatusRecord(record, kOutOfMemory, nullptr, nullptr, 0);
      return;
    }
    for (std::size_t i = 0; i < length; ++i)
      wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(narrow[i])));
  });
}

void addDocumentationKeyReportItem(nQVGarrow_1_0::tGenericStatusDescription& description, std::int32_t,
                                   const char* text) {
  tSafeVector<char16_t> wide;
  nWenda100::tStatus2& status = description.ownStatus();
  widenString(text, wide, status);
  if (status.isFatal()) return;  // the item is left out; the caller's error stands regardless
  nQVGarrow_1_0::addStringReportItem(nQVGarrow_1_0::kTagDocumentationKey, std::u16string(wide.begin(), wide.end()),
                                     description, status);
}

}  // namespace nHolvar100
