#pragma once
// What the output channel tests share: a channel expert on a record of the
// device table (or an edited copy), over a fake task facade and simulated terminals.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "experts/ao/aoChannelExpert.h"
#include "experts/ao/dummyAOCalibrationDataRetriever.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "runtime/core/deviceDescription.h"
#include "simulatedTerminals.h"

namespace nHoldex100Test {

// Output records by their place in the table.
enum eAORecord : std::size_t { kUSBL502 = 4, kUSBL503 = 5, kUSBK415 = 28, kUSBK416 = 30, kUSBK417 = 32 };

struct AOChannel : ::testing::Test {
  AOChannel() {
    record = *nHolvar100::kDeviceDescriptions[kUSBK415];
    ao = *record.ao;
    record.ao = &ao;
  }

  // A record of the table as it stands, or the edited copy.
  void useRecord(eAORecord index) {
    record = *nHolvar100::kDeviceDescriptions[index];
    ao = *record.ao;
    record.ao = &ao;
  }

  nHoldex100::tAORefactorChannelExpert& make(const char16_t* physical = u"ao0", std::uint32_t index = 0,
                                             nHoldex100::tAORefactorChannelExpert* first = nullptr) {
    nWenda100::tStatus2 status;
    experts.emplace_back(new (std::nothrow) nHoldex100::tAORefactorChannelExpert(
        facade, &record, terminals.dev1, nullptr, first, nArbo200::tString(u"myChannel"), nArbo200::tString(physical),
        index, &retriever, terminals.utilities.get(), nArbo200::tString(u"Dev1"), status));
    EXPECT_EQ(status.getCode(), 0);
    return *experts.back();
  }

  template <class A, class T>
  static std::int32_t set(A& attribute, const T& value) {
    nWenda100::tStatus2 status;
    halmuControl::tAttributeAccess::hostSet(attribute, value, status);
    return status.getCode();
  }

  // The attribute IDs of a failing status's report items with tag 43.
  static std::vector<std::int64_t> reportedIDs(const nWenda100::tStatus2& status) {
    std::vector<std::int64_t> ids;
    if (status.getDescription() == nullptr) return ids;
    for (const auto& item : status.getDescription()->getReportItems()) {
      if (item.tag == 43 && !item.integers.empty()) ids.push_back(item.integers.front());
    }
    return ids;
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tDummyAOCalibrationDataRetriever retriever;
  nHolvar100::tDeviceDescription record{};
  nHolvar100::tAODescription ao{};
  std::vector<std::unique_ptr<nHoldex100::tAORefactorChannelExpert>> experts;
};

}  // namespace nHoldex100Test
