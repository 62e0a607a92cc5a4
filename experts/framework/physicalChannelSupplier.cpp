/*
 * Lists a device's physical channels by walking the entry tables of its device record and
 * appending one information object per entry. supplyPhysicalChannels finds the record through the
 * product number, then runs one step per kind of channel; the steps share the record through
 * _deviceDescription. addEntry fills the fields common to all kinds, and the digital step adds
 * port, line and alias data. addAliases is the hook through which the Plex supplier names lines,
 * with a counter it restarts for each listing. Errors travel in the status, and the entry loops
 * stop at a fatal one.
 */
#include "experts/framework/physicalChannelSupplier.h"

#include "nFerro100/hwConfiguration.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"
#include "runtime/core/textFormatting.h"

HOLVARU_DEFINE_BROKER_CLASS(nHoldex100::tPhysicalChannelSupplier, "nHoldex100::tPhysicalChannelSupplier");
HOLVARU_DEFINE_BROKER_CLASS(nHoldex100::tPlexPhysicalChannelSupplier, "nHoldex100::tPlexPhysicalChannelSupplier");

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;

constexpr char kSource[] = "tPhysicalChannelSupplier";
constexpr std::uint32_t kLineOutOfMemory = 120;
constexpr std::uint32_t kLineUnhandledCode = 180;
constexpr std::uint32_t kLineInvalidVisibility = 255;

// Shared by the allocation failures of both suppliers, so the reported position does not tell
// which step failed.
void outOfMemory(nWenda100::tStatus2& status) {
  raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineOutOfMemory);
}

// Maps a code list up to its end code; a code past the table is added as 0.
bool mapCodes(const std::uint32_t* codes, std::uint32_t end, std::uint32_t skipped, const std::uint32_t* values,
              std::uint32_t valueCount, nFerro100::tU32List& mapped, nWenda100::tStatus2& status) {
  // A null list counts as empty. The end test comes before the skip test, so a caller with nothing
  // to skip can pass the end code for both.
  for (const std::uint32_t* code = codes; code != nullptr && *code != end; ++code) {
    if (*code == skipped) continue;
    std::uint32_t value = 0;
    // With the four terminal configuration types, code 3 reads values[3], while code 4 raises
    // kUnhandledEnumValue and adds 0. The walk goes on after that: false means a failed append and
    // nothing else.
    if (*code < valueCount)
      value = values[*code];
    else
      raiseStatus(status, nHolvar100::kUnhandledEnumValue, kSource, kLineUnhandledCode);
    if (!nFerro100::appendValue(mapped, value)) return false;
  }
  return true;
}

}  // namespace

void tPhysicalChannelSupplier::supplyPhysicalChannels(const nTrell100::tGUID& device,
                                                      nFerro100::tPhysicalChannelInfoList& list,
                                                      nFerro100::tMHWConfiguration& configuration,
                                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint32_t productNumber = configuration.getDeviceConfiguration().getProductNumber(device, status);
  // Cleared when the product number could not be read, so the record of a device listed earlier is
  // not taken for this one's.
  _deviceDescription = status.isFatal() ? nullptr : nHolvar100::findDeviceDescription(productNumber, status);
  if (status.isFatal()) return;
  // The order of these calls is the order of the kinds in the list. In this class each step tests
  // the status itself, so a fatal error in one turns the later ones into no-ops.
  supplyAIChannels(device, list, status);
  supplyAOChannels(device, list, status);
  supplyDigitalChannels(device, list, status);
  supplyCounterChannels(device, list, status);
  supplyExtraChannels(device, list, status);
  supplyLastExtraChannels(device, list, status);
}

void tPhysicalChannelSupplier::supplyAIChannels(const nTrell100::tGUID& device,
                                                nFerro100::tPhysicalChannelInfoList& list,
                                                nWenda100::tStatus2& status) {
  // A missing record or channel description supplies nothing and raises nothing. Every step
  // repeats the test because each can be called by itself, even before a record was found.
  if (status.isFatal() || _deviceDescription == nullptr || _deviceDescription->channels == nullptr) return;
  const nHolvar100::tChannelDescription& channels = *_deviceDescription->channels;
  addEntries(channels.aiChannels, device, list, status);
  addEntries(channels.secondAIChannels, device, list, status);
  addEntries(channels.internalAIChannels, device, list, status);
}

