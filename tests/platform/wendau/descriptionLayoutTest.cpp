/*
 * Builds a status description item by item, raises an error with it and reads the items back from
 * the status. Headers, line breaks and values must keep their order through the raise, because the
 * text depends on it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "nWenda100/description.h"
#include "nWenda100/status.h"

namespace {

using namespace nWenda100;

// Headers and line breaks stay in order among the items, through a raise.
TEST(StatusDescriptionLayout, HeaderAndLineBreaksKeepTheirPlace) {
  tStatus2 scratch;
  tStatus2Description description;
  description.addHeaderItem(86, scratch);
  description.addLineBreak(scratch);
  description.addReportItem(166, tPropertyIDReportable(6132), scratch);
  description.addReportItem(83, tEnumPropertyReportable(6132, 10200), scratch);
  description.addLineBreak(scratch);
  description.addReportItem(83, tIntrinsicTypeReportable<double>(0.002), scratch);

  tStatus2 status;
  status._allocateImplementationObject(-201172, "holvaru", "tAICouplingSubExpert", 104, &description);
  ASSERT_NE(status.getDescription(), nullptr);
  const std::vector<tReportItem>& items = status.getDescription()->getReportItems();
  const std::vector<tReportKind> kinds = {tReportKind::kHeader, tReportKind::kLineBreak, tReportKind::kPropertyID,
                                          tReportKind::kEnum,   tReportKind::kLineBreak, tReportKind::kF64};
  ASSERT_EQ(items.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(items[i].kind, kinds[i]) << i;
  // A header carries just its tag and no numbers, hence the bare [86] in the text.
  EXPECT_EQ(items[0].tag, 86);
  EXPECT_TRUE(items[0].integers.empty());
  // A line break becomes a newline, the enum item shows its value 10200 and not its property 6132,
  // and the double is printed with six decimals.
  EXPECT_EQ(status.getDescription()->toString(), "[86]\n[166: 6132][83: 10200]\n[83: 0.002000]");
}

}  // namespace
