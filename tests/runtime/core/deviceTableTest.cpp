/*
 * Compares the whole device table with facts written down independently here: which descriptions a
 * record has, its flags and names, its memory and clocks, its channels and terminals, and its
 * output settings. Expectations are keyed by position in kDeviceDescriptions, mostly as ranges and
 * sets of exceptions, so adding, removing or moving a record means updating them throughout. Many
 * checks compare pointers on purpose, because some lists and descriptions are shared between
 * records and are recognized by address. Others compare text, where equal content is enough.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/intervalConstraints.h"

// Integrity of the generated table against the facts of the record list.
namespace {

using namespace nHolvar100;

const tDeviceDescription& record(std::size_t i) { return *kDeviceDescriptions[i]; }

// Both ends are included, so inRange(27, 10, 27) is true.
bool inRange(std::size_t i, std::size_t lo, std::size_t hi) { return i >= lo && i <= hi; }

// Descriptions present per record: T timing, AI, AO, DIG, EE, CAL, CH, CTR,
// VAL, CLK, TEDS, FAC.
const char* const kPresent[kDeviceDescriptionCount] = {"AI CH FAC",
                                                       "DIG EE CH",
                                                       "T AI AO DIG EE CAL CH CTR VAL CLK",
                                                       "T AI AO DIG EE CAL CH CTR VAL CLK",
                                                       "AI AO DIG EE CAL CH CTR VAL CLK",
                                                       "AI AO DIG EE CAL CH CTR VAL CLK",
                                                       "AI AO DIG EE CAL CH CTR VAL CLK",
                                                       "AI AO DIG EE CAL CH CTR VAL CLK",
                                                       "AI AO DIG EE CAL CH CTR VAL CLK",
                                                       "DIG EE CH CTR VAL",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK TEDS",
                                                       "AI EE CAL CH VAL CLK TEDS",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK TEDS",
                                                       "AI EE CAL CH VAL CLK TEDS",
                                                       "AI EE CAL CH VAL CLK TEDS",
                                                       "AI EE CAL CH VAL CLK TEDS",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AI EE CAL CH VAL CLK",
                                                       "AO EE CAL CH VAL CLK",
                                                       "AO EE CAL CH VAL CLK",
                                                       "AO EE CAL CH VAL CLK",
                                                       "AO EE CAL CH VAL CLK",
                                                       "AO EE CAL CH VAL CLK",
                                                       "DIG EE CH VAL",
                                                       "DIG EE CH VAL",
                                                       "DIG EE CH VAL",
                                                       "DIG EE CH VAL",
                                                       "DIG EE CH VAL",
                                                       "DIG EE CH VAL"};

// Builds the text that is compared with kPresent. Record 9 has digital, EEPROM, channel, counter
// and device value descriptions, which gives "DIG EE CH CTR VAL".
std::string presentOf(const tDeviceDescription& r) {
  std::string s;
  auto add = [&](bool present, const char* name) {
    if (!present) return;
    // The space goes in front of every name but the first, so the text has no trailing blank that
    // would break the comparison.
    if (!s.empty()) s += ' ';
    s += name;
  };
  // The order of these calls fixes the order of the names; kPresent must list them the same way.
  add(r.timing != nullptr, "T");
  add(r.ai != nullptr, "AI");
  add(r.ao != nullptr, "AO");
  add(r.digital != nullptr, "DIG");
  add(r.eeprom != nullptr, "EE");
  add(r.calibration != nullptr, "CAL");
  add(r.channels != nullptr, "CH");
  add(r.counter != nullptr, "CTR");
  add(r.deviceValues != nullptr, "VAL");
  add(r.timebase != nullptr, "CLK");
  add(r.teds != nullptr, "TEDS");
  add(r.clientFactory != nullptr, "FAC");
  return s;
}

TEST(DeviceTable, DescriptionsPresentPerRecord) {
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    EXPECT_EQ(presentOf(record(i)), kPresent[i]) << "record " << i;
    EXPECT_EQ(record(i).portRate, nullptr);
    EXPECT_EQ(record(i).firmware, nullptr);
    // Other tests read through family without checking it, so it has to be present in all records.
    EXPECT_NE(record(i).family, nullptr);
  }
}

TEST(DeviceTable, TagsFlagsAndWords) {
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    const tDeviceDescription& r = record(i);
    SCOPED_TRACE(r.productName);
    EXPECT_TRUE(tagEquals(r.busTag, kBusTagUDAQ));
    EXPECT_TRUE(tagEquals(r.driverTag, kDriverTagEM));
    EXPECT_TRUE(tagEquals(r.secondDriverTag, kDriverTagEM));
    // Three groups by position: record 0, records 1 to 9, and the rest.
    const char* family = i == 0 ? kFamilyTagBRND : (i <= 9 ? kFamilyTagLXXX : kFamilyTagQBAY);
    EXPECT_TRUE(tagEquals(r.familyTag, family));
    EXPECT_EQ(r.family->familyCode, i == 0 ? kFamilyThermocoupleDevice : kFamilyUSBDevice);
    EXPECT_EQ(r.family->secondWord, 2u);
    EXPECT_EQ(r.family->thirdWord, i == 0 ? 0u : 1u);
    EXPECT_EQ(r.family->attribute9020Value, 0u);
    EXPECT_EQ(r.word2, (i == 2 || i == 3) ? 4u : 11u);
    EXPECT_EQ(r.flag3, 0u);
    // Records 28 to 32, the ones with analog output but no input, are the gap between the two
    // ranges.
    EXPECT_EQ(r.flag4, (inRange(i, 10, 27) || inRange(i, 33, 38)) ? 1u : 0u);
    EXPECT_EQ(r.word5, 1u);
    EXPECT_EQ(r.flag6, i == 0 ? 0u : 1u);
    // These sets name the exceptions: a record found in one is expected to have 0 in that flag,
    // all others 1.
    const std::set<std::size_t> flag7Zero{1, 5, 7, 8, 17, 24}, flag8Zero{0, 5, 7, 8};
    EXPECT_EQ(r.flag7, flag7Zero.count(i) ? 0u : 1u);
    EXPECT_EQ(r.flag8, flag8Zero.count(i) ? 0u : 1u);
    // Covers the records from 10 on that have analog input or output. The purely digital ones from
    // 33 on have 0.
    EXPECT_EQ(r.flag9, inRange(i, 10, 32) ? 1u : 0u);
  }
  // Tags are exactly four bytes: a text that merely starts alike differs.
  EXPECT_FALSE(tagEquals(record(0).busTag, "udax"));
}

TEST(DeviceTable, VersionWordsAndDisplayNames) {
  // Records whose display name differs from their product name. The list works both ways: a record
  // missing from it must have equal names.
  const std::set<std::size_t> differing{12, 14, 15, 17, 19, 34, 36};
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    const tDeviceDescription& r = record(i);
    std::uint32_t version = 0;
    if (i == 0) version = 37765194;
    if (i == 24) version = 35668033;
    if (i == 31) version = 39878670;
    if (i == 38) version = 46153728;
    EXPECT_EQ(r.versionWord, version) << i;
    // Both sides are truth values, so a difference that is not listed fails just like a listed one
    // that is absent.
    EXPECT_EQ(std::strcmp(r.productName, r.displayName) != 0, differing.count(i) == 1) << i;
  }
  EXPECT_STREQ(record(14).displayName, "USB-K407A");
  EXPECT_STREQ(record(15).productName, "USB-K407 (BNC)");
  EXPECT_STREQ(record(15).displayName, "USB-K407A (BNC)");
  EXPECT_STREQ(record(17).displayName, "USB-K408 with LEMO");
  EXPECT_STREQ(record(11).productName, "USB-K402 (DSUB)");
  EXPECT_STREQ(record(11).displayName, "USB-K402 (DSUB)");
  nWenda100::tStatus2 status;
  // record() returns a reference into the table, so its address is the very pointer the lookup has
  // to return.
  EXPECT_EQ(findDeviceDescription(0x71DA, status), &record(14));
}

TEST(DeviceTable, EEPROMAndTEDSAndTimebases) {
  // Starts at 1 because record 0 has no EEPROM description to read.
  for (std::size_t i = 1; i < kDeviceDescriptionCount; ++i) {
    const tEEPROMDescription& e = *record(i).eeprom;
    const std::uint32_t kind = i <= 9 ? 4u : 3u;
    const std::uint32_t size = i <= 9 ? 512u : (i == 16 ? 2048u : 1024u);
    EXPECT_EQ(e.layoutKind, kind) << i;
    EXPECT_EQ(e.sizeInBytes, size) << i;
    EXPECT_STREQ(e.supervisorClass, "nHolvar100::tEmbeddedEEPROMSupervisor");
    EXPECT_STREQ(e.runtimeManagerClass, "nHolvar100::tPlexEEPROMRuntimeManager");
  }
  // Records with the same layout and size point to one shared description. Record 16 has 2048
  // bytes instead of 1024 and therefore needs its own.
  EXPECT_EQ(record(1).eeprom, record(9).eeprom);
  EXPECT_EQ(record(10).eeprom, record(38).eeprom);
  EXPECT_NE(record(16).eeprom, record(17).eeprom);

  const std::set<std::size_t> teds{16, 17, 22, 23, 24, 25};
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    EXPECT_EQ(record(i).teds != nullptr, teds.count(i) == 1) << i;
  }
  EXPECT_STREQ(record(16).teds->supervisorClass, "nHolvar100::tTEDSSupervisor");

  struct tRate {
    // First and last record of a range, both included.
    std::size_t first, last;
    double master, second;
  };
  // The ranges leave out records 0, 1, 9 and 33 to 38, which have no timebase description and must
  // not be dereferenced.
  const tRate rates[] = {{2, 8, 24e6, 24e6},          {10, 19, 12e6, 12e6},          {28, 32, 12e6, 12e6},
                         {20, 21, 12.8e6, 13.1072e6}, {26, 27, 12.8e6, 13.1072e6},   {22, 22, 12.8e6, 12.8e6},
                         {25, 25, 12.8e6, 12.8e6},    {23, 24, 13.1072e6, 13.1072e6}};
  for (const tRate& rate : rates) {
    for (std::size_t i = rate.first; i <= rate.last; ++i) {
      const tTimebaseDescription& t = *record(i).timebase;
      EXPECT_EQ(t.masterFrequency, rate.master) << i;
      EXPECT_EQ(t.secondFrequency, rate.second) << i;
      // The flag tells whether the second frequency is a different one: 1 for 12.8 MHz with
      // 13.1072 MHz, 0 for 12 MHz twice.
      EXPECT_EQ(t.secondRateFlag, rate.master != rate.second ? 1u : 0u) << i;
      EXPECT_STREQ(*t.subExpertClass, "nHoldex100::tMasterTimebaseSubExpert");
      EXPECT_EQ(std::u16string_view(t.terminalNames[0]), u"MasterTimebase");
      EXPECT_EQ(t.terminalNames[1], nullptr);
      EXPECT_EQ(t.timebaseCount, 1u);
      EXPECT_EQ(t.has20MHzTimebase, 1u);
      // The pointer moves on with every divisor checked, so it ends on the entry behind the last
      // expected one.
      const std::uint32_t* d = t.divisors;
      if (i == 2 || i == 3) {
        // The increment inside the macro is fine because gtest evaluates its arguments once.
        for (std::uint32_t want : {1u, 4u, 12u, 16u, 48u}) EXPECT_EQ(*d++, want);
      } else {
        EXPECT_EQ(*d++, 1u);
      }
      // The list must end with 0 right here: 1, 4, 12, 16, 48, 0 for records 2 and 3, and 1, 0 for
      // the others. An extra divisor would fail this check.
      EXPECT_EQ(*d, 0u);
    }
  }
}

TEST(DeviceTable, ClassNamesOfAIRecords) {
  // Record 0 has no class set, so classSet must be tested for null before it is indexed.
  EXPECT_EQ(record(0).ai->classSet, nullptr);
  EXPECT_STREQ(record(0).ai->kindName, "AIMultiMeasTest");
  EXPECT_STREQ(record(23).ai->kindName, "DSAAITest");
  EXPECT_STREQ(record(12).ai->kindName, "TyseriesAITest");
  // The kAIClass constants are positions in the class set, so their order and that of the names in
  // the table must change together.
  EXPECT_STREQ(record(2).ai->classSet[kAIClassTimingExpert], "nHoldex100::tC8051AIConversionLevelTimingExpert");
  EXPECT_STREQ(record(2).ai->classSet[kAIClassTimingControllerSupervisor],
               "nHolvar100::tC8051PCAAITimingControllerSupervisor");
  EXPECT_STREQ(record(16).ai->classSet[kAIClassTimingExpert], "nHoldex100::tAISampleLevelTimingExpert");
  EXPECT_STREQ(record(16).ai->classSet[kAIClassScanningFrontEndSupervisor],
               "nHolvar100::tAIScanningFrontEndSupervisor");
  EXPECT_STREQ(record(18).ai->classSet[kAIClassScanningFrontEndSupervisor],
               "nHolvar100::tBaseAIScanningFrontEndSupervisor");
  EXPECT_STREQ(record(10).ai->classSet[kAIClassRouteExpert], "nHoldex100::tEmbeddedSampleOutputRouteExpert");
  EXPECT_STREQ(record(12).calibration->aiRetrieverClass, "nHoldex100::tDummyAICalibrationDataRetriever");
  EXPECT_STREQ(record(4).calibration->aoRetrieverClass, "nHoldex100::tUSB_Lxxx_AOCalibrationDataRetriever");
  EXPECT_STREQ(record(0).clientFactory->factoryClass, "nHolvar100::tBrindleDeviceClientFactory");
  EXPECT_STREQ(record(2).helpKey, "Device_Pinouts::LumenkitPinout.html");
  // Compares the text of the two keys, so the records need not share one string.
  EXPECT_STREQ(record(1).helpKey, record(4).helpKey);
  EXPECT_STREQ(record(23).helpKey, record(24).helpKey);
  EXPECT_STREQ(record(5).helpKey, "None.html");
  EXPECT_STREQ(record(17).helpKey, "");
}

// Every list of a channel description, in the order the suppliers walk them.
std::set<const tPhysicalChannelEntry*> collect(const tChannelDescription& c, std::uint32_t kind) {
  // A set, so an entry reachable through several lists or visited twice counts once.
  std::set<const tPhysicalChannelEntry*> out;
  for (tEntryList list : {c.aiChannels, c.secondAIChannels, c.internalAIChannels, c.aoChannels, c.digitalChannels,
                          c.counterChannels, c.extraChannels, c.lastExtraChannels}) {
    // A list may be absent or may end at once with a null entry; both add nothing.
    for (tEntryList e = list; e != nullptr && *e != nullptr; ++e) {
      // The filter looks at the entry and not at the list it came from, so an entry filed under
      // another list is still found.
      if ((*e)->kind == kind) out.insert(*e);
    }
  }
  return out;
}

TEST(DeviceTable, ChannelDescriptionsAndEntryCounts) {
  // These sets gather addresses over the whole table, so descriptions and entries shared by
  // several records are counted once.
  std::set<const tChannelDescription*> descriptions;
  std::set<const tPhysicalChannelEntry*> ai, ao, digital, counter;
  for (const tDeviceDescription* r : kDeviceDescriptions) {
    descriptions.insert(r->channels);
    // Pairs each channel kind with the set that receives its entries. The pointers let the loop
    // body fill the outer sets.
    for (auto [kind, set] : {std::pair{kChannelKindAI, &ai}, std::pair{kChannelKindAO, &ao},
                             std::pair{kChannelKindDigital, &digital}, std::pair{kChannelKindCounter, &counter}}) {
      for (const tPhysicalChannelEntry* e : collect(*r->channels, kind)) set->insert(e);
    }
  }
  // There are 39 records but 31 different descriptions, so some records share theirs. Giving a
  // record its own copy changes this number even if the content is equal.
  EXPECT_EQ(descriptions.size(), 31u);
  EXPECT_EQ(ai.size(), 67u);
  EXPECT_EQ(ao.size(), 20u);
  EXPECT_EQ(digital.size(), 67u);
  EXPECT_EQ(counter.size(), 3u);
}

TEST(DeviceTable, AIEntriesUseTheSharedLists) {
  // The sets hold addresses of lists, so an entry with an equal but separate list fails. Code that
  // recognizes a list by identity depends on this.
  const std::set<const std::uint32_t*> configurations{kTerminalConfigurationList0, kTerminalConfigurationList02,
                                                      kTerminalConfigurationList1, kTerminalConfigurationList2};
  const std::set<const std::uint32_t*> usages{kAIUsageListMA, kAIUsageListMB, kAIUsageListMC, kAIUsageListMD,
                                              kAIUsageListME, kAIUsageListMF, kAIUsageListMG, kAIUsageListMH};
  for (const tDeviceDescription* r : kDeviceDescriptions) {
    for (const tPhysicalChannelEntry* e : collect(*r->channels, kChannelKindAI)) {
      EXPECT_EQ(configurations.count(e->terminalConfigurations), 1u) << r->productName;
      EXPECT_EQ(usages.count(e->usageCodes), 1u) << r->productName;
    }
  }
  EXPECT_EQ(kAIUsageListMH[0], 8u);
  EXPECT_EQ(kAIUsageListMH[1], 4u);
  // The list is closed by kUsageCodeEnd rather than by a zero or a null pointer.
  EXPECT_EQ(kAIUsageListMH[2], kUsageCodeEnd);
}

TEST(DeviceTable, EntryNamesAreUniqueWithinADescription) {
  for (const tDeviceDescription* r : kDeviceDescriptions) {
    // Names are compared without case, so "ai0" and "AI0" would count as the same name.
    std::set<nZundes100::tCaseInsensitiveBasicString> names;
    std::size_t count = 0;
    const tChannelDescription& c = *r->channels;
    // Leaves out extraChannels and lastExtraChannels, which collect() does walk, so the uniqueness
    // rule is checked for these six lists alone.
    for (tEntryList list :
         {c.aiChannels, c.secondAIChannels, c.internalAIChannels, c.aoChannels, c.digitalChannels, c.counterChannels}) {
      for (tEntryList e = list; e != nullptr && *e != nullptr; ++e) {
        names.insert(nZundes100::tCaseInsensitiveBasicString((*e)->name));
        // Counts all entries while the set keeps different names, so a repeated name makes the two
        // numbers differ.
        ++count;
        EXPECT_LE((*e)->visibility, 2u);
      }
    }
    EXPECT_EQ(names.size(), count) << r->productName;
  }
}

TEST(DeviceTable, TerminalMapsAreSortedAndFound) {
  for (const tDeviceDescription* r : kDeviceDescriptions) {
    const tTerminalMap* map = r->channels->terminalMap;
    // A description may have no terminal map at all.
    if (map == nullptr) continue;
    // A map that exists must hold at least one entry. The checks below read the first and the last
    // one, so the test stops here otherwise.
    ASSERT_LT(map->begin, map->end);
    // Strictly rising keys mean sorted and free of duplicates. Without that, the next loop could
    // not expect a key to lead back to its own entry.
    for (const tTerminalMapEntry* e = map->begin; e + 1 < map->end; ++e) EXPECT_LT(e->key, (e + 1)->key);
    for (const tTerminalMapEntry* e = map->begin; e < map->end; ++e) {
      EXPECT_EQ(findTerminalMapEntry(*map, e->key), e);
      EXPECT_EQ(std::u16string_view(e->name), u"");
    }
    // One below the smallest key and one above the largest must both find nothing, which tests the
    // search at its two ends.
    EXPECT_EQ(findTerminalMapEntry(*map, map->begin->key - 1), nullptr);
    EXPECT_EQ(findTerminalMapEntry(*map, (map->end - 1)->key + 1), nullptr);
  }
  // Pairs of record and number of entries. A 0 stands for a record without a map, since existing
  // maps are never empty.
  const std::size_t sizes[][2] = {{2, 2}, {4, 8}, {10, 8}, {12, 8}, {13, 32}, {16, 16}, {17, 0}, {25, 16}, {23, 0}};
  for (auto [i, size] : sizes) {
    const tTerminalMap* map = record(i).channels->terminalMap;
    EXPECT_EQ(map == nullptr ? 0 : static_cast<std::size_t>(map->end - map->begin), size) << i;
  }
  // With begin equal to end the search has nothing it may read, so it must return null without
  // touching an entry.
  constexpr tTerminalMap empty{nullptr, nullptr};
  EXPECT_EQ(findTerminalMapEntry(empty, 0), nullptr);

  // The bridge modules number their terminals by key offset, the same on
  // every channel: {record, key, terminal number}, a missing key as 0.
  const std::uint32_t wired[][3] = {{16, 0, 4},   {16, 3, 4},   {16, 8, 5},   {16, 11, 5}, {16, 400, 3}, {16, 403, 3},
                                    {16, 408, 6}, {16, 411, 6}, {16, 404, 0}, {25, 1, 2},  {25, 9, 3},   {25, 401, 6},
                                    {25, 405, 7}, {25, 407, 7}, {25, 408, 0}, {25, 4, 0}};
  for (const auto& [i, key, number] : wired) {
    // The table is unsigned so that its three columns share one type; keys are signed and are cast
    // back here.
    const tTerminalMapEntry* e = findTerminalMapEntry(*record(i).channels->terminalMap, static_cast<std::int32_t>(key));
    // On record 16, keys 400 and 403 both lead to terminal 3, while key 404 is missing and counts
    // as 0.
    EXPECT_EQ(e == nullptr ? 0u : e->terminalNumber, number) << i << " key " << key;
  }
}

TEST(DeviceTable, AccessoryFieldsOfChannelDescriptions) {
  // These are exactly the records without analog input or output.
  const std::set<std::size_t> noDefault{1, 9, 33, 34, 35, 36, 37, 38};
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    const tChannelDescription& c = *record(i).channels;
    EXPECT_EQ(c.accessoryVariant, 0u);
    EXPECT_EQ(c.defaultConnection, noDefault.count(i) ? 0u : 1u) << i;
  }
  EXPECT_STREQ(record(13).channels->connectorType, "36PinWeidmuller");
  EXPECT_STREQ(record(23).channels->connectorType, "K412");
  EXPECT_STREQ(record(5).channels->connectorType, "");
  EXPECT_STREQ(record(31).channels->routeRegistrarClass, "nHolvar100::tUSB_AONoRoutableRegistrar");
  EXPECT_STREQ(record(4).channels->routeRegistrarClass, "nHolvar100::tL50xRoutableRegistrar");
}

TEST(DeviceTable, SharedListsAndEntryFields) {
  nWenda100::tStatus2 status;
  // Lists the sensor-channel initializers match by identity are shared.
  const tPhysicalChannelEntry* k408ai0 = findAIPhysicalChannelEntry(*record(16).channels, u"ai0", status);
  const tPhysicalChannelEntry* k408ai1 = findAIPhysicalChannelEntry(*record(17).channels, u"ai1", status);
  ASSERT_NE(k408ai0, nullptr);
  ASSERT_NE(k408ai1, nullptr);
  EXPECT_EQ(k408ai0->usageCodes, kAIUsageListMD);
  // Compares addresses across two records; equal content in separate arrays would not be enough.
  EXPECT_EQ(k408ai0->terminalConfigurations, k408ai1->terminalConfigurations);
  EXPECT_EQ(k408ai0->terminalConfigurations, kTerminalConfigurationList0);
  EXPECT_STREQ(k408ai0->sensorRangeInitializerClass, "nHoldex100::nQBayK408NormalSensor::tSensorChannelARI");
  // Stops the test before the pointer is followed, because an entry may lack an internal channel.
  ASSERT_NE(k408ai1->internalChannel, nullptr);
  EXPECT_EQ(k408ai1->internalChannel->kind, 0u);
  EXPECT_EQ(std::u16string_view(k408ai1->internalChannel->name), u"_cjtemp1");
  const tPhysicalChannelEntry* cj = findAIPhysicalChannelEntry(*record(16).channels, u"_cjtemp2", status);
  ASSERT_NE(cj, nullptr);
  // Input number and physical channel number agree on this entry, although its name ends in 2.
  EXPECT_EQ(cj->positiveInput(), 278u);
  EXPECT_EQ(cj->physicalChannelNumber, 278u);
  EXPECT_EQ(cj->internalChannel->kind, 2u);
  EXPECT_EQ(cj->visibility, 1u);

  const tPhysicalChannelEntry* l502ai4 = findAIPhysicalChannelEntry(*record(4).channels, u"ai4", status);
  const tPhysicalChannelEntry* l502ai0 = findAIPhysicalChannelEntry(*record(4).channels, u"ai0", status);
  // On this device ai0 and ai4 form a differential pair. The two partners use different
  // configuration lists, so the lists cannot be swapped between them.
  EXPECT_EQ(l502ai0->terminalConfigurations, kTerminalConfigurationList02);
  EXPECT_EQ(l502ai4->terminalConfigurations, kTerminalConfigurationList2);
  EXPECT_EQ(l502ai4->usageCodes, kAIUsageListMA);
  // The same channel name maps to selector 2, 3 or 5 depending on the record, so a selector cannot
  // be derived from the channel number.
  EXPECT_EQ(findAIPhysicalChannelEntry(*record(22).channels, u"ai3", status)->selector, 2u);
  EXPECT_EQ(findAIPhysicalChannelEntry(*record(23).channels, u"ai3", status)->selector, 3u);
  EXPECT_EQ(findAIPhysicalChannelEntry(*record(25).channels, u"ai3", status)->selector, 5u);
  EXPECT_STREQ(findAIPhysicalChannelEntry(*record(0).channels, u"ai0", status)->expertClass,
               "nHoldex100::tBrindleDeviceExpert");
  // One status went through all lookups so far; 0 means that none of them left an error or a
  // warning in it.
  EXPECT_EQ(status.getCode(), 0);

  // Digital lines run on across ports in one subdevice.
  const tChannelDescription& l531 = *record(9).channels;
  const tPhysicalChannelEntry* line = findPhysicalChannelEntry(l531.digitalChannels, u"port2/line7", status);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->subdeviceNumber(), 0u);
  EXPECT_EQ(line->lineNumber(), 23u);
  // Zero although the line belongs to port 2, so this word does not tell the port of a line entry.
  EXPECT_EQ(line->portWord, 0u);
  EXPECT_STREQ(line->expertClass, "nHoldex100::tUSBDAQDigitalDeviceExpert");
  const tPhysicalChannelEntry* port = findPhysicalChannelEntry(l531.digitalChannels, u"port1", status);
  EXPECT_EQ(port->portWord, 1u);
  EXPECT_EQ(port->lineNumber(), 0u);
  std::size_t lines = 0;
  // subEntries ends with a null pointer; the port's eight lines hang below it.
  for (tEntryList e = port->subEntries; *e != nullptr; ++e) ++lines;
  EXPECT_EQ(lines, 8u);
  EXPECT_STREQ(findPhysicalChannelEntry(record(4).channels->digitalChannels, u"port0/line0", status)->expertClass,
               "nLumo100::tDigDeviceExpert");
  // supervisorClass points to a pointer to the name, hence the extra dereference.
  EXPECT_STREQ(*record(35).digital->ports[0].supervisorClass, "nLumar110::tImmedDigSup");
  EXPECT_STREQ(*record(33).digital->ports[0].supervisorClass, "");
  EXPECT_EQ(record(9).counter->counters[0]->width, 32u);
}

}  // namespace

namespace {

TEST(DeviceTable, OutputExpertFieldsOfAORecords) {
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    // These fields are checked before records without analog output are skipped, so they hold for
    // the whole table.
    EXPECT_EQ(record(i).outputFIFO, nullptr) << i;
    EXPECT_EQ(record(i).exportRoute, nullptr) << i;
    EXPECT_EQ(record(i).family->familyFlagB, 0u) << i;
    EXPECT_EQ(record(i).family->attribute9020Value, 0u) << i;
    const tAODescription* ao = record(i).ao;
    if (ao == nullptr) continue;
    // Separates the output-only records 28 to 32 from the mixed devices 2 to 8, which differ in
    // the chunk count, the transfer selector and one class name.
    const bool module = i >= 28;
    EXPECT_EQ(ao->sampleWidth, 2u) << i;
    EXPECT_EQ(ao->consecutiveChannelFlag, 0u) << i;
    EXPECT_EQ(ao->chunkCountField, module ? 1u : 0u) << i;
    EXPECT_EQ(ao->minimumSampleCount, 2u) << i;
    EXPECT_EQ(ao->chunkSize, 858993460u) << i;
    EXPECT_EQ(ao->startDelayMinimum, 0u) << i;
    // The largest 32-bit value, so together with the minimum of 0 any 32-bit delay is in range.
    EXPECT_EQ(ao->startDelayMaximum, 4294967295u) << i;
    EXPECT_EQ(ao->query6287Flag, 0u) << i;
    EXPECT_EQ(ao->defaultTransferSelector, module ? 2u : 3u) << i;
    EXPECT_EQ(ao->runTimeRateFlag, 0u) << i;
    // At least one value must exist, because the first element is read without a further check, as
    // at the end of this test.
    EXPECT_GE(ao->referenceValueCount, 1u) << i;
    EXPECT_GE(ao->offsetValueCount, 1u) << i;
    ASSERT_NE(ao->transferDefaults, nullptr) << i;
    EXPECT_EQ(ao->transferDefaults->defaultBlockCount, 4u);
    EXPECT_EQ(ao->transferDefaults->value3, -0.025);
    ASSERT_NE(ao->classNames, nullptr) << i;
    const char* const* names = ao->classNames->names;
    // Record 32, the current output module, is the one record with a DAC supervisor of its own.
    EXPECT_STREQ(names[kAOClassDACSupervisor],
                 i == 32 ? "nHolvar100::tUSBK417AO_DACSupervisor" : "nHolvar100::tAO_DACSupervisor");
    // The mixed devices leave this name blank, so a reader of the set has to expect blanks among
    // the names.
    EXPECT_STREQ(names[kAOClassTimingControllerSupervisor], module ? "nHolvar100::tAOTimingControllerSupervisor" : "");
    EXPECT_STREQ(names[kAOClassImmediateTransferSupervisor], "nHolvar100::tAOImmedTransferSupervisor");
    EXPECT_STREQ(names[kAOClassImmediateTransferPrimitiveFactory], "nHolvar100::tAOImmedTransferPrimitiveFactory");
    EXPECT_STREQ(names[kAOClassBulkTransferSupervisor], "nHolvar100::tMeldwayUSBDAQ_AOBulkTransferSupervisor");
    EXPECT_STREQ(names[kAOClassTimingExpert], "nHoldex100::tAORefactorTimingExpert");
    // Positions behind the timing expert, up to 14, hold empty strings and not null pointers.
    // EXPECT_STREQ would fail on a null, and giving one of them a class name means changing this
    // loop.
    for (std::size_t n = kAOClassTimingExpert + 1; n < 15; ++n) EXPECT_STREQ(names[n], "") << i << " " << n;
  }
  // The current module: a unipolar 0 to 20 mA range, no voltage limits.
  const tAODescription& k417 = *record(32).ao;
  ASSERT_NE(k417.currentRange, nullptr);
  EXPECT_EQ(k417.currentRange->present, 1u);
  // Stored in amperes: 20 mA is 0.02. The unipolar limit below repeats the same value.
  EXPECT_EQ(k417.currentRange->high, 0.02);
  EXPECT_EQ(k417.unipolarHigh, 0.02);
  EXPECT_EQ(record(28).ao->defaultOutputLow, -10.0);
  EXPECT_EQ(record(4).ao->defaultOutputHigh, 5.0);
  // The first reference value equals the default upper output limit of this record, 5.0.
  EXPECT_EQ(record(4).ao->referenceValues[0], 5.0);
}

}  // namespace
