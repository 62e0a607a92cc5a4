// Hardware configuration stand-in: channel information and its list.
#include "nFerro100/physicalChannelInfo.h"

#include <new>

#include "nFerro100/physicalChannelMapper.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nFerro100::iPhysicalChannelSupplier, "nFerro100::iPhysicalChannelSupplier");
TRELL_DEFINE_INTERFACE(nFerro100::iParentPhysicalChannelMapper, "nFerro100::iParentPhysicalChannelMapper");

namespace nFerro100 {
namespace {

template <class tAssign>
bool guarded(tAssign&& assign) noexcept {
  try {
    assign();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Copy first, swap after, so a failed copy leaves the old value.
template <class T, class U>
bool replace(T& target, const U& value) noexcept {
  return guarded([&] {
    T copy(value.begin(), value.end());
    target.swap(copy);
  });
}

}  // namespace

bool appendValue(tU32List& list, std::uint32_t value) noexcept {
  return guarded([&] { list.push_back(value); });
}
bool appendText(tWideTextList& list, std::u16string_view text) noexcept {
  return guarded([&] { list.emplace_back(text.begin(), text.end()); });
}

bool tPhysicalChannelInfo::setName(std::u16string_view name) noexcept { return replace(_name, name); }
bool tPhysicalChannelInfo::setSupportedTerminalConfigurationTypes(const tU32List& types) noexcept {
  return replace(_terminalConfigurations, types);
}
bool tPhysicalChannelInfo::setExpert(std::string_view expertClass) noexcept { return replace(_expert, expertClass); }
bool tPhysicalChannelInfo::setUsageTypes(const tU32List& types) noexcept { return replace(_usageTypes, types); }
bool tPhysicalChannelInfo::setExpansionList(const tWideTextList& names) noexcept {
  return replace(_expansionList, names);
}
bool tPhysicalChannelInfo::setAliases(const tWideTextList& aliases) noexcept { return replace(_aliases, aliases); }

bool tPhysicalChannelInfoList::append(const tPhysicalChannelInfo& info) noexcept {
  return guarded([&] { _items.push_back(info); });
}

}  // namespace nFerro100