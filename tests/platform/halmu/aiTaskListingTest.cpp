// The expert layer's listing of stored records: each record's class,
// supervisor, identifiers, environment and the typed fields of its last
// snapshot.
#include <gtest/gtest.h>

#include "experts/framework/settingsManager.h"
#include "halmuControl/aiTask.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/objectStream.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace {

using K = nTrell100::tStreamKind;

TEST(StoredRecordListing, ListsEveryRecordWithItsLastSnapshot) {
  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tSettingsManager<nHolvar100::tK401RouteHandlerSettings, 1> manager;
  nWenda100::tStatus2 status;
  nPavo100::tPlatformString supervisor;
  supervisor.assign("nHolvar100::tK401RouteHandlerSupervisor");
  manager.initialize(facade, nPavo100::tEnvironmentID(2, 0, "host"), supervisor, status);
  manager.commit(status);
  manager.getSettings().pfi0Usage = 3;
  manager.commit(status);
  ASSERT_EQ(status.getCode(), 0);

  const std::vector<halmuControl::tListedRecord> records = halmuControl::listStoredRecords(facade);
  ASSERT_EQ(records.size(), 1u);
  const halmuControl::tListedRecord& record = records[0];
  EXPECT_EQ(record.recordClass, "nHolvar100::tK401RouteHandlerSettings");
  EXPECT_EQ(record.supervisor, "nHolvar100::tK401RouteHandlerSupervisor");
  EXPECT_EQ(record.primitiveID, manager.getPrimitiveID());
  EXPECT_EQ(record.runtimeIdentifier, manager.getPrimitiveID());
  EXPECT_STREQ(record.environment.getHostName(), "host");
  ASSERT_FALSE(record.fields.empty());
  EXPECT_EQ(record.fields[0].kind, K::kU32);
  EXPECT_EQ(record.fields[0].text, "3");
  const std::string text = halmuControl::formatRecord(record);
  EXPECT_EQ(text.rfind("class nHolvar100::tK401RouteHandlerSettings, supervisor "
                       "nHolvar100::tK401RouteHandlerSupervisor, identifier ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("environment (2, 0, \"host\"), ID "), std::string::npos) << text;
  EXPECT_NE(text.find(": u32 3"), std::string::npos) << text;
}

TEST(StoredRecordListing, FieldsOfEveryKindAndATruncatedStream) {
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t word = 0;
  writer.writeString("ab", word);
  writer.writeI16(-2, word);
  writer.writeU64(9, word);
  writer.writeF64(0.0625, word);
  writer.writeGUID(nTrell100::tGUID{0x01020304u, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}}, word);
  std::vector<std::uint8_t> bytes = writer.bytes();
  const auto fields = halmuControl::listFields(bytes);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0].text, "ab");
  EXPECT_EQ(fields[1].text, "-2");
  EXPECT_EQ(fields[2].text, "9");
  EXPECT_EQ(fields[3].text, "0.0625");
  EXPECT_EQ(fields[4].kind, K::kGUID);
  EXPECT_EQ(fields[4].text, "01020304-0506-0708-090a0b0c0d0e0f10");
  // Cut inside the last value: it is listed as unreadable and nothing past it.
  bytes.resize(bytes.size() - 3);
  const auto cut = halmuControl::listFields(bytes);
  ASSERT_EQ(cut.size(), 5u);
  EXPECT_EQ(cut[4].text, "?");
}

}  // namespace
