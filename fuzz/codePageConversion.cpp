// The code-page conversions on arbitrary bytes and units, in both code pages
// of the stand-in: no overrun, a clean status, and stable round trips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/core/codePage.h"
#include "win32Control/control.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nHolvar100;
  using namespace nHolvar100::nQVGarrow_1_0;
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  win32Control::setAnsiCodePage(utf8 ? 65001 : 1252);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  tStatusRecord record;
  std::u16string wide;
  nString::toWide(bytes, wide, record);
  if (record.code != 0) std::abort();
  std::string narrow;
  nString::toMultiByte(wide, narrow, record);
  if (record.code != 0) std::abort();
  const std::string upToNul = bytes.substr(0, bytes.find('\0'));
  if (!utf8 && narrow != upToNul) std::abort();  // 1252 maps every byte both ways
  std::u16string again;
  nString::toWide(narrow, again, record);
  if (record.code != 0 || again != wide) std::abort();

  // The same bytes read as UTF-16 units.
  std::u16string units;
  for (std::size_t i = 1; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  nWenda100::tStatus2 status;
  toNarrowString(units, narrow, status);
  toWideString(narrow, again, status);
  if (status.getCode() != 0) std::abort();
  return 0;
}
