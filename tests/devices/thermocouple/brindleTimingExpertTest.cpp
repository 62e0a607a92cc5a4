/*
 * Checks that the timing expert can be created by its class name, takes its defaults from a device
 * description and answers lookups by attribute identifier. initialize() has to run before the
 * attributes are asked for, and the test owns the expert and deletes it.
 */
#include <gtest/gtest.h>

#include "devices/thermocouple/brindleTimingExpert.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/objectStream.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

TEST(BrindleTimingExpert, MadeByNameItHoldsItsThreeAttributesWithTheProductsDefaults) {
  tStatus2 status;
  const nHolvar100::tDeviceDescription* device = nHolvar100::findDeviceDescription(29879, status);
  ASSERT_NE(device, nullptr);
  auto* expert =
      nHolvar100::createByName<nArbo200::iTimingExpert>("nHoldex100::tBrindleTimingExpert", status.statusWord());
  auto* timing = nTrell100::cast<tBrindleTimingExpert>(expert);
  ASSERT_NE(timing, nullptr);
  halmuControl::tFakeTaskFacade facade;
  timing->initialize(facade, *device, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(timing->taskFacade(), &facade);
  for (nArbo200::tAttributeID id : {4864u, 4880u, 4935u}) {
    nArbo200::iAttribute* attribute = expert->getAttributePtr(id, status);
    ASSERT_NE(attribute, nullptr) << id;
    EXPECT_EQ(attribute->getID(), id);
  }
  // Unknown identifiers, and a known one asked for with a name, give null without an error: the
  // status is still 0 after the export.
  EXPECT_EQ(expert->getAttributePtr(6252, status), nullptr);
  EXPECT_EQ(expert->getAttributePtr(4864, nArbo200::tString(u"x"), status), nullptr);
  EXPECT_EQ(expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status), nullptr);
  EXPECT_EQ(expert->queryReserved(status), nullptr);
  // With a failing status even the existing attribute 4864 is not handed out.
  tStatus2 failing(-1);
  EXPECT_EQ(expert->getAttributePtr(4864, failing), nullptr);

  nTrell100::tMemoryObjectWriter writer;
  expert->exportTimingAttributes(writer, status);
  EXPECT_EQ(status.getCode(), 0);
  // Only values the user set are exported; the defaults are the product's.
  EXPECT_TRUE(writer.bytes().empty());
  delete expert;
}

}  // namespace
}  // namespace nHoldex100
