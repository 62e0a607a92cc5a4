// Export records of the attributes, the multi-attribute persister, and the
// allocation failures the attribute layer reports.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "boskuControl/control.h"
#include "halmuControl/attributes.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tMultiAttributePersister.h"
#include "recordingWriter.h"

namespace {

using namespace nArbo200;
using halmuTest::tRecordingWriter;

TEST(Export, RecordsOnlyInValueStateOneWithTheirSizes) {
  struct tRow {
    const char* name;
    std::uint32_t state;
    std::uint32_t bytes;
  };
  for (const tRow& row :
       {tRow{"user set", 1, 14}, tRow{"default", 0, 0}, tRow{"expert set", 2, 0}, tRow{"constructed", 3, 0}}) {
    tAttributeEnum<std::int32_t> drive(4407);
    nWenda100::tStatus2 status;
    drive.setDefaultValue(12574, status);
    drive.setValueState(row.state);
    tRecordingWriter writer;
    drive.exportUserDesiredValue(writer, status);
    EXPECT_EQ(writer.totalBytes(), row.bytes) << row.name;
    if (row.bytes != 0) {
      EXPECT_EQ(writer.values(), (std::vector<double>{kExportEnum, 4407, 4, 12574}));
    }
  }
}

TEST(Export, EachKindWritesItsCodeIdSizeAndPayload) {
  nWenda100::tStatus2 status;
  tAttribute<double> rate(4865);
  rate.setDesiredValue(1000.0, status);
  tAttribute<tString, tScaleNameSerializationStrategy> scale(6112);
  scale.setDesiredValue(tString(u"ab"), status);
  tAttribute<tVector<tString>> terminals(1412);
  tVector<tString> names;
  names.push_back(tString(u"PFI0"));
  terminals.setDesiredValue(names, status);
  struct tRow {
    const iAttribute* attribute;
    std::vector<double> values;
    std::uint32_t bytes;
  };
  for (const tRow& row :
       {tRow{&rate, {kExportF64, 4865, 8, 1000.0}, 18}, tRow{&scale, {kExportScaleName, 6112, 8, 2, u'a', u'b'}, 18},
        tRow{&terminals, {kExportStringList, 1412, 16, 1, 4, u'P', u'F', u'I', u'0'}, 26}}) {
    tRecordingWriter writer;
    row.attribute->exportUserDesiredValue(writer, status);
    EXPECT_EQ(writer.values(), row.values) << row.attribute->getID();
    EXPECT_EQ(writer.totalBytes(), row.bytes) << row.attribute->getID();
  }
}

TEST(Persister, FourLinesWithOneSetExportAFramedListAndAllEndUserSet) {
  std::vector<tAttributeEnum<std::int32_t>> lines;
  for (int i = 0; i < 4; ++i) lines.emplace_back(4407);
  tMultiAttributePersister persister;
  nWenda100::tStatus2 status;
  for (auto& line : lines) {
    line.setDefaultValue(12574, status);
    persister.add(line, status);
  }
  tRecordingWriter untouched;
  persister.exportAll(untouched, status);
  EXPECT_TRUE(untouched.items.empty());

  lines[1].setDesiredValue(12573, status);
  tRecordingWriter writer;
  persister.exportAll(writer, status);
  ASSERT_EQ(status.getCode(), 0);
  std::vector<double> expected = {16, 60};
  for (double value : {12574, 12573, 12574, 12574}) expected.insert(expected.end(), {kExportEnum, 4407, 4, value});
  expected.push_back(0xFFFF);
  EXPECT_EQ(writer.values(), expected);
  for (const auto& line : lines) EXPECT_EQ(line.valueState(), 1u);

  for (auto& line : lines) line.setDesiredValue(12573, status);
  tRecordingWriter agreeing;
  persister.exportAll(agreeing, status);
  EXPECT_EQ(agreeing.values(), (std::vector<double>{kExportEnum, 4407, 4, 12573}));
}

class AllocationFailure : public ::testing::Test {
 protected:
  void TearDown() override { boskuControl::failAllocationAt(0); }
};

TEST_F(AllocationFailure, EachValueKindReportsItsLine) {
  tVector<tString> twoNames;
  twoNames.push_back(tString(u"PFI0"));
  tVector<double> numbers;
  numbers.push_back(1.0);
  struct tRow {
    const char* name;
    std::function<void(nWenda100::tStatus2&)> run;
    std::uint64_t failAt;
    std::uint32_t line;
  };
  tAttribute<tString> text(8600);
  tAttribute<tVector<double>> coefficients(12219);
  tAttribute<tVector<tString>> terminals(1412);
  tAttribute<tString> coercedOnly(6389);
  const std::vector<tRow> rows = {
      {"string default", [&](nWenda100::tStatus2& s) { text.setDefaultValue(tString(u"Dev1"), s); }, 1, 445},
      {"string coerced", [&](nWenda100::tStatus2& s) { coercedOnly.setCoercedValue(tString(u"Dev1"), s); }, 1, 445},
      {"string host set", [&](nWenda100::tStatus2& s) { text.setDesiredValue(tString(u"Dev2"), s); }, 1, 445},
      {"f64 list default", [&](nWenda100::tStatus2& s) { coefficients.setDefaultValue(numbers, s); }, 1, 503},
      {"string list itself", [&](nWenda100::tStatus2& s) { terminals.setDefaultValue(twoNames, s); }, 1, 515},
      {"string list element", [&](nWenda100::tStatus2& s) { terminals.setDefaultValue(twoNames, s); }, 2, 513},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.name);
    nWenda100::tStatus2 status;
    boskuControl::failAllocationAt(row.failAt);
    row.run(status);
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status.getCode(), kOutOfMemory);
    EXPECT_STREQ(status.getComponent(), "holvaru");
    EXPECT_STREQ(status.getFile(), "tAttribute");
    EXPECT_EQ(status.getLine(), row.line);
  }
}

