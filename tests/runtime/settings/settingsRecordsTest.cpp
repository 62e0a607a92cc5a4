/*
 * Checks what the settings records write to and read from an external stream, and that clone and
 * assignment carry the same contents. Records are mostly created by class name, written to memory
 * and compared as raw bytes or as a list of values. The parameterized tests take their names,
 * value counts and first kinds from one table, while a second table supplies the typed assignment
 * for each name. To change single fields without knowing the record, a stream is cut into tokens,
 * altered and joined again. Further tests compare the defaults with an included list, and the rest
 * look at field order, counted lists, status handling and failed allocations.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "nLumar110/immedDigSettings.h"
#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "runtime/core/broker.h"
#include "runtime/settings/aiAcquisitionSettings.h"
#include "runtime/settings/aiTransferSettings.h"
#include "runtime/settings/aoSettings.h"
#include "runtime/settings/deviceServiceSettings.h"
#include "runtime/settings/recordClassNames.h"
#include "streamListing.h"

namespace nHolvar100 {
namespace {

using K = nTrell100::tStreamKind;
using nTest::listStream;
using nTrell100::iExternalizable;
using nTrell100::tMemoryObjectReader;
using nTrell100::tMemoryObjectWriter;

// Deletes through tObject, so one deleter serves owners of iExternalizable, iCloneable and
// concrete record pointers alike.
struct tDeleter {
  void operator()(nTrell100::tObject* object) const noexcept { delete object; }
};
template <class T>
using tOwned = std::unique_ptr<T, tDeleter>;

// A failed creation is noted but does not stop the test, because ASSERT cannot be used in a
// function that returns a value. The owner may then be null.
template <class T>
tOwned<T> create(const char* name) {
  std::int32_t status = 0;
  T* record = createByName<T>(name, status);
  EXPECT_EQ(status, 0) << name;
  return tOwned<T>(record);
}
// Takes the name from the class itself, so the requested type and the created class cannot drift
// apart.
template <class T>
tOwned<T> create() {
  return create<T>(T::classID().name);
}

// Returns whatever was written even when the status turns into an error, and passes an incoming
// status on to the record unchanged.
std::vector<std::uint8_t> streamOf(const iExternalizable& record, std::int32_t& status) {
  tMemoryObjectWriter writer;
  record.writeExternal(writer, status);
  return writer.bytes();
}
// For streams that must succeed: starts from status 0 and also reports a warning, since it expects
// exactly 0.
std::vector<std::uint8_t> streamOf(const iExternalizable& record) {
  std::int32_t status = 0;
  auto bytes = streamOf(record, status);
  EXPECT_EQ(status, 0);
  return bytes;
}
// The reader ends with this call, so tests that check how many bytes are left build their own
// reader.
void readInto(iExternalizable& record, const std::vector<std::uint8_t>& bytes, std::int32_t& status) {
  tMemoryObjectReader reader(bytes);
  record.readExternal(reader, status);
}

// Stops at the end of the list, so a stream that is too short gives a shorter vector and a failed
// comparison instead of a read past the end. From 16 with count 4 it takes the values 16 to 19.
std::vector<std::int64_t> numbers(const std::vector<nTest::tStreamValue>& values, std::size_t from, std::size_t count) {
  std::vector<std::int64_t> out;
  for (std::size_t i = from; i < from + count && i < values.size(); ++i) out.push_back(values[i].number);
  return out;
}

// A stream cut into its values: kind byte and payload.
struct tToken {
  K kind;
  std::vector<std::uint8_t> payload;
};
// Each value is one kind byte followed by its payload, whose width follows from the kind. A U32
// thus takes 5 bytes, and a string 1 + 4 + its length.
std::vector<tToken> tokens(const std::vector<std::uint8_t>& bytes) {
  std::vector<tToken> out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const K kind = static_cast<K>(bytes[i++]);
    std::size_t n = 0;
    switch (kind) {
      case K::kString: {
        std::uint32_t length = 0;
        // Asking for the fourth length byte with at() throws if the length itself is cut off;
        // stepping back 3 then gives the first of the four.
        std::memcpy(&length, &bytes.at(i + 3) - 3, 4);
        // The length stays part of the payload, so joining needs no special case for strings.
        n = 4 + length;
        break;
      }
      case K::kU8:
        n = 1;
        break;
      case K::kI16:
      case K::kU16:
        n = 2;
        break;
      case K::kI32:
      case K::kU32:
        n = 4;
        break;
      case K::kU64:
      case K::kF64:
        n = 8;
        break;
      case K::kGUID:
        n = 16;
        break;
      // Without a known width the start of the next value cannot be found, so cutting ends here
      // with the tokens gathered so far.
      default:
        ADD_FAILURE() << "unexpected kind";
        return out;
    }
    out.push_back({kind, std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                                   bytes.begin() + static_cast<std::ptrdiff_t>(i + n))});
    i += n;
  }
  return out;
}
// Undoes tokens(): a stream that was cut and not altered comes back byte for byte.
std::vector<std::uint8_t> joined(const std::vector<tToken>& values) {
  std::vector<std::uint8_t> bytes;
  for (const auto& t : values) {
    bytes.push_back(static_cast<std::uint8_t>(t.kind));
    bytes.insert(bytes.end(), t.payload.begin(), t.payload.end());
  }
  return bytes;
}
// Another value of the same kind, different from the one there and from
// those of the other positions.
void changeValue(tToken& t, std::size_t position) {
  // Starts at 1, because adding 0 would change nothing. The longest default stream in kRecords has
  // 59 values, so the tag stays well inside one byte.
  const auto tag = static_cast<std::uint8_t>(position + 1);
  switch (t.kind) {
    case K::kString: {
      const std::string text = "v" + std::to_string(position);
      const auto length = static_cast<std::uint32_t>(text.size());
      // The payload is built anew, since the text length changes too: position 12 gives "v12",
      // which is 4 length bytes holding 3 and then 3 characters.
      t.payload.assign(4, 0);
      std::memcpy(t.payload.data(), &length, 4);
      t.payload.insert(t.payload.end(), text.begin(), text.end());
      break;
    }
    case K::kF64: {
      const double value = 0.25 + static_cast<double>(position);
      std::memcpy(t.payload.data(), &value, 8);
      break;
    }
    case K::kGUID:
      // Position 0 fills the GUID with 01 bytes, so even there it differs from an all-zero one.
      std::fill(t.payload.begin(), t.payload.end(), tag);
      break;
    default:
      // Only the first payload byte changes and it may wrap: 255 at position 4 becomes 255 + 5 =
      // 260, stored as 4. A tag from 1 to 255 can never wrap back to the old value.
      t.payload[0] = static_cast<std::uint8_t>(t.payload[0] + tag);
      break;
  }
}

// Assignment needs the concrete class on both sides, which the interface does not give. Both
// objects must really be of class T, as the casts are dereferenced unchecked.
template <class T>
void assignAs(iExternalizable& to, const iExternalizable& from) {
  *nTrell100::cast<T>(&to) = *nTrell100::cast<T>(&from);
}
struct tAssignment {
  const char* name;
  void (*assign)(iExternalizable&, const iExternalizable&);
};
// A record added to kRecords needs a row here too, or CloneAndAssignmentCarryEveryField stops when
// it looks for the name.
const tAssignment kAssignments[] = {
    {"nHolvar100::tAISubsystemSettings", &assignAs<tAISubsystemSettings>},
    {"nHolvar100::tAIDeviceFIFOSettings", &assignAs<tAIDeviceFIFOSettings>},
    {"nHolvar100::tAI_ADCSettings", &assignAs<tAI_ADCSettings>},
    {"nHolvar100::tAIScanningFrontEndSettings", &assignAs<tAIScanningFrontEndSettings>},
    {"nHolvar100::tAITimingControllerSettings", &assignAs<tAITimingControllerSettings>},
    {"nHolvar100::tAIImmediateTransferSettings", &assignAs<tAIImmediateTransferSettings>},
    {"nHolvar100::tAIInterruptTransferSettings", &assignAs<tAIInterruptTransferSettings>},
    {"nHolvar100::tAI_DMATransferSettings", &assignAs<tAI_DMATransferSettings>},
    {"nHolvar100::tAI_WFNSCSettings", &assignAs<tAI_WFNSCSettings>},
    {"nHolvar100::tAnalogTriggerSettings", &assignAs<tAnalogTriggerSettings>},
    {"nHolvar100::tAORefactorDACSettings", &assignAs<tAORefactorDACSettings>},
    {"nHolvar100::tAOImmedTransferSettings", &assignAs<tAOImmedTransferSettings>},
    {"nHolvar100::tOutputDMATransferSettings", &assignAs<tOutputDMATransferSettings>},
    {"nHolvar100::tOutputTimingControllerSettings", &assignAs<tOutputTimingControllerSettings>},
    {"nHolvar100::tEEPROMSettings", &assignAs<tEEPROMSettings>},
    {"nHolvar100::tTEDSSettings", &assignAs<tTEDSSettings>},
    {"nHolvar100::tUSBDAQImmedDigSettings", &assignAs<tUSBDAQImmedDigSettings>},
    {"nHolvar100::tNetworkConnectionHandlerSettings", &assignAs<tNetworkConnectionHandlerSettings>},
    {"nHolvar100::tK401RouteHandlerSettings", &assignAs<tK401RouteHandlerSettings>},
    {"nHolvar100::tC8051CounterSettings", &assignAs<tC8051CounterSettings>},
    {"nHolvar100::tC8051TimebaseResolverSettings", &assignAs<tC8051TimebaseResolverSettings>},
};

// Every record, with the number of values its default stream holds (its
// fields, an empty identifier being four values, the base one U32) and the
// kind of its first field.
struct tRecordCase {
  const char* name;
  std::size_t values;
  K firstKind;
  friend void PrintTo(const tRecordCase& c, std::ostream* out) { *out << c.name; }
};
// The order has to match kSettingsRecordClassNames, which is compared index by index. The EEPROM
// row, for example, counts 4 values for the identifier, 1 U32 and 1 for the base, 6 in all.
const tRecordCase kRecords[] = {
    {"nHolvar100::tAISubsystemSettings", 7, K::kI32},
    {"nHolvar100::tAIDeviceFIFOSettings", 11, K::kI32},
    {"nHolvar100::tAI_ADCSettings", 6, K::kGUID},
    {"nHolvar100::tAIScanningFrontEndSettings", 15, K::kU32},
    {"nHolvar100::tAITimingControllerSettings", 59, K::kU64},
    {"nHolvar100::tAIImmediateTransferSettings", 29, K::kU64},
    {"nHolvar100::tAIInterruptTransferSettings", 7, K::kU32},
    {"nHolvar100::tAI_DMATransferSettings", 17, K::kU32},
    {"nHolvar100::tAI_WFNSCSettings", 10, K::kI32},
    {"nHolvar100::tAnalogTriggerSettings", 14, K::kI32},
    {"nHolvar100::tAORefactorDACSettings", 5, K::kU32},
    {"nHolvar100::tAOImmedTransferSettings", 8, K::kU32},
    {"nHolvar100::tOutputDMATransferSettings", 13, K::kI32},
    {"nHolvar100::tOutputTimingControllerSettings", 36, K::kU32},
    {"nHolvar100::tEEPROMSettings", 6, K::kGUID},
    {"nHolvar100::tTEDSSettings", 9, K::kU32},
    {"nHolvar100::tUSBDAQImmedDigSettings", 6, K::kU32},
    {"nHolvar100::tNetworkConnectionHandlerSettings", 7, K::kU32},
    {"nHolvar100::tK401RouteHandlerSettings", 14, K::kU32},
    {"nHolvar100::tC8051CounterSettings", 22, K::kU32},
    {"nHolvar100::tC8051TimebaseResolverSettings", 19, K::kI32},
};

class SettingsRecord : public testing::TestWithParam<tRecordCase> {};

TEST_P(SettingsRecord, DefaultsRoundTripThroughAFreshInstanceByName) {
  const tRecordCase& c = GetParam();
  auto record = create<iExternalizable>(c.name);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->getClass()->getName(), c.name);
  EXPECT_NE(nTrell100::cast<nTrell100::iCloneable>(record.get()), nullptr);
  // Both interfaces must be reachable from the externalizable pointer, since other code holds
  // these records by interface only.
  EXPECT_NE(nTrell100::cast<nPavo100::iPrimitiveSettings>(record.get()), nullptr);

  const auto first = streamOf(*record);
  const auto values = listStream(first);
  // Field values only: no class tag, no length, no version in front.
  ASSERT_EQ(values.size(), c.values);
  EXPECT_EQ(values.front().kind, c.firstKind);
  // The base part is written last, so the stream ends with its single U32, which is 0xFFFFFFFF
  // until an ID is set.
  EXPECT_EQ(values.back().kind, K::kU32);
  EXPECT_EQ(values.back().number, 0xFFFFFFFF);

  auto fresh = create<iExternalizable>(c.name);
  std::int32_t status = 0;
  // Built here and not through readInto, because the position after the read matters: bytes left
  // over would mean that reading and writing disagree about the fields.
  tMemoryObjectReader reader(first);
  fresh->readExternal(reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.getBytesRemaining(), 0u);
  EXPECT_EQ(streamOf(*fresh), first);
}

TEST_P(SettingsRecord, CloneOfTheDefaultsWritesTheSameStream) {
  auto record = create<nTrell100::iCloneable>(GetParam().name);
  std::int32_t status = 0;
  tOwned<nTrell100::iCloneable> copy(record->clone(status));
  ASSERT_NE(copy, nullptr);
  // Guards against a clone that hands out the record itself; the stream comparison alone would
  // accept that.
  EXPECT_NE(copy.get(), record.get());
  EXPECT_EQ(streamOf(*nTrell100::cast<iExternalizable>(copy.get())),
            streamOf(*nTrell100::cast<iExternalizable>(record.get())));
}

TEST_P(SettingsRecord, AReaderErrorOnTheFirstFieldChangesNothing) {
  auto record = create<iExternalizable>(GetParam().name);
  const auto defaults = streamOf(*record);
  // A stream that starts with a value of another kind than the first field.
  tMemoryObjectWriter wrong;
  std::int32_t status = 0;
  // None of the first kinds in kRecords is F64, so this value is wrong for each of the records.
  wrong.writeF64(1.0, status);
  // The values behind it keep the stream long enough that the error is the wrong kind and not the
  // end of the stream.
  for (int i = 0; i < 8; ++i) wrong.writeU32(7, status);
  readInto(*record, wrong.bytes(), status);
  EXPECT_EQ(status, nTrell100::kStreamKindMismatch);
  EXPECT_EQ(streamOf(*record), defaults);
}

TEST_P(SettingsRecord, ErrorInDoesNothing) {
  auto record = create<nTrell100::iCloneable>(GetParam().name);
  // Negative values are errors. Each call below gets this status and has to return without work
  // and without replacing it.
  std::int32_t status = -1;
  EXPECT_EQ(record->clone(status), nullptr);
  auto* externalizable = nTrell100::cast<iExternalizable>(record.get());
  tMemoryObjectWriter writer;
  externalizable->writeExternal(writer, status);
  EXPECT_TRUE(writer.bytes().empty());
  EXPECT_EQ(status, -1);

  // A read is not even begun: the record keeps its defaults, the stream its bytes.
  const auto defaults = streamOf(*externalizable);
  // The stream keeps a value of each expected kind but differs from the defaults everywhere. With
  // the default bytes, a read that did take place would leave no trace in the record.
  auto changed = tokens(defaults);
  for (std::size_t i = 0; i < changed.size(); ++i) changeValue(changed[i], i);
  const auto bytes = joined(changed);
  tMemoryObjectReader reader(bytes);
  externalizable->readExternal(reader, status);
  EXPECT_EQ(status, -1);
  // The full count shows that not even the first value was taken from the stream.
  EXPECT_EQ(reader.getBytesRemaining(), bytes.size());
  EXPECT_EQ(streamOf(*externalizable), defaults);
}

// Every value the record reads back as it was written is changed from its
// default; a copy by clone and by assignment then writes the same stream, so
// no field is dropped or left at its default by either.
TEST_P(SettingsRecord, CloneAndAssignmentCarryEveryField) {
  const char* name = GetParam().name;
  auto values = tokens(streamOf(*create<iExternalizable>(name)));
  std::size_t changed = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Works on a copy that holds the changes accepted so far, so one refused value does not spoil
    // the others.
    auto candidate = values;
    changeValue(candidate[i], i);
    const auto bytes = joined(candidate);
    auto probe = create<iExternalizable>(name);
    std::int32_t status = 0;
    tMemoryObjectReader reader(bytes);
    probe->readExternal(reader, status);
    // A change counts only if the read succeeds, uses up the stream and writes the same bytes
    // again. A count raised from 0 to 1, for instance, makes the values after it be taken for an
    // element, so it fails one of these. The probe is written only after a complete read.
    if (status != 0 || reader.getBytesRemaining() != 0 || streamOf(*probe) != bytes) {
      // Only counts and link flags cannot take another value on their own.
      EXPECT_TRUE(values[i].kind == K::kU32 || values[i].kind == K::kU8) << "value " << i;
      continue;
    }
    values = candidate;
    ++changed;
  }
  // Keeps the test from passing with hardly anything changed: of 59 values at least 29 must have
  // been accepted.
  ASSERT_GE(changed, values.size() / 2);
  const auto bytes = joined(values);
  auto record = create<iExternalizable>(name);
  std::int32_t status = 0;
  readInto(*record, bytes, status);
  ASSERT_EQ(status, 0);

  tOwned<nTrell100::iCloneable> copy(nTrell100::cast<nTrell100::iCloneable>(record.get())->clone(status));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(streamOf(*nTrell100::cast<iExternalizable>(copy.get())), bytes);

  // Names are compared as strings, because equal literals in two tables need not share an address.
  const auto* assignment = std::find_if(std::begin(kAssignments), std::end(kAssignments),
                                        [&](const tAssignment& a) { return std::string(a.name) == name; });
  ASSERT_NE(assignment, std::end(kAssignments));
  // Starts with the defaults, so a field that the assignment skips keeps its default and shows up
  // in the stream.
  auto assigned = create<iExternalizable>(name);
  assignment->assign(*assigned, *record);
  EXPECT_EQ(streamOf(*assigned), bytes);
}

INSTANTIATE_TEST_SUITE_P(AllRecords, SettingsRecord, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<tRecordCase>& param) {
                           // Cuts the 12 characters of the namespace prefix, because gtest does
                           // not accept colons in test names.
                           return std::string(param.param.name).substr(sizeof("nHolvar100::") - 1);
                         });

TEST(SettingsRecords, AllTwentyOneAreRegisteredUnderTheListedNames) {
  // Has to come first and be fatal, as the loop uses one index for both arrays.
  ASSERT_EQ(std::size(kSettingsRecordClassNames), std::size(kRecords));
  for (std::size_t i = 0; i < std::size(kRecords); ++i) {
    EXPECT_STREQ(kSettingsRecordClassNames[i], kRecords[i].name);
    EXPECT_NE(nTrell100::tClass::forName(kRecords[i].name), nullptr) << kRecords[i].name;
  }
}

TEST(SettingsRecords, ByNameAsAnotherClassIsRefused) {
  std::int32_t status = 0;
  // The name is registered, but the object is not of the requested type. The caller gets null and
  // a status of its own for that, and no pointer of the wrong class.
  EXPECT_EQ(createByName<tTEDSSettings>("nHolvar100::tEEPROMSettings", status), nullptr);
  EXPECT_EQ(status, kWrongObjectClass);
}

// One value of a record's default stream as the design documents list it;
// an empty identifier and the base's part are one entry each, their contents
// being the platform's.
enum class tDefaultKind { kU8, kI16, kU16, kI32, kU32, kU64, kF64, kString, kGUID, kIdentifier, kBase };
// The kind decides which member counts: number for the integers, real for kF64, text for kString.
// For kBase, text holds the name of the base class. A GUID or an identifier uses none of them, and
// field and note only appear in messages.
struct tDefaultValue {
  const char* field;
  tDefaultKind kind;
  std::int64_t number;
  double real;
  const char* text;
  const char* note;
};
struct tDefaultStream {
  const char* record;
  std::vector<tDefaultValue> values;
};
// The rows come from the included file, which therefore has to consist of initializers for
// tDefaultStream and nothing else.
const tDefaultStream kDefaultStreams[] = {
#include "defaultStreams.inc"
};

// The base's own part of the record, as the platform writes it.
void writeBase(const char* base, const iExternalizable& record, tMemoryObjectWriter& writer, std::int32_t& status) {
  if (std::string(base) == "nLumar110::tImmedDigSettings") {
    const auto* digital = nTrell100::cast<nLumar110::tImmedDigSettings>(&record);
    ASSERT_NE(digital, nullptr);
    // The qualified name turns off virtual dispatch. A plain call would run the record's own
    // writeExternal and write all its fields instead of the base part alone.
    digital->nLumar110::tImmedDigSettings::writeExternal(writer, status);
    return;
  }
  // Any other base name in the list fails here, so a new base class needs a branch of its own.
  ASSERT_EQ(std::string(base), "nPavo100::tPrimitiveSettings");
  const auto* primitive = nTrell100::cast<nPavo100::tPrimitiveSettings>(&record);
  ASSERT_NE(primitive, nullptr);
  primitive->nPavo100::tPrimitiveSettings::writeExternal(writer, status);
}

// The listed value written with the platform's writer, not through the record.
std::vector<std::uint8_t> listedBytes(const tDefaultValue& v, const iExternalizable& record) {
  tMemoryObjectWriter writer;
  std::int32_t status = 0;
  switch (v.kind) {
    case tDefaultKind::kU8:
      writer.writeU8(static_cast<std::uint8_t>(v.number), status);
      break;
    case tDefaultKind::kI16:
      writer.writeI16(static_cast<std::int16_t>(v.number), status);
      break;
    case tDefaultKind::kU16:
      writer.writeU16(static_cast<std::uint16_t>(v.number), status);
      break;
    case tDefaultKind::kI32:
      writer.writeI32(static_cast<std::int32_t>(v.number), status);
      break;
    case tDefaultKind::kU32:
      writer.writeU32(static_cast<std::uint32_t>(v.number), status);
      break;
    case tDefaultKind::kU64:
      writer.writeU64(static_cast<std::uint64_t>(v.number), status);
      break;
    case tDefaultKind::kF64:
      writer.writeF64(v.real, status);
      break;
    case tDefaultKind::kString:
      // Written with its length and without the closing NUL. The text must not be null for this
      // kind, as strlen reads it.
      writer.writeString(v.text, static_cast<std::uint32_t>(std::strlen(v.text)), status);
      break;
    case tDefaultKind::kGUID:
      writer.writeGUID(nTrell100::tGUID{}, status);
      break;
    case tDefaultKind::kIdentifier:
      // A default identifier writes four values, so this single entry yields four tokens for the
      // comparison.
      nPavo100::tGeneralIdentifier{}.writeExternal(writer, status);
      break;
    case tDefaultKind::kBase:
      // These values come from the record itself, so this entry checks that the base part stands
      // at this place in the stream, not which values it holds.
      writeBase(v.text, record, writer, status);
      break;
  }
  // An ASSERT that fails in writeBase only leaves that function; the bytes are then empty here and
  // the comparison finds too few values.
  EXPECT_EQ(status, 0) << v.field;
  return writer.bytes();
}

// Goes through the list and the written stream side by side. It returns a result in place of
// asserting, so that the caller can add the record's name and carry on with the next one.
testing::AssertionResult writesTheListedDefaults(const tDefaultStream& listed) {
  auto record = create<iExternalizable>(listed.record);
  if (record == nullptr) return testing::AssertionFailure() << "not created";
  const auto written = tokens(streamOf(*record));
  // Counts values in the stream, not entries of the list: after one U32 entry and one identifier
  // entry it stands at 5.
  std::size_t at = 0;
  for (const auto& value : listed.values) {
    for (const auto& token : tokens(listedBytes(value, *record))) {
      // A stream that is too short is caught here, one that is too long by the check after the
      // loop.
      if (at >= written.size()) return testing::AssertionFailure() << "stream ends before " << value.field;
      if (written[at].kind != token.kind || written[at].payload != token.payload) {
        return testing::AssertionFailure()
               << "value " << at << " differs from the listed " << value.field << " " << value.note << " (kind "
               << static_cast<int>(written[at].kind) << ", listed " << static_cast<int>(token.kind) << ")";
      }
      ++at;
    }
  }
  if (at != written.size()) return testing::AssertionFailure() << written.size() - at << " values past the listed ones";
  return testing::AssertionSuccess();
}

// Every record's default stream, value by value (kind and bytes), against the
// list transcribed from the design documents by tools/gen-settings-defaults.py.
TEST(DefaultStreams, EveryRecordWritesItsListedDefaultsInStreamOrder) {
  // Equal sizes together with the name lookup below tie the list to the registered records.
  ASSERT_EQ(std::size(kDefaultStreams), std::size(kSettingsRecordClassNames));
  for (const auto& listed : kDefaultStreams) {
    EXPECT_NE(std::find_if(std::begin(kSettingsRecordClassNames), std::end(kSettingsRecordClassNames),
                           [&](const char* name) { return std::string(name) == listed.record; }),
              std::end(kSettingsRecordClassNames))
        << listed.record;
    EXPECT_TRUE(writesTheListedDefaults(listed)) << listed.record;
  }
}

// Byte listings of default streams.
TEST(DefaultStreams, CounterTerminalsAndResolverBlock) {
  const auto counter = listStream(streamOf(*create<tC8051CounterSettings>()));
  EXPECT_EQ(counter[1].kind, K::kGUID);
  EXPECT_EQ(numbers(counter, 2, 5), (std::vector<std::int64_t>{0, 0, 1, 1, 0}));
  // Ten values from 7 to 16, pairs of 255 and 0 except for the last pair, which is 255 and 1. The
  // kinds are checked separately, as the numbers would look the same in a wider type.
  EXPECT_EQ(numbers(counter, 7, 10), (std::vector<std::int64_t>{255, 0, 255, 0, 255, 0, 255, 0, 255, 1}));
  for (std::size_t i = 7; i < 17; ++i) EXPECT_EQ(counter[i].kind, K::kU8);

  const auto resolver = listStream(streamOf(*create<tC8051TimebaseResolverSettings>()));
  EXPECT_EQ(resolver[0].kind, K::kI32);
  EXPECT_EQ(resolver[0].number, -1);
  EXPECT_EQ(resolver[8].kind, K::kF64);
  EXPECT_EQ(resolver[13].kind, K::kF64);
  EXPECT_EQ(numbers(resolver, 14, 4), (std::vector<std::int64_t>{0, 1, 0, 1}));
}

TEST(DefaultStreams, DMAHasTwoEmptyIdentifiersThenItsWords) {
  const auto dma = listStream(streamOf(*create<tAI_DMATransferSettings>()));
  // An empty identifier takes four places with its GUID first, its name second and a U8 last. The
  // two therefore fill 1 to 4 and 5 to 8, and the words begin at 9.
  for (std::size_t at : {1u, 5u}) {
    EXPECT_EQ(dma[at].kind, K::kGUID);
    EXPECT_EQ(dma[at + 1].text, "");
    EXPECT_EQ(dma[at + 3].kind, K::kU8);
    EXPECT_EQ(dma[at + 3].number, 0);
  }
  EXPECT_EQ(numbers(dma, 9, 7), (std::vector<std::int64_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0}));
}

TEST(DefaultStreams, EmptySequencesAndStrings) {
  const auto frontEnd = listStream(streamOf(*create<tAIScanningFrontEndSettings>()));
  // With a count of 0 no channel values follow, so the record's next field is already at position
  // 1.
  EXPECT_EQ(frontEnd[0].number, 0);
  EXPECT_EQ(frontEnd[1].kind, K::kI32);
  // Trailing block: identifier, then 0, 1 and three times 0xFFFFFFFF.
  EXPECT_EQ(numbers(frontEnd, 9, 5), (std::vector<std::int64_t>{0, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));

  const auto timing = listStream(streamOf(*create<tAITimingControllerSettings>()));
  EXPECT_EQ(timing[23].kind, K::kU16);
  EXPECT_EQ(numbers(timing, 25, 4), (std::vector<std::int64_t>{0, -1, 0, 0}));
  // Positions 53 to 57 are the end of the record's own fields; the base value at 58 completes the
  // 59.
  EXPECT_EQ(numbers(timing, 53, 5), (std::vector<std::int64_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1}));

  const auto output = listStream(streamOf(*create<tOutputTimingControllerSettings>()));
  EXPECT_EQ(output[17].kind, K::kU32);
  EXPECT_EQ(output[17].number, 0);
  EXPECT_EQ(output[18].number, 1);

  const auto immediate = listStream(streamOf(*create<tAOImmedTransferSettings>()));
  // Both words directly precede the class name, which is an empty string by default but still
  // takes a place in the stream.
  EXPECT_EQ(numbers(immediate, 3, 2), (std::vector<std::int64_t>{0xFFFFFFFF, 0xFFFFFFFF}));
  EXPECT_EQ(immediate[5].kind, K::kString);
  EXPECT_EQ(immediate[5].text, "");

  const auto network = listStream(streamOf(*create<tNetworkConnectionHandlerSettings>()));
  // The address comes first and the list count second. As the list is empty, the identifier's GUID
  // follows at once.
  EXPECT_EQ(numbers(network, 0, 2), (std::vector<std::int64_t>{0, 0}));
  EXPECT_EQ(network[2].kind, K::kGUID);
}

TEST(AIImmediateTransfer, HalfASecondAndTheMovedFieldsRoundTrip) {
  auto record = create<tAIImmediateTransferSettings>();
  // The fraction counts in units of 2 to the power of -64 seconds, so a set top bit alone is one
  // half.
  record->samplePeriod = {.fraction = 0x8000000000000000u, .seconds = 0};
  record->field11 = 11;
  record->field12 = 12;
  // Each of the seven fields gets a number of its own, 13 to 19, so two swapped fields would show
  // in the stream.
  for (std::uint32_t* f : {&record->field13, &record->field14, &record->field15, &record->field16, &record->field17,
                           &record->field18, &record->field19}) {
    *f = 13 + static_cast<std::uint32_t>(f - &record->field13);
  }
  const auto bytes = streamOf(*record);
  const auto values = listStream(bytes);
  EXPECT_EQ(numbers(values, 9, 7), (std::vector<std::int64_t>{13, 14, 15, 16, 17, 18, 19}));
  // The period is written as four 32-bit words, seconds before fraction. The fraction's upper half
  // comes first: 0x80000000, then 0.
  EXPECT_EQ(numbers(values, 16, 4), (std::vector<std::int64_t>{0, 0, 0x80000000, 0}));
  // These two fields follow the period although their numbers are lower than those of the fields
  // ahead of it. Writing them in numeric order would break the stream.
  EXPECT_EQ(numbers(values, 20, 2), (std::vector<std::int64_t>{11, 12}));

  auto back = create<tAIImmediateTransferSettings>();
  std::int32_t status = 0;
  readInto(*back, bytes, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(back->samplePeriod.seconds, 0);
  EXPECT_EQ(back->samplePeriod.fraction, 0x8000000000000000u);
  EXPECT_EQ(back->field11, 11u);
  EXPECT_EQ(back->field12, 12u);
  EXPECT_EQ(back->field19, 19u);

  // A negative period keeps its sign through the four words.
  record->samplePeriod = {.fraction = 0x4000000000000000u, .seconds = -2};
  // The status is still 0 from the first read. Had it held an error, the record would have skipped
  // this read and kept the old period.
  readInto(*back, streamOf(*record), status);
  EXPECT_EQ(back->samplePeriod.seconds, -2);
  EXPECT_EQ(back->samplePeriod.fraction, 0x4000000000000000u);
}

TEST(AnalogTrigger, FieldSixTravelsBeforeFieldFive) {
  auto record = create<tAnalogTriggerSettings>();
  record->field5 = 7;
  record->field6 = -3;
  const auto bytes = streamOf(*record);
  const auto values = listStream(bytes);
  EXPECT_EQ(values[4].kind, K::kI32);
  // Field 6 is at position 4 and field 5 at 5. The fields have different signs and types, so a
  // swap on either the writing or the reading side cannot go unnoticed.
  EXPECT_EQ(numbers(values, 4, 2), (std::vector<std::int64_t>{-3, 7}));
  auto back = create<tAnalogTriggerSettings>();
  std::int32_t status = 0;
  readInto(*back, bytes, status);
  EXPECT_EQ(back->field5, 7u);
  EXPECT_EQ(back->field6, -3);
}

// Builds a channel whose numbers depend on n, so mixed-up channels are noticed. For n = 2 the low
// limit has mantissa -3, the value block has mantissa -102 and the words are 100, 101 and 102.
tAIFrontEndChannelRecord channel(std::int32_t n) {
  tAIFrontEndChannelRecord c;
  // Marks the end of the scan list, which is right only for lists of three built with n from 0 to
  // 2.
  c.lastEntry = n == 2 ? 1 : 0;
  // The units at the two ends differ on purpose in the data, -2 and 5, so low and high cannot be
  // exchanged unseen.
  c.range = {{-n - 1, -3, -2}, {n + 1, 3, 5}};
  c.valueBlock = {n * 10, {-n - 100, -3, -2}};
  c.field17 = 42 + n;
  for (std::uint32_t w = 0; w < static_cast<std::uint32_t>(n) + 1; ++w) c.words.push_back(w + 100);
  return c;
}

TEST(AIScanningFrontEnd, ThreeEntryScanListWithPhysicalValuesSurvives) {
  auto record = create<tAIScanningFrontEndSettings>();
  for (std::int32_t n = 0; n < 3; ++n) record->channels.push_back(channel(n));
  record->identifier = nPavo100::tGeneralIdentifier({1, 2, 3, {4}}, "AIScanningFrontEnd", 5);
  const auto bytes = streamOf(*record);
  // The number of channels leads the stream, ahead of the channels themselves.
  EXPECT_EQ(listStream(bytes)[0].number, 3);

  auto back = create<tAIScanningFrontEndSettings>();
  std::int32_t status = 0;
  readInto(*back, bytes, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(back->channels.size(), 3u);
  // The last channel is the telling one: an error in the length of an earlier channel would shift
  // everything read after it.
  const auto& last = back->channels[2];
  EXPECT_EQ(last.lastEntry, 1u);
  EXPECT_EQ(last.range.low.mantissa, -3);
  EXPECT_EQ(last.range.low.exponent, -3);
  EXPECT_EQ(last.range.low.unit, -2);
  EXPECT_EQ(last.valueBlock.value.mantissa, -102);
  EXPECT_EQ(last.valueBlock.value.exponent, -3);
  EXPECT_EQ(last.valueBlock.value.unit, -2);
  EXPECT_EQ(last.words.size(), 3u);
  EXPECT_STREQ(back->identifier.getName(), "AIScanningFrontEnd");
  EXPECT_EQ(streamOf(*back), bytes);
}

TEST(AIScanningFrontEnd, CloneIsEqualAndIndependent) {
  auto record = create<tAIScanningFrontEndSettings>();
  for (std::int32_t n = 0; n < 3; ++n) record->channels.push_back(channel(n));
  const auto before = streamOf(*record);
  std::int32_t status = 0;
  tOwned<nTrell100::iCloneable> cloned(record->clone(status));
  auto* copy = nTrell100::cast<tAIScanningFrontEndSettings>(cloned.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(streamOf(*copy), before);
  // Changes one word inside a channel and then the number of channels. If the clone shared storage
  // at either level, the original's stream would change too.
  copy->channels[0].words[0] = 9999;
  copy->channels.pop_back();
  EXPECT_EQ(streamOf(*record), before);
}

TEST(CountedSequences, ACountTheStreamCannotHoldIsRefusedBeforeReserving) {
  tMemoryObjectWriter writer;
  std::int32_t status = 0;
  writer.writeU32(0xFFFFFFFFu, status);
  writer.writeU32(1, status);
  for (const char* name : {"nHolvar100::tAIScanningFrontEndSettings", "nHolvar100::tAORefactorDACSettings",
                           "nHolvar100::tNetworkConnectionHandlerSettings"}) {
    auto record = create<iExternalizable>(name);
    // Taken after the record exists, so its creation does not count.
    const auto allocations = boskuControl::allocationCount();
    status = 0;
    // The network record reads its address before the count.
    tMemoryObjectWriter stream;
    std::int32_t ignored = 0;
    if (std::string(name).find("Network") != std::string::npos) stream.writeU32(1, ignored);
    // Claims 0x40000000 elements while only 5 bytes follow, one kind byte and a U32. The record
    // has to compare the count with what is left before it makes room.
    stream.writeU32(0x40000000u, ignored);
    stream.writeU32(1, ignored);
    readInto(*record, stream.bytes(), status);
    EXPECT_EQ(status, kInvalidArgument) << name;
    // An unchanged count shows that no reservation was tried; the refusal does not come from
    // running out of memory.
    EXPECT_EQ(boskuControl::allocationCount(), allocations) << name;
  }
}

TEST(CountedSequences, APartlyReadElementIsNotAppended) {
  auto record = create<tAIScanningFrontEndSettings>();
  for (std::int32_t n = 0; n < 2; ++n) record->channels.push_back(channel(n));
  auto bytes = streamOf(*record);
  // Cut the stream inside the second channel record.
  const auto firstChannelEnd = [&] {
    tMemoryObjectWriter one;
    std::int32_t s = 0;
    tFieldWriter w(one, s);
    tAIFrontEndChannelRecord::streamFields(w, record->channels[0]);
    return 5 + one.bytes().size();
  }();
  // Leaves the first channel whole and 20 bytes of the second.
  bytes.resize(firstChannelEnd + 20);
  auto back = create<tAIScanningFrontEndSettings>();
  std::int32_t status = 0;
  readInto(*back, bytes, status);
  EXPECT_EQ(status, nTrell100::kStreamEnded);
  // A failed read is not undone: the complete first channel stays in the record, and only the
  // unfinished one is dropped. Callers must not take the old contents for granted after an error.
  ASSERT_EQ(back->channels.size(), 1u);
  EXPECT_EQ(back->channels[0].words.size(), 1u);
}

TEST(LocalStatusRecords, ACallersWarningSurvives) {
  // The records that run their calls against a local status of their own.
  for (const char* name : {"nHolvar100::tAIImmediateTransferSettings", "nHolvar100::tAIInterruptTransferSettings",
                           "nHolvar100::tAI_WFNSCSettings", "nHolvar100::tEEPROMSettings"}) {
    auto record = create<iExternalizable>(name);
    // A warning is a positive status and, unlike an error, must not stop the work. It has to be
    // there again afterwards, although the calls inside succeed with 0.
    std::int32_t status = kRateCoercedToMinimum;
    const auto bytes = streamOf(*record, status);
    EXPECT_EQ(status, kRateCoercedToMinimum) << name;
    readInto(*record, bytes, status);
    EXPECT_EQ(status, kRateCoercedToMinimum) << name;
    // An error inside replaces the warning.
    readInto(*record, {}, status);
    EXPECT_EQ(status, nTrell100::kStreamEnded) << name;
  }
}

TEST(AORefactorDAC, ThreeChannelListSurvivesAndEachStartsFromTheReaderDefaults) {
  auto record = create<tAORefactorDACSettings>();
  for (std::int32_t n = 0; n < 3; ++n) {
    tDACChannelRecord c;
    // The bipolar flag is not set here, so the 1 expected after reading is the default of a new
    // channel record that has gone through the stream.
    c.dacIndex = static_cast<std::uint32_t>(n);
    c.offsetSelect = -n;
    c.identifier = nPavo100::tGeneralIdentifier({}, "ao", n);
    record->channels.push_back(c);
  }
  record->field2 = 22;
  // A sound record adds no error to the collected status; the failing counterpart is in the next
  // test.
  nWenda100::tStatus2 collected;
  record->collectStatus(collected);
  EXPECT_EQ(collected.getCode(), 0);
  const auto bytes = streamOf(*record);
  const auto values = listStream(bytes);
  EXPECT_EQ(values[0].number, 3);
  EXPECT_EQ(numbers(values, 1, 6), (std::vector<std::int64_t>{0, 0, 1, 0, 0, 0}));

  auto back = create<tAORefactorDACSettings>();
  std::int32_t status = 0;
  readInto(*back, bytes, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(back->channels.size(), 3u);
  EXPECT_EQ(back->channels[2].dacIndex, 2u);
  EXPECT_EQ(back->channels[2].bipolar, 1);
  EXPECT_EQ(back->channels[2].offsetSelect, -2);
  EXPECT_EQ(back->channels[2].identifier.getNumber(), 2);
  EXPECT_EQ(back->field2, 22u);
  EXPECT_EQ(streamOf(*back), bytes);

  // Reading fewer channels than the record held leaves only those.
  auto shorter = create<tAORefactorDACSettings>();
  // Reading replaces the list and does not append to it: the stream holds a count of 0, so the
  // three channels from before must be gone.
  readInto(*back, streamOf(*shorter), status);
  EXPECT_EQ(back->channels.size(), 0u);
}

TEST(AORefactorDAC, AFailedAllocationKeepsBeingReportedUntilAssigned) {
  auto record = create<tAORefactorDACSettings>();
  boskuControl::failAllocationAt(1);
  // The push reports nothing to its caller. The failure stays with the record, and the calls below
  // have to bring it up.
  record->channels.push_back(tDACChannelRecord{});
  boskuControl::failAllocationAt(0);
  // Repeated because reporting the failure must not clear it; otherwise a second write would pass
  // off an incomplete list as good.
  for (int i = 0; i < 3; ++i) {
    std::int32_t status = 0;
    tMemoryObjectWriter writer;
    record->writeExternal(writer, status);
    EXPECT_EQ(status, kOutOfMemory);
    // The failure is checked before the first value is written, so no half stream is left behind.
    EXPECT_TRUE(writer.bytes().empty());
  }
  std::int32_t status = 0;
  EXPECT_EQ(record->clone(status), nullptr);
  EXPECT_EQ(status, kOutOfMemory);
  nWenda100::tStatus2 collected;
  record->collectStatus(collected);
  EXPECT_EQ(collected.getCode(), kOutOfMemory);
  // The collected status names the record class as its source, in the place meant for a file name.
  EXPECT_STREQ(collected.getFile(), "tAORefactorDACSettings");

  *record = *create<tAORefactorDACSettings>();
  // Assigning a sound record ends the failed state for good, so a second write must succeed as
  // well.
  for (int i = 0; i < 2; ++i) {
    status = 0;
    streamOf(*record, status);
    EXPECT_EQ(status, 0);
  }
}

TEST(SettingsRecords, SelfAssignmentChangesNothing) {
  auto record = create<tAIScanningFrontEndSettings>();
  record->channels.push_back(channel(1));
  const auto before = streamOf(*record);
  // The assignment goes through a second name for the same object. An operator that emptied its
  // target before copying would lose the channel here.
  auto& self = *record;
  *record = self;
  EXPECT_EQ(streamOf(*record), before);
}

TEST(USBDAQImmedDig, MaskThenTheBaseRecordsIdentifier) {
  auto record = create<tUSBDAQImmedDigSettings>();
  record->activeDriveLineMask = 0x81;
  record->identifier = nPavo100::tGeneralIdentifier({}, "port0", 0);
  std::int32_t status = 0;
  // This ID belongs to the base part, so it tests that the clone carries the base's state and not
  // just the record's own mask.
  record->setRuntimePrimitiveID(12, status);
  tOwned<nTrell100::iCloneable> cloned(record->clone(status));
  auto* copy = nTrell100::cast<tUSBDAQImmedDigSettings>(cloned.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->activeDriveLineMask, 0x81u);
  EXPECT_STREQ(copy->identifier.getName(), "port0");
  EXPECT_EQ(copy->getRuntimePrimitiveID(status), 12u);
  const auto values = listStream(streamOf(*copy));
  // The mask is at 0, the identifier fills 1 to 4 with its name at 2, and the base's ID closes the
  // stream as the sixth value.
  EXPECT_EQ(values[0].number, 0x81);
  EXPECT_EQ(values[2].text, "port0");
  EXPECT_EQ(values.back().number, 12);
}

// Counted strings are kept whole: what a record reads it writes back, also
// past an embedded NUL byte.
TEST(SettingsStrings, EmbeddedNULBytesSurviveReadAndWrite) {
  // The length of 10 is given explicitly, 5 + 1 + 4 characters; without it the string would end at
  // the NUL after "class".
  const std::string withNUL("class\0name", 10);
  // Each filler writes the complete stream of its record by hand, with all fields in the record's
  // order, since a missing value would make the read fail before the string could be compared.
  struct tCase {
    const char* name;
    void (*fill)(tMemoryObjectWriter&, const std::string&);
  } cases[] = {
      {"nHolvar100::tAOImmedTransferSettings",
       [](tMemoryObjectWriter& w, const std::string& text) {
         std::int32_t s = 0;
         // Five words come before the string and two after it, which makes the 8 values listed for
         // this record in kRecords.
         for (int i = 0; i < 5; ++i) w.writeU32(0xFFFFFFFFu, s);
         w.writeString(text.data(), static_cast<std::uint32_t>(text.size()), s);
         w.writeU32(0xFFFFFFFFu, s);
         w.writeU32(0xFFFFFFFFu, s);
       }},
      {"nHolvar100::tEEPROMSettings",
       [](tMemoryObjectWriter& w, const std::string& text) {
         std::int32_t s = 0;
         w.writeGUID({}, s);
         w.writeString(text.data(), static_cast<std::uint32_t>(text.size()), s);
         w.writeI32(0, s);
         w.writeU8(0, s);
         w.writeU32(0xFFFFFFFFu, s);
         w.writeU32(0xFFFFFFFFu, s);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tMemoryObjectWriter stream;
    c.fill(stream, withNUL);
    auto record = create<iExternalizable>(c.name);
    std::int32_t status = 0;
    readInto(*record, stream.bytes(), status);
    ASSERT_EQ(status, 0);
    // Compared with the handmade stream, not with one the record wrote earlier, so a name cut off
    // at the NUL while reading cannot hide.
    EXPECT_EQ(streamOf(*record), stream.bytes());
    std::int32_t cloned = 0;
    tOwned<nTrell100::iCloneable> copy(nTrell100::cast<nTrell100::iCloneable>(record.get())->clone(cloned));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(streamOf(*nTrell100::cast<iExternalizable>(copy.get())), stream.bytes());
  }
}

}  // namespace
}  // namespace nHolvar100
