#pragma once
// tC8051CounterTest, the fixture of the counter mode tests: a counter device's configuration object, its
// device expert initialized on a fake task, and one channel made on a physical channel; with the terminal
// pairs the tests compare.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "configurationObjectAudit.h"
#include "experts/counter/c8051CounterDeviceExpert.h"
#include "experts/framework/configurationObject.h"
#include "ferrouControl/configurationObjects.h"
#include "flatReportItems.h"
#include "halmuControl/taskFacade.h"
#include "simulatedTerminals.h"

namespace holvaruTest {

// The {line, flag} of each terminal pair of a counter record.
inline std::vector<std::pair<int, int>> terminalPairs(const nHolvar100::tC8051CounterSettings& settings) {
  std::vector<std::pair<int, int>> pairs;
  for (const auto& t : settings.terminals) pairs.emplace_back(t.line, t.flag);
  return pairs;
}

class tC8051CounterTest : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    ferrouControl::tObjectSeed seed;
    seed.guid = terminals.dev1;
    seed.u32Properties[nHoldex100::kPropertyProductNumber] = 0x72CC;
    configuration = ferrouControl::addConfigurationObject(seed);
  }
  void TearDown() override {
    expert.reset();
    tConfigurationObjectTest::TearDown();
  }

 public:
  // A fresh device expert initialized under s.
  void makeExpert(nWenda100::tStatus2& s) {
    expert.reset(new (std::nothrow) nHoldex100::tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, s);
  }
  // The channel name on the physical channel of the device, kept in channel.
  nArbo200::iChannelExpert* createChannel(const char16_t* name, const char16_t* physical) {
    link.configuration = nArbo200::tPhysicalChannelConfiguration(nArbo200::tString(physical));
    link.configuration.setComponentGUID(terminals.dev1);
    channel = expert->createChannel(nArbo200::tString(name), nArbo200::tPhysicalChannelConfigurationItr(&link), status);
    return channel;
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* configuration = nullptr;
  std::unique_ptr<nHoldex100::tC8051CounterDeviceExpert> expert;
  nArbo200::tPhysicalChannelConfigurationLink link;
  nArbo200::iChannelExpert* channel = nullptr;
  nWenda100::tStatus2 status;
};

}  // namespace holvaruTest