void tPhysicalChannelSupplier::supplyAOChannels(const nTrell100::tGUID& device,
                                                nFerro100::tPhysicalChannelInfoList& list,
                                                nWenda100::tStatus2& status) {
  if (status.isFatal() || _deviceDescription == nullptr || _deviceDescription->channels == nullptr) return;
  addEntries(_deviceDescription->channels->aoChannels, device, list, status);
}

void tPhysicalChannelSupplier::supplyDigitalChannels(const nTrell100::tGUID& device,
                                                     nFerro100::tPhysicalChannelInfoList& list,
                                                     nWenda100::tStatus2& status) {
  if (status.isFatal() || _deviceDescription == nullptr || _deviceDescription->channels == nullptr) return;
  nHolvar100::tEntryList entries = _deviceDescription->channels->digitalChannels;
  // Loops by itself instead of through addEntries, which drops the pointer that addDigitalFields
  // needs. The pointer is used before the next entry is appended.
  for (; entries != nullptr && *entries != nullptr && status.isNotFatal(); ++entries) {
    nFerro100::tPhysicalChannelInfo* info = addEntry(**entries, device, list, status);
    // A non-null pointer does not mean success: addEntry also returns the object when filling it
    // failed.
    if (info != nullptr && status.isNotFatal()) addDigitalFields(**entries, *info, status);
  }
}

void tPhysicalChannelSupplier::supplyCounterChannels(const nTrell100::tGUID& device,
                                                     nFerro100::tPhysicalChannelInfoList& list,
                                                     nWenda100::tStatus2& status) {
  if (status.isFatal() || _deviceDescription == nullptr || _deviceDescription->channels == nullptr) return;
  addEntries(_deviceDescription->channels->counterChannels, device, list, status);
}

void tPhysicalChannelSupplier::supplyExtraChannels(const nTrell100::tGUID& device,
                                                   nFerro100::tPhysicalChannelInfoList& list,
                                                   nWenda100::tStatus2& status) {
  if (status.isFatal() || _deviceDescription == nullptr || _deviceDescription->channels == nullptr) return;
  addEntries(_deviceDescription->channels->extraChannels, device, list, status);
}

void tPhysicalChannelSupplier::supplyLastExtraChannels(const nTrell100::tGUID& device,
                                                       nFerro100::tPhysicalChannelInfoList& list,
                                                       nWenda100::tStatus2& status) {
  if (status.isFatal() || _deviceDescription == nullptr || _deviceDescription->channels == nullptr) return;
  addEntries(_deviceDescription->channels->lastExtraChannels, device, list, status);
}

void tPhysicalChannelSupplier::addAliases(const nHolvar100::tPhysicalChannelEntry&, nFerro100::tWideTextList&,
                                          nWenda100::tStatus2&) {}

void tPhysicalChannelSupplier::addEntries(nHolvar100::tEntryList entries, const nTrell100::tGUID& device,
                                          nFerro100::tPhysicalChannelInfoList& list, nWenda100::tStatus2& status) {
  // A table ends at its first null pointer, and a null table counts as empty.
  for (; entries != nullptr && *entries != nullptr && status.isNotFatal(); ++entries)
    addEntry(**entries, device, list, status);
}

