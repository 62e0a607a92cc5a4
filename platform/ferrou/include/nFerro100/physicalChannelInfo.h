#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nFerro100/platformAllocator.h"
#include "nTrell100/guid.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

// What a device's physical-channel supplier hands the hardware
// configuration: one information object per channel, in a list the
// configuration owns. Setters and appends never throw; they return false
// when memory runs out and leave the value as it was.
namespace nFerro100 {

class tMHWConfiguration;

using tWideText = std::basic_string<char16_t, std::char_traits<char16_t>, tPlatformAllocator<char16_t>>;
using tNarrowText = std::basic_string<char, std::char_traits<char>, tPlatformAllocator<char>>;
using tU32List = std::vector<std::uint32_t, tPlatformAllocator<std::uint32_t>>;
using tWideTextList = std::vector<tWideText, tPlatformAllocator<tWideText>>;

// Appends that report a failed allocation instead of throwing.
bool appendValue(tU32List& list, std::uint32_t value) noexcept;
bool appendText(tWideTextList& list, std::u16string_view text) noexcept;

class tPhysicalChannelInfo {
 public:
  bool setName(std::u16string_view name) noexcept;
  bool setSupportedTerminalConfigurationTypes(const tU32List& types) noexcept;
  bool setExpert(std::string_view expertClass) noexcept;
  bool setUsageTypes(const tU32List& types) noexcept;
  bool setExpansionList(const tWideTextList& names) noexcept;
  bool setAliases(const tWideTextList& aliases) noexcept;

  const tWideText& getName() const noexcept { return _name; }
  const tU32List& getSupportedTerminalConfigurationTypes() const noexcept { return _terminalConfigurations; }
  const tNarrowText& getExpert() const noexcept { return _expert; }
  const tU32List& getUsageTypes() const noexcept { return _usageTypes; }
  const tWideTextList& getExpansionList() const noexcept { return _expansionList; }
  const tWideTextList& getAliases() const noexcept { return _aliases; }

  nTrell100::tGUID device;
  std::uint32_t usageWord = 0;  // the word the device's table gives after the usage types
  std::uint32_t visibility = 0;
  std::uint32_t reserved[8] = {};
  // Digital channels only.
  std::uint32_t isLine = 0;
  std::uint32_t portWord = 0;
  std::uint32_t position[2] = {};

 private:
  tWideText _name;
  tU32List _terminalConfigurations;
  tNarrowText _expert;
  tU32List _usageTypes;
  tWideTextList _expansionList;
  tWideTextList _aliases;
};

class tPhysicalChannelInfoList {
 public:
  // A copy of info at the end.
  bool append(const tPhysicalChannelInfo& info) noexcept;
  std::size_t size() const noexcept { return _items.size(); }
  tPhysicalChannelInfo& operator[](std::size_t i) noexcept { return _items[i]; }
  const tPhysicalChannelInfo& operator[](std::size_t i) const noexcept { return _items[i]; }
  tPhysicalChannelInfo& back() noexcept { return _items.back(); }
  void clear() noexcept { _items.clear(); }

 private:
  std::vector<tPhysicalChannelInfo, tPlatformAllocator<tPhysicalChannelInfo>> _items;
};

// Made by class name for a device of a module; lists the device's channels.
class iPhysicalChannelSupplier : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iPhysicalChannelSupplier, nTrell100::tObject);
  virtual void supplyPhysicalChannels(const nTrell100::tGUID& device, tPhysicalChannelInfoList& list,
                                      tMHWConfiguration& configuration, nWenda100::tStatus2& status) = 0;
};

}  // namespace nFerro100