TEST_F(AllocationFailure, TheVectorCheckNamesElementBeforeVector) {
  tVector<tString> names;
  names.push_back(tString(u"PFI0"));
  tVector<tString> copy;
  boskuControl::failAllocationAt(2);
  copy = names;
  boskuControl::failAllocationAt(0);
  nWenda100::tStatus2 status;
  tAttribute<tVector<tString>>::_verifyAllocation(copy, status);
  EXPECT_EQ(status.getLine(), 513u);
  nWenda100::tStatus2 clean;
  tAttribute<tVector<tString>>::_verifyAllocation(names, clean);
  EXPECT_EQ(clean.getCode(), 0);
  nWenda100::tStatus2 failing(-1);
  tAttribute<tVector<tString>>::_verifyAllocation(copy, failing);
  EXPECT_EQ(failing.getCode(), -1);
}

TEST_F(AllocationFailure, AFailedHostSetRestoresTheOldString) {
  tAttribute<tString> text(8600);
  nWenda100::tStatus2 status;
  text.setDefaultValue(tString(u"Dev1"), status);
  const tString longer(u"Dev1/ai0:7");
  // The set path copies the three old values, the given and the coerced
  // value; the sixth allocation is the store into desired.
  boskuControl::failAllocationAt(6);
  text.setDesiredValue(longer, status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), kOutOfMemory);
  EXPECT_EQ(status.getLine(), 445u);
  EXPECT_EQ(text.valueState(), 0u);
  EXPECT_EQ(text.getDesiredValue().toU16String(), u"Dev1");
  EXPECT_EQ(text.coerced().toU16String(), u"Dev1");
  nWenda100::tStatus2 clean;
  text.verifyAllocation(clean);
  EXPECT_EQ(clean.getCode(), 0);
}

TEST_F(AllocationFailure, ThePersisterAppendReportsLine69) {
  tMultiAttributePersister persister;
  tAttribute<std::int32_t> line(4407);
  nWenda100::tStatus2 status;
  boskuControl::failAllocationAt(1);
  persister.add(line, status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), kOutOfMemory);
  EXPECT_STREQ(status.getFile(), "tMultiAttributePersister");
  EXPECT_EQ(status.getLine(), 69u);
  EXPECT_EQ(persister.size(), 0u);
}

}  // namespace