nFerro100::tPhysicalChannelInfo* tPhysicalChannelSupplier::addEntry(const nHolvar100::tPhysicalChannelEntry& entry,
                                                                    const nTrell100::tGUID& device,
                                                                    nFerro100::tPhysicalChannelInfoList& list,
                                                                    nWenda100::tStatus2& status) {
  // The object is appended first and filled in place, so a later failure leaves it in the list
  // partly filled, with the error in the status.
  if (!list.append(nFerro100::tPhysicalChannelInfo())) {
    outOfMemory(status);
    return nullptr;
  }
  nFerro100::tPhysicalChannelInfo& info = list.back();
  nFerro100::tU32List configurations;
  nFerro100::tU32List usages;
  // The chain stops at the first step that fails, and a false result is reported as out of memory.
  // An unhandled code does not end up there, because mapCodes raises it and still returns true. A
  // null name or expert class is stored as empty text.
  bool stored = info.setName(entry.name != nullptr ? entry.name : u"") &&
                mapCodes(entry.terminalConfigurations, nHolvar100::kTerminalConfigurationEnd,
                         nHolvar100::kTerminalConfigurationSkipped, nHolvar100::kTerminalConfigurationTypes, 4,
                         configurations, status) &&
                info.setSupportedTerminalConfigurationTypes(configurations) &&
                info.setExpert(entry.expertClass != nullptr ? entry.expertClass : "");
  if (stored) {
    info.device = device;
    // The end code stands in for the skipped code as well, so no usage code is left out. The table
    // holds 42 values, which makes 41 the highest code it can map.
    stored = mapCodes(entry.usageCodes, nHolvar100::kUsageCodeEnd, nHolvar100::kUsageCodeEnd, nHolvar100::kUsageTypes,
                      42, usages, status) &&
             info.setUsageTypes(usages);
  }
  if (!stored) {
    outOfMemory(status);
    return &info;
  }
  info.usageWord = entry.channelInfoWord;
  // Accepts 0, 1 and 2. A value of 3 raises kInvalidArgument and is not copied into the object.
  if (entry.visibility > 2) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineInvalidVisibility);
    return &info;
  }
  info.visibility = entry.visibility;
  for (auto& word : info.reserved) word = 0;
  return &info;
}

void tPhysicalChannelSupplier::addDigitalFields(const nHolvar100::tPhysicalChannelEntry& entry,
                                                nFerro100::tPhysicalChannelInfo& info, nWenda100::tStatus2& status) {
  // A zero portWord marks the entry as a single line, any other value as a port.
  info.isLine = entry.portWord == 0 ? 1u : 0u;
  info.portWord = entry.portWord;
  info.position[0] = entry.subdeviceNumber();
  info.position[1] = entry.lineNumber();
  nFerro100::tWideTextList expansion;
  // Collects the names of the sub-entries in table order; an entry without any gets an empty
  // expansion list.
  for (auto sub = entry.subEntries; sub != nullptr && *sub != nullptr; ++sub) {
    if (!nFerro100::appendText(expansion, (*sub)->name != nullptr ? (*sub)->name : u"")) return outOfMemory(status);
  }
  if (!info.setExpansionList(expansion)) return outOfMemory(status);
  nFerro100::tWideTextList aliases;
  // Virtual, and in the Plex supplier each call for a line uses up a number, so it must run just
  // once per entry.
  addAliases(entry, aliases, status);
  if (!info.setAliases(aliases)) outOfMemory(status);
}

void tPlexPhysicalChannelSupplier::supplyPhysicalChannels(const nTrell100::tGUID& device,
                                                          nFerro100::tPhysicalChannelInfoList& list,
                                                          nFerro100::tMHWConfiguration& configuration,
                                                          nWenda100::tStatus2& status) {
  // Restarted before the base call, because that call reaches addAliases through the digital step.
  // Without it, a device listed after one with 8 lines would begin at line8 instead of line0.
  _lineCounter = 0;
  tPhysicalChannelSupplier::supplyPhysicalChannels(device, list, configuration, status);
}

void tPlexPhysicalChannelSupplier::addAliases(const nHolvar100::tPhysicalChannelEntry& entry,
                                              nFerro100::tWideTextList& aliases, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // Ports take no number: the entries line, line, port, line give line0, line1, no generated name,
  // and line2.
  if (entry.portWord == 0) {
    // Roomy enough for any int: the longest result, "line" with a sign and ten digits, takes 15
    // units and a terminator.
    char16_t alias[64];
    nHolvar100::nQVGarrow_1_0::formatWide(alias, 64, u"line%d", static_cast<int>(_lineCounter));
    ++_lineCounter;
    if (!nFerro100::appendText(aliases, alias)) return outOfMemory(status);
  }
  // Added after the generated name, so a line with an aliasName carries both, while a port carries
  // this one alone.
  if (entry.aliasName != nullptr) {
    // Widened unit by unit, without a code page.
    nHolvar100::tSafeVector<char16_t> wide;
    // The cast through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (const char* c = entry.aliasName; *c != 0; ++c)
      wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    if (wide.allocationFailed() || !nFerro100::appendText(aliases, std::u16string_view(wide.data(), wide.size())))
      return outOfMemory(status);
  }
}

}  // namespace nHoldex100
