/*
 * Checks how parseNameToComponentsW divides a UTF-16 name at the first slash and which names it
 * refuses. Both outputs start as "old", so the checks can tell a part that was set to empty from
 * one that was left alone. The status is an input as well as an output: one that already holds an
 * error keeps its code, and the outputs stay untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "nKalta100/nameParsing.h"

namespace {

using nZundes100::tCaseInsensitiveBasicString;

TEST(NameComponents, SplitsAtTheFirstSlash) {
  struct tCase {
    const char16_t* name;
    std::u16string device;
    std::u16string channel;
  };
  const tCase cases[] = {
      {u"Dev1/ai0", u"Dev1", u"ai0"}, {u"ai0", u"", u"ai0"}, {u"/ai0", u"", u"ai0"},
      {u"Dev1/", u"Dev1", u""},       {u"", u"", u""},       {u"/", u"", u""},
      {u"a/b/c", u"a", u"b/c"},
  };
  for (const tCase& c : cases) {
    tCaseInsensitiveBasicString device(u"old");
    tCaseInsensitiveBasicString channel(u"old");
    nWenda100::tStatus2 status;
    nKalta100::parseNameToComponentsW(c.name, device, channel, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(std::u16string(device.view()), c.device);
    EXPECT_EQ(std::u16string(channel.view()), c.channel);
  }
}

TEST(NameComponents, RefusesUnboundedNamesAndKeepsAnError) {
  // Exactly at the limit, so the name still passes. It has no slash, so all of it goes to channel
  // and device becomes empty.
  std::u16string longest(nKalta100::kMaxNameComponentsLength, u'x');
  tCaseInsensitiveBasicString device(u"old");
  tCaseInsensitiveBasicString channel(u"old");
  nWenda100::tStatus2 status;
  nKalta100::parseNameToComponentsW(longest.c_str(), device, channel, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(channel.size(), longest.size());

  const std::u16string tooLong = longest + u"x";
  for (const char16_t* name : {static_cast<const char16_t*>(nullptr), tooLong.c_str()}) {
    tCaseInsensitiveBasicString d(u"old");
    nWenda100::tStatus2 refused;
    nKalta100::parseNameToComponentsW(name, d, channel, refused);
    EXPECT_EQ(refused.getCode(), -50150);
    EXPECT_EQ(std::u16string(d.view()), u"old");
  }
  nWenda100::tStatus2 failed(-1);
  nKalta100::parseNameToComponentsW(u"Dev2/ai1", device, channel, failed);
  EXPECT_EQ(failed.getCode(), -1);
  // Empty is what the longest name left here; "Dev2" would mean that the call had run in spite of
  // the error.
  EXPECT_EQ(std::u16string(device.view()), u"");
}

}  // namespace
