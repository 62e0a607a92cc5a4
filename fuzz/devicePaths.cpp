// Device paths come from the configuration: the USB interface number read
// from one stays within the path and within two hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "devices/thermocouple/brindleDeviceClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string path;
  for (std::size_t i = 0; i + 1 < size; i += 2) path.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  // A view that ends where the text ends, so a read past it is caught.
  auto* units = new char16_t[path.size()];
  for (std::size_t i = 0; i < path.size(); ++i) units[i] = path[i];
  const std::u16string_view view(units, path.size());
  const std::uint32_t number = nHolvar100::usbInterfaceNumber(view);
  if (number > 0xFF) std::abort();
  if (view.find(u"&mi_") == std::u16string_view::npos && number != 0) std::abort();
  delete[] units;
  return 0;
}
