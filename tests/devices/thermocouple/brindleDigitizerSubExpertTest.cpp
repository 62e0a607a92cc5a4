/*
 * Checks how the digitizer expert takes its settings from a configuration object and keeps the
 * channel experts made on it. Each test builds its digitizer with make() over a fake configuration
 * object, adds channels with add() where it needs them, then looks at the list, the status and the
 * report items. Errors come back in the tStatus2 passed to a call, so an expected failure gets a
 * fresh status while the fixture's own must stay at 0. A digitizer from make() belongs to the
 * test, which deletes it at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "devices/thermocouple/brindleDigitizerSubExpert.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"

namespace nHoldex100 {
namespace {

using nArbo200::tString;
using nWenda100::tStatus2;

// The digitizer on the thermocouple record and a seeded configuration.
class BrindleDigitizer : public tConfigurationObjectTest {
 protected:
  tBrindleDigitizerSubExpert* make(std::uint32_t simulated, tStatus2& s) {
    auto* object = ferrouControl::addConfigurationObject({guid(7), {{kPropertySimulated, simulated}}, {}});
    return new tBrindleDigitizerSubExpert(facade, ItessaObjectEZPtr(object), device, &facade, &shared, s);
  }
  tBrindleAIChannelExpert* add(tBrindleDigitizerSubExpert& digitizer, const char16_t* channel, const char16_t* physical,
                               tStatus2& s) {
    const nArbo200::tPhysicalChannelConfiguration configuration{tString(physical)};
    return digitizer.createChannelExpert(tString(channel), configuration, nullptr, s);
  }
  const nHolvar100::tDeviceDescription* device = nHolvar100::kDeviceDescriptions[0];
  halmuControl::tFakeTaskFacade facade;
  tBrindleSharedDevice shared;
  tStatus2 status;
};

TEST_F(BrindleDigitizer, ReadsTheConfigurationAndKeepsNoReference) {
  // The stored 5 must come back as 1: simulated() gives a flag, not the number found in the
  // configuration.
  tBrindleDigitizerSubExpert* digitizer = make(5, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(digitizer->simulated(), 1u);
  EXPECT_EQ(digitizer->deviceIdentifier(), guid(7));
  delete digitizer;

  tStatus2 failed;
  auto* object = ferrouControl::addConfigurationObject({guid(8), {}, {}});
  // With the GUID slot failing, the constructor still finishes and reports through its status, so
  // the object can be destroyed normally.
  ferrouControl::failObjectSlot(object, ferrouControl::kSlotGUID, static_cast<HRESULT>(0x80040309u));
  tBrindleDigitizerSubExpert refused(facade, ItessaObjectEZPtr(object), device, &facade, &shared, failed);
  EXPECT_EQ(failed.getCode(), -50401);
  tStatus2 missing;
  tBrindleDigitizerSubExpert none(facade, ItessaObjectEZPtr(), device, &facade, &shared, missing);
  EXPECT_EQ(missing.getCode(), -50004);
}

TEST_F(BrindleDigitizer, ListsChannelsAndRefusesASecondOnOneInput) {
  tBrindleDigitizerSubExpert* digitizer = make(0, status);
  tBrindleAIChannelExpert* thermocouple = add(*digitizer, u"t", u"AI0", status);
  tBrindleAIChannelExpert* cold = add(*digitizer, u"c", u"_cjtemp", status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(digitizer->channelCount(), 2u);
  EXPECT_EQ(digitizer->channel(0), thermocouple);
  EXPECT_EQ(digitizer->channel(1), cold);

  tStatus2 inUse;
  // Inputs are compared without regard to case, so "ai0" collides with the "AI0" that channel "t"
  // already reads.
  EXPECT_EQ(add(*digitizer, u"again", u"ai0", inUse), nullptr);
  EXPECT_EQ(inUse.getCode(), -200072);
  ASSERT_NE(inUse.getDescription(), nullptr);
  // Item 0 names the channel that holds the input, and item 2 the input as the refused call
  // spelled it, "ai0" and not "AI0".
  const auto& items = inUse.getDescription()->getReportItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].tag, 0);
  EXPECT_EQ(items[1].tag, 31);
  EXPECT_EQ(items[2].tag, 108);
  EXPECT_EQ(items[3].tag, 1);
  EXPECT_EQ(items[0].strings, std::vector<std::u16string>{u"t"});
  EXPECT_EQ(items[2].strings, std::vector<std::u16string>{u"ai0"});
  EXPECT_EQ(digitizer->channelCount(), 2u);

  // Channel names ignore case too: "C" finds "c". The unknown "x" gives null and leaves the status
  // at 0, which the assertion after the removals confirms.
  EXPECT_EQ(digitizer->queryChannelAttributePtr(6448, tString(u"C"), status),
            cold->queryChannelAttributePtr(6448, status));
  EXPECT_EQ(digitizer->queryChannelAttributePtr(6448, tString(u"x"), status), nullptr);

  // "T" removes "t", while a name that is not listed is passed over without an error. The cold
  // junction channel then moves from index 1 to 0.
  digitizer->removeChannelExpert(tString(u"T"), status);
  digitizer->removeChannelExpert(tString(u"none"), status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(digitizer->channelCount(), 1u);
  EXPECT_EQ(digitizer->channel(0), cold);
  delete digitizer;
}

// A name list that lost its storage names no input: out of memory, nothing
// listed (its first name is never read).
TEST_F(BrindleDigitizer, ANameListWithoutStorageIsOutOfMemory) {
  tBrindleDigitizerSubExpert* digitizer = make(0, status);
  ASSERT_EQ(status.getCode(), 0);
  boskuControl::failAllocationAt(1);
  const nArbo200::tPhysicalChannelConfiguration empty;
  // Allocation works again before the digitizer is called, so the error below comes from the empty
  // name list and not from a new failed allocation.
  boskuControl::failAllocationAt(0);
  ASSERT_TRUE(empty.getPhysicalChannelNameVtrRef().empty());
  tStatus2 lost;
  EXPECT_EQ(digitizer->createChannelExpert(tString(u"t"), empty, nullptr, lost), nullptr);
  EXPECT_EQ(lost.getCode(), -50352);
  EXPECT_EQ(digitizer->channelCount(), 0u);
  delete digitizer;
}

TEST_F(BrindleDigitizer, CommittedChangesAreRefusedAndTheRecordKeepsTheOrder) {
  tBrindleDigitizerSubExpert* digitizer = make(0, status);
  add(*digitizer, u"c", u"_cjtemp", status);
  add(*digitizer, u"t", u"ai0", status);
  digitizer->orderChannels(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(digitizer->channel(0)->getChannelName(), u"c");
  // Two statuses, so that each refusal shows its own code and the second cannot be the first one's
  // error carried over.
  tStatus2 range, input;
  digitizer->onCommittedRangeChange(tString(u"t"), nullptr, range);
  digitizer->onCommittedInputChange(tString(u"t"), 1, 2, input);
  EXPECT_EQ(range.getCode(), -50256);
  EXPECT_EQ(input.getCode(), -50256);
  delete digitizer;
}

}  // namespace
}  // namespace nHoldex100
