/*
 * Checks the stream that turns HID readings of the digitizer into sample codes, and the wrapper
 * that gives it an identifier and a device. A stream must be told its kind and its device before
 * read() can work; streamOf() does both on the fixture's one stream. Readings come from a
 * simulated HID device whose words, faults and presence the tests set, and time comes from a
 * controlled clock. read() returns the number of samples obtained and puts errors in the status,
 * so the tests check both together with what the sink was told.
 */
#include <gtest/gtest.h>

#include <vector>

#include "boskuControl/clock.h"
#include "devices/thermocouple/brindleInputStream.h"
#include "halmuControl/taskFacade.h"
#include "simulatedHID.h"

namespace nHoldex100 {
namespace {

using holvaruTest::freshHIDDevice;
using holvaruTest::kHIDPath;
using nWenda100::tStatus2;
using win32Control::tHIDFault;
using win32Control::tHIDFaultKind;

// Logs the sink's calls in order, 's' for the start and 'i' for the interval. Both times begin as
// {1, 1}, so a zero interval seen later must have been written by the stream.
struct tSinkRecord final : nFluv100::iReadTimeSink {
  virtual ~tSinkRecord() = default;
  void setStartTime(const tSSTimeAbsolute& start, tStatus2&) override {
    calls.push_back('s');
    startTime = start;
  }
  void setSampleInterval(const tSSTimeAbsolute& between, tStatus2&) override {
    calls.push_back('i');
    interval = between;
  }
  std::vector<char> calls;
  tSSTimeAbsolute startTime{1, 1};
  tSSTimeAbsolute interval{1, 1};
};

class BrindleInputStream : public ::testing::Test {
 protected:
  BrindleInputStream() {
    // The clock lives outside the fixture and would carry its time into the next test, so it is
    // reset here and again in the destructor.
    boskuControl::resetClock();
    boskuControl::setSystemTime(tSSTimeAbsolute{7, 3800000000});
  }
  ~BrindleInputStream() override { boskuControl::resetClock(); }
  // The stream of that kind, reading the opened device.
  tBrindleInputStream& streamOf(std::uint32_t kind) {
    stream.setKind(kind);
    stream.setDevice(&device);
    return stream;
  }

