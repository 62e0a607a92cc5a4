/*
 * Checks how a file below the install folder is read into memory, using a temporary folder on disk
 * and switches that make file, registry or allocation calls fail. The reader takes the install
 * path from the registry, appends fpgaFiles/ and the name, and returns a block that it owns
 * together with the open file until it is destroyed. Tests therefore compare the counts of live
 * allocations and open files with earlier ones, and where the reader still exists at that point
 * matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "installFolder.h"
#include "runtime/core/fileReader.h"
#include "win32Control/control.h"

namespace nHolsek100 {
namespace {

using win32Control::tFileFault;

class FileReader : public ::testing::Test {
 protected:
  void SetUp() override {
    win32Control::registryReset();
    // The reader joins the path without a separator, so the trailing slash has to be part of the
    // registered path.
    _folder.setPath(_folder.root() + "/");
    boskuControl::resetAllocator();
    // The baselines are taken last, after the set-up has made its own allocations.
    _live = boskuControl::liveAllocations();
    _files = win32Control::openFiles();
  }
  // Readers are locals of the test bodies and are gone by now, so both counts must be back at
  // their baselines. The fault is cleared first because it would otherwise outlive the test.
  void TearDown() override {
    win32Control::injectFileFault(tFileFault::kNone);
    boskuControl::resetAllocator();
    EXPECT_EQ(boskuControl::liveAllocations(), _live);
    EXPECT_EQ(win32Control::openFiles(), _files);
  }

  holvaruTest::tTempInstallFolder _folder;
  std::int64_t _live = 0;
  std::int64_t _files = 0;
};

TEST_F(FileReader, ReadsWholeFileAndKeepsItUntilDestroyed) {
  // The bytes include a zero and both line-ending characters, so a reader that treated the content
  // as text could not pass the comparison.
  const std::vector<std::uint8_t> bytes = {0x00, 0x11, 0xFF, 0x7E, 0x0A, 0x0D};
  _folder.write("fpgaFiles/image.bin", bytes);
  {
    tFileReader reader;
    nWenda100::tStatus2 status;
    std::uint32_t size = 99;
    const void* data = reader.readFile("image.bin", size, status);
    EXPECT_EQ(status.getCode(), 0);
    // These two checks end the test on failure, since memcmp must not be given a null pointer or
    // read past a shorter block.
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, bytes.size());
    EXPECT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(boskuControl::lastBlockAlignment(), 16u);  // the image is handed to the device as it lies
    // The line before checks the alignment that was requested, this one the address that was
    // delivered.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 0u);
    EXPECT_EQ(win32Control::openFiles(), _files + 1);  // open until the reader goes
  }
}

TEST_F(FileReader, ZeroLengthFileReadsWithSizeZero) {
  _folder.write("fpgaFiles/empty.bin", {});
  tFileReader reader;
  nWenda100::tStatus2 status;
  std::uint32_t size = 5;
  // Null means failure, so an empty file still has to give a pointer; only the size says that
  // there is nothing to read.
  EXPECT_NE(reader.readFile("empty.bin", size, status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(size, 0u);
}

TEST_F(FileReader, InstallPathIsJoinedWithoutAddingASeparator) {
  _folder.write("instfpgaFiles/joined.bin", {1, 2, 3});
  // The path ends in inst without a slash, so appending fpgaFiles/joined.bin gives
  // instfpgaFiles/joined.bin, the name written above.
  _folder.setPath(_folder.root() + "/inst");
  tFileReader reader;
  nWenda100::tStatus2 status;
  std::uint32_t size = 0;
  EXPECT_NE(reader.readFile("joined.bin", size, status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(size, 3u);
}

TEST_F(FileReader, FailuresGiveTheirCodeAndLineAndFreeEverything) {
  struct tCase {
    const char* what;
    tFileFault fault;
    std::size_t shortBytes;
    const char* file;
    std::int32_t code;
    // Both seeks fail with -50206 and only the line, 130 or 146, tells them apart. A missing file
    // and a failed open share code and line.
    std::uint32_t line;
  } cases[] = {
      {"missing file", tFileFault::kNone, 0, "missing.bin", -50204, 123},
      {"open fails", tFileFault::kOpen, 0, "image.bin", -50204, 123},
      {"seek to end fails", tFileFault::kSeekEnd, 0, "image.bin", -50206, 130},
      {"size unknown", tFileFault::kUnknownSize, 0, "image.bin", -50209, 139},
      {"seek to start fails", tFileFault::kSeekStart, 0, "image.bin", -50206, 146},
      {"short read", tFileFault::kShortRead, 3, "image.bin", -50207, 160},
  };
  _folder.write("fpgaFiles/image.bin", std::vector<std::uint8_t>(64, 0xA5));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto live = boskuControl::liveAllocations();
    win32Control::injectFileFault(c.fault, c.shortBytes);
    tFileReader reader;
    nWenda100::tStatus2 status;
    std::uint32_t size = 7;
    EXPECT_EQ(reader.readFile(c.file, size, status), nullptr);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_STREQ(status.getComponent(), "holvaru");
    EXPECT_STREQ(status.getFile(), "tFileReader");
    EXPECT_EQ(status.getLine(), c.line);
    EXPECT_EQ(size, 0u);
    // The reader is still alive here, so readFile itself must have closed the file and not left
    // that to the destructor.
    EXPECT_EQ(win32Control::openFiles(), _files);
    EXPECT_EQ(boskuControl::liveAllocations(), live);  // the block is freed at once
  }
}

TEST_F(FileReader, InstallPathFailuresComeFromTheRegistryUtilities) {
  struct tCase {
    const char* what;
    bool removeKey;
    // Both cases give -50204, the same code as a missing data file; the reported source name and
    // line show that the install path was the trouble.
    std::uint32_t line;
  } cases[] = {{"no key", true, 166}, {"value unreadable", false, 179}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    win32Control::registryReset();
    if (c.removeKey) {
      win32Control::registryRemoveKey(win32Control::tView::k64, holvaruTest::tTempInstallFolder::kKey);
    } else {
      // The reset above dropped the path, so it is registered again and only the query fails.
      _folder.setPath(_folder.root() + "/");
      win32Control::registryFailQuery(holvaruTest::tTempInstallFolder::kKey, "Path", ERROR_ACCESS_DENIED);
    }
    tFileReader reader;
    nWenda100::tStatus2 status;
    std::uint32_t size = 0;
    EXPECT_EQ(reader.readFile("image.bin", size, status), nullptr);
    EXPECT_EQ(status.getCode(), -50204);
    EXPECT_STREQ(status.getFile(), "nRegistryUtils");
    EXPECT_EQ(status.getLine(), c.line);
    EXPECT_EQ(win32Control::registryOpenKeysNow(), 0u);
  }
}

TEST_F(FileReader, ErrorStatusInDoesNothingAndWarningSurvives) {
  _folder.write("fpgaFiles/image.bin", {9});
  tFileReader reader;
  nWenda100::tStatus2 error(-1);
  std::uint32_t size = 4;
  const auto opens = win32Control::registryKeyOpenCount();
  EXPECT_EQ(reader.readFile("image.bin", size, error), nullptr);
  EXPECT_EQ(error.getCode(), -1);
  // The size is cleared even though the call is refused before the registry is opened.
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(win32Control::registryKeyOpenCount(), opens);

  // Positive codes are warnings: the read goes ahead and the code is still there afterwards. The
  // same reader works again after a refused call.
  nWenda100::tStatus2 warning(200011);
  EXPECT_NE(reader.readFile("image.bin", size, warning), nullptr);
  EXPECT_EQ(warning.getCode(), 200011);
  EXPECT_EQ(size, 1u);
}

TEST_F(FileReader, AllocationFailureAnywhereIsReportedWithoutLeaks) {
  _folder.write("fpgaFiles/image.bin", std::vector<std::uint8_t>(32, 1));
  bool succeeded = false;
  // Each round lets the failure strike one allocation later, until a read gets through. With five
  // allocations, rounds 1 to 5 would fail and round 6 succeed. The limit of 40 keeps a read that
  // never succeeds from looping forever.
  for (std::uint64_t n = 1; !succeeded && n < 40; ++n) {
    SCOPED_TRACE(n);
    const auto live = boskuControl::liveAllocations();
    {
      tFileReader reader;
      nWenda100::tStatus2 status;
      std::uint32_t size = 0;
      boskuControl::failAllocationAt(n);
      const void* data = reader.readFile("image.bin", size, status);
      boskuControl::failAllocationAt(0);
      succeeded = data != nullptr;
      if (!succeeded)
        EXPECT_EQ(status.getCode(), -50352);
      else
        EXPECT_EQ(size, 32u);
    }
    // Measured after the reader is gone, because a successful read keeps its block until then.
    EXPECT_EQ(boskuControl::liveAllocations(), live);
  }
  // Tells an end by success from an end by the limit.
  EXPECT_TRUE(succeeded);
}

}  // namespace
}  // namespace nHolsek100
