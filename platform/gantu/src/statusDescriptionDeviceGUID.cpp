#include "nPavo110/statusDescriptionDeviceGUID.h"

#include <string>

namespace nPavo110 {

namespace {
std::u16string guidText(const nTrell100::tGUID& guid) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::u16string text = u"{";
  auto hex = [&](std::uint64_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
      text += static_cast<char16_t>(kDigits[(value >> shift) & 0xF]);
  };
  hex(guid.data1, 8);
  text += u'-';
  hex(guid.data2, 4);
  text += u'-';
  hex(guid.data3, 4);
  text += u'-';
  for (int i = 0; i < 8; ++i) {
    if (i == 2) text += u'-';
    hex(guid.data4[i], 2);
  }
  text += u'}';
  return text;
}
}  // namespace

tStatus2DescriptionDeviceGUID::tStatus2DescriptionDeviceGUID(const nTrell100::tGUID& deviceGUID,
                                                             nWenda100::tStatus2& status)
    : _deviceGUID(deviceGUID) {
  addReportItem(kTagDevice, nWenda100::tIntrinsicTypeReportable<std::u16string>(guidText(deviceGUID)), status);
}

}  // namespace nPavo110