  win32Control::tSimulatedHIDDevice& simulated = freshHIDDevice();
  nHolvar100::tStatusRecord openRecord;
  nHolvar100::tPlexBrindleDevice device{kHIDPath, openRecord};
  tBrindleInputStream stream;
  std::uint32_t samples[10] = {};
  tStatus2 status;
};

TEST_F(BrindleInputStream, CodesAreTakenFromTheirBitsOfTheReadings) {
  // A thermocouple code is the 20 bits above the lowest four: 0x01234567 shifted right by 4 is
  // 0x123456, and its low 20 bits are 0x23456.
  simulated.thermocoupleWords = {0x01234567u, 0xFFFFFFFFu, 0};
  EXPECT_EQ(streamOf(tBrindleInputStream::kThermocouple).read(3, 1000, samples, nullptr, nullptr, status), 3u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(std::vector<std::uint32_t>(samples, samples + 3), (std::vector<std::uint32_t>{0x23456u, 0xFFFFFu, 0}));

  // A cold junction word is a signed 16-bit value shifted right by 4 with its sign kept: 0xFF90 is
  // -112 and gives -7, stored as 0xFFFFFFF9; 0x0190 is 400 and gives 25.
  simulated.coldJunctionWords = {0xFF90, 0x0190, 0x7FFF, 0x8000};
  EXPECT_EQ(streamOf(tBrindleInputStream::kColdJunction).read(4, 1000, samples, nullptr, nullptr, status), 4u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(std::vector<std::uint32_t>(samples, samples + 4),
            (std::vector<std::uint32_t>{0xFFFFFFF9u, 25, 0x7FF, 0xFFFFF800u}));
}

TEST_F(BrindleInputStream, TheSinkGetsTheStartAndAZeroIntervalEvenForNoSamples) {
  tSinkRecord sink;
  // Opening the device may already have sent requests, so the test compares with the count taken
  // before the read.
  const auto requestsBefore = simulated.requests.size();
  EXPECT_EQ(streamOf(tBrindleInputStream::kThermocouple).read(0, 1000, samples, nullptr, &sink, status), 0u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(simulated.requests.size(), requestsBefore);
  EXPECT_EQ(sink.calls, (std::vector<char>{'s', 'i'}));
  EXPECT_EQ(sink.startTime.seconds, 3800000000);
  EXPECT_EQ(sink.startTime.fraction, 7u);
  EXPECT_EQ(sink.interval.seconds, 0);
  EXPECT_EQ(sink.interval.fraction, 0u);
}

TEST_F(BrindleInputStream, FailuresKeepTheSamplesReadBeforeThem) {
  // A fault's third number is the transaction it strikes, 0 meaning all of them. Removal at the
  // 4th leaves 3 samples, no reply at the 2nd leaves 1. The time-out is tested between samples:
  // with 30 ms a reply, the fourth starts at 90 ms, ends at 120 ms and still counts, then the 100
  // ms limit stops the read. A time-out of 0 has run out before the first sample.
  struct tCase {
    const char* what;
    std::uint32_t kind;
    bool hasDevice;
    std::vector<tHIDFault> faults;
    std::uint32_t timeout;
    std::uint32_t read;
    std::int32_t code;
  } cases[] = {
      {"no device", tBrindleInputStream::kThermocouple, false, {}, 1000, 0, -50150},
      {"unknown kind", 2, true, {}, 1000, 0, -50150},
      {"unset kind", tBrindleInputStream::kNoKind, true, {}, 1000, 0, -50150},
      {"removed after 3 of 10",
       tBrindleInputStream::kThermocouple,
       true,
       {{tHIDFaultKind::kRemove, 0, 4, 0}},
       1000,
       3,
       -201003},
      {"30 ms a reply, 100 ms time-out",
       tBrindleInputStream::kColdJunction,
       true,
       {{tHIDFaultKind::kLatency, 0, 0, 30}},
       100,
       4,
       kReadTimedOut},
      {"a time-out of 0", tBrindleInputStream::kColdJunction, true, {}, 0, 0, kReadTimedOut},
      {"a device error",
       tBrindleInputStream::kThermocouple,
       true,
       {{tHIDFaultKind::kNoReply, 0, 2, 0}},
       1000,
       1,
       -225509},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    simulated.faults = c.faults;
    // Fault positions count from this reset; without it a case would start at the number the
    // previous one reached.
    simulated.transactions = 0;
    simulated.present = true;
    boskuControl::resetClock();
    tStatus2 readStatus;
    stream.setKind(c.kind);
    stream.setDevice(c.hasDevice ? &device : nullptr);
    EXPECT_EQ(stream.read(10, c.timeout, samples, nullptr, nullptr, readStatus), c.read);
    EXPECT_EQ(readStatus.getCode(), c.code);
    // The file in the status tells which layer failed: a wrong set-up and the time-out are the
    // stream's own errors, the others pass through from the device unchanged.
    EXPECT_STREQ(readStatus.getFile(),
                 c.code == -50150 || c.code == kReadTimedOut ? "tBrindleInputStream" : "tPlexBrindleDevice");
  }
  simulated.present = true;
}

TEST_F(BrindleInputStream, AFailingStatusReadsNothingAndSlotOneIsNotAvailable) {
  tSinkRecord sink;
  // An error already in the status stops read() before it touches the device or the sink, unlike a
  // read of zero samples, which still informs the sink.
  tStatus2 failing(-1);
  const auto requestsBefore = simulated.requests.size();
  EXPECT_EQ(streamOf(tBrindleInputStream::kThermocouple).read(5, 1000, samples, nullptr, &sink, failing), 0u);
  EXPECT_EQ(simulated.requests.size(), requestsBefore);
  EXPECT_TRUE(sink.calls.empty());
  stream.slot1(status);
  EXPECT_EQ(status.getCode(), kStreamOperationNotAvailable);
}

TEST(BrindleStreamWithProperties, DescribesItsStreamAndGivesItsIdentifierBack) {
  halmuControl::tFakeTaskFacade facade;
  tStatus2 status;
  const std::uint32_t id = facade.allocatePrimitiveID(status);
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tBrindleStreamWithProperties");
  ASSERT_NE(cls, nullptr);
  nTrell100::tObject* object = cls->newInstance(status.statusWord());
  auto* stream = nTrell100::cast<tBrindleStreamWithProperties>(object);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->construction().getCode(), 0);
  // All ones is the identifier of a stream that has not been given one by setTaskFacade().
  EXPECT_EQ(stream->getStreamIdentifier(), 0xFFFFFFFFu);
  stream->setTaskFacade(&facade, id);
  EXPECT_EQ(stream->getStreamIdentifier(), id);
  EXPECT_EQ(stream->slot1(), 35996u);
  EXPECT_EQ(stream->getBytesPerSample(), 4u);
  EXPECT_EQ(stream->slot5(), 0u);
  EXPECT_EQ(stream->slot6(), 0.0);
  ASSERT_NE(stream->inputStream(), nullptr);
  EXPECT_EQ(stream->getStream(), stream->inputStream()->___VlkGetTObject());
  EXPECT_EQ(stream->inputStream()->kind(), tBrindleInputStream::kNoKind);

  const nTrell100::tClass* own = nTrell100::tClass::forName("nCaddo200::iStreamWithProperties");
  ASSERT_NE(own, nullptr);
  // For its own interface the wrapper answers with the very object; the input stream inside it is
  // not offered this way and is reached through getStream() or inputStream().
  EXPECT_EQ(stream->getInterface(*own, status), object);
  EXPECT_EQ(stream->getInterface(*nTrell100::tClass::forName("nFluv100::iInputStream"), status), nullptr);
  tStatus2 failing(-1);
  EXPECT_EQ(stream->getInterface(*own, failing), nullptr);

  auto* device = reinterpret_cast<nHolvar100::tPlexBrindleDevice*>(&facade);  // never dereferenced
  stream->setDevice(device);
  EXPECT_EQ(stream->inputStream()->device(), device);
  stream->setDevice(nullptr);
  EXPECT_EQ(stream->inputStream()->device(), nullptr);

  // The wrapper owns the identifier once it is set: it stays outstanding until deleteInstance()
  // and is then returned to the facade, which must therefore outlive the wrapper.
  EXPECT_EQ(facade.outstandingIDs(), std::vector<std::uint32_t>{id});
  cls->deleteInstance(object, status.statusWord());
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_EQ(status.getCode(), 0);
}

}  // namespace
}  // namespace nHoldex100
