#pragma once
// The task API's split of a user's channel name into its device and channel
// components ("dev/chan", "chan", "/chan").

#include <cstddef>

#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"

namespace nKalta100 {

// Longest name, in UTF-16 units, that the split reads.
inline constexpr std::size_t kMaxNameComponentsLength = 1024;

// Splits at the first '/': "dev/chan" gives "dev" and "chan", "chan" an
// empty device, "/chan" and "dev/" an empty part. A null name, or one with no
// terminator within kMaxNameComponentsLength units, gives -50150; memory
// running out -50352. Both outputs are written only on success.
void parseNameToComponentsW(const char16_t* name, nZundes100::tCaseInsensitiveBasicString& device,
                            nZundes100::tCaseInsensitiveBasicString& channel, nWenda100::tStatus2& status);

}  // namespace nKalta100
