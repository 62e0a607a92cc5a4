#include "nKalta100/nameParsing.h"

#include <string_view>

#include "arbo200Status.h"

namespace nKalta100 {

void parseNameToComponentsW(const char16_t* name, nZundes100::tCaseInsensitiveBasicString& device,
                            nZundes100::tCaseInsensitiveBasicString& channel, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  std::size_t length = 0;
  // Bounded walk: a name without its terminator is never read past the bound.
  while (name != nullptr && length <= kMaxNameComponentsLength && name[length] != u'\0') ++length;
  if (name == nullptr || length > kMaxNameComponentsLength) {
    nArbo200::nDetail::raise(status, -50150, "halmu", "nameParsing", 20);
    return;
  }
  const std::u16string_view text(name, length);
  const std::size_t slash = text.find(u'/');
  const std::u16string_view devicePart =
      slash == std::u16string_view::npos ? std::u16string_view() : text.substr(0, slash);
  const std::u16string_view channelPart = slash == std::u16string_view::npos ? text : text.substr(slash + 1);
  nZundes100::tCaseInsensitiveBasicString deviceCopy;
  nZundes100::tCaseInsensitiveBasicString channelCopy;
  if (!deviceCopy.assign(devicePart) || !channelCopy.assign(channelPart)) {
    nArbo200::nDetail::raise(status, -50352, "halmu", "nameParsing", 30);
    return;
  }
  device = std::move(deviceCopy);
  channel = std::move(channelCopy);
}

}  // namespace nKalta100
