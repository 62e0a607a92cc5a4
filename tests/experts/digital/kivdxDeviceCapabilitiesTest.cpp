/*
 * Feeds hand-built device records to the capabilities object and reads the results back through
 * its slot getters. The digital kind decides two flags, while a counter value and a device value
 * are copied only if the record's pointers lead to them. Records reach the object through an
 * access class, and taking a second record updates the same object rather than starting afresh.
 */
#include "experts/digital/kivdxDeviceCapabilities.h"

#include <gtest/gtest.h>

namespace nHolvar100 {

class tKivdxDeviceCapabilitiesTestAccess {
 public:
  static void take(tKivdxDeviceCapabilities& capabilities, const tDeviceDescription& record) {
    capabilities.takeRecordValues(record);
  }
};

namespace {

TEST(KivdxDeviceCapabilities, DigitalKindsSetTheTwoFlags) {
  struct tCase {
    std::uint32_t kind;
    std::uint32_t flagA;
    std::uint32_t flagB;
  } cases[] = {{0, 0, 1}, {6, 0, 1}, {1, 1, 0}, {4, 1, 0}, {5, 1, 0}, {2, 1, 1}, {3, 1, 1}, {7, 0, 1}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.kind);
    tDigitalDescription digital{nullptr, 0, c.kind, nullptr};
    // Value initialisation leaves the pointers null, so slots 23 and 24 must stay at zero below.
    tDeviceDescription record{};
    record.digital = &digital;
    tKivdxDeviceCapabilities capabilities;
    tKivdxDeviceCapabilitiesTestAccess::take(capabilities, record);
    EXPECT_EQ(capabilities.slot18(), c.flagA);
    EXPECT_EQ(capabilities.slot8(), c.flagB);
    EXPECT_EQ(capabilities.slot23(), 0u);
    EXPECT_EQ(capabilities.slot24(), 0.0);
  }
}

TEST(KivdxDeviceCapabilities, MissingCounterOrValuePointersLeaveTheirMembers) {
  const tCounterRecord counter{0, 24};
  const tCounterRecord* const counters[] = {&counter, nullptr};
  const tCounterRecord* const none[] = {nullptr};
  const tCounterDescription withCounter{counters};
  const tCounterDescription withoutCounter{none};
  const double third = 12.5;
  const tDeviceValuesDescription values{nullptr, nullptr, &third, nullptr};
  const tDeviceValuesDescription noValue{nullptr, nullptr, nullptr, nullptr};

  tKivdxDeviceCapabilities capabilities;
  tDeviceDescription record{};
  record.counter = &withCounter;
  record.deviceValues = &values;
  tKivdxDeviceCapabilitiesTestAccess::take(capabilities, record);
  EXPECT_EQ(capabilities.slot23(), 24u);
  EXPECT_EQ(capabilities.slot24(), 12.5);
  record.counter = &withoutCounter;
  record.deviceValues = &noValue;
  // The descriptions are present but the pointers inside them are null, so 24 and 12.5 survive
  // from the first record.
  tKivdxDeviceCapabilitiesTestAccess::take(capabilities, record);
  EXPECT_EQ(capabilities.slot23(), 24u);
  EXPECT_EQ(capabilities.slot24(), 12.5);
}

}  // namespace
}  // namespace nHolvar100
