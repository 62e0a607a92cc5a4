#include <gtest/gtest.h>

#include <cstring>

#include "boskuControl/control.h"
#include "runtime/client/eolDriverClient.h"
#include "runtime/core/documentationKey.h"

namespace nHolvar100 {
namespace {

using nWenda100::tReportKind;
using nWenda100::tStatus2;

nPavo120::iDriverClient* createClient(std::int32_t& word) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tEOLDriverClient");
  if (cls == nullptr) return nullptr;
  return nTrell100::cast<nPavo120::iDriverClient>(cls->newInstance(word));
}

TEST(EOLDriverClient, VerifyAndStartFailWithTheDocumentationKeyAtTheirLines) {
  std::int32_t word = 0;
  nPavo120::iDriverClient* client = createClient(word);
  ASSERT_NE(client, nullptr);
  tStatus2 attachStatus;
  client->attach(nullptr, attachStatus);  // keeps nothing and never fails
  EXPECT_EQ(attachStatus.getCode(), 0);
  struct tCase {
    void (nPavo120::iDriverClient::*operation)(tStatus2&);
    std::uint32_t line;
  } cases[] = {{&nPavo120::iDriverClient::verify, 43}, {&nPavo120::iDriverClient::start, 53}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    tStatus2 status;
    (client->*c.operation)(status);
    EXPECT_EQ(status.getCode(), -209852);
    EXPECT_STREQ(status.getComponent(), "holvaru");
    EXPECT_STREQ(status.getFile(), "tEOLDriverClient");
    EXPECT_EQ(status.getLine(), c.line);
    ASSERT_NE(status.getDescription(), nullptr);
    const auto& items = status.getDescription()->getReportItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].tag, 435);
    EXPECT_EQ(items[0].kind, tReportKind::kWideString);
    ASSERT_EQ(items[0].strings.size(), 1u);
    EXPECT_EQ(items[0].strings[0], u"Wseriesdoc");
  }
  tStatus2 status;
  EXPECT_EQ(client->getInterface(*nTrell100::tClass::forName("nQuill100::iDeviceAttributes"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  std::int32_t deleteWord = 0;
  client->getClass()->deleteInstance(client, deleteWord);
}

TEST(EOLDriverClient, AnEarlierErrorStaysAndAWarningGivesWay) {
  tEOLDriverClient client;
  tStatus2 error;
  error._allocateImplementationObject(-50150, "other", "file", 7, nullptr);
  client.verify(error);
  EXPECT_EQ(error.getCode(), -50150);
  EXPECT_EQ(error.getLine(), 7u);
  tStatus2 warning(200011);
  client.start(warning);
  EXPECT_EQ(warning.getCode(), -209852);
}

TEST(EOLDriverClient, AFailedWideningLeavesTheItemOutButTheErrorStands) {
  tEOLDriverClient client;
  tStatus2 status;
  boskuControl::failAllocationAt(1);
  client.verify(status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), -209852);
  ASSERT_NE(status.getDescription(), nullptr);
  EXPECT_TRUE(status.getDescription()->getReportItems().empty());
}

TEST(EOLDriverInitializer, IsCreatedByNameAndDoesNothing) {
  std::int32_t word = 0;
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tEOLDriverInitializer");
  ASSERT_NE(cls, nullptr);
  auto* initializer = nTrell100::cast<nPavo100::iDriverInitializer>(cls->newInstance(word));
  ASSERT_NE(initializer, nullptr);
  tStatus2 status(200011);
  initializer->initialize(status);
  EXPECT_EQ(status.getCode(), 200011);
  cls->deleteInstance(initializer, word);
}

TEST(WidenString, CopiesEachByteAndDoesNothingAfterAnError) {
  tSafeVector<char16_t> wide;
  tStatus2 status;
  widenString("Ab\x7f", wide, status);
  EXPECT_EQ(std::u16string(wide.begin(), wide.end()), u"Ab\x7f");
  tStatus2 error(-1);
  widenString("xyz", wide, error);
  EXPECT_EQ(wide.size(), 3u);
  EXPECT_EQ(std::u16string(wide.begin(), wide.end()), u"Ab\x7f");
}

}  // namespace
}  // namespace nHolvar100
