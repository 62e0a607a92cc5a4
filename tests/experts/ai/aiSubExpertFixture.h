#pragma once
// What the AI sub-expert tests share: records of the device table (or a copy with one field changed), the
// channel's attribute map over the AI channel hash on a fake task facade, and the report's item tags.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "experts/ai/committedAttributeChangeHandler.h"
#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100Test {

// Records by their place in the table, each checked against its name.
enum eRecord : std::size_t {
  kLumenkit = 2,
  kUSBL502 = 4,
  kK402 = 10,
  kK404 = 12,
  kK405 = 13,
  kK407 = 14,
  kK408 = 16,
  kK410 = 20,
  kK411 = 22,
  kK412 = 23,
  kK413 = 25,
};

inline const nHolvar100::tDeviceDescription& record(eRecord index) {
  static const char* const kNames[] = {"Lumenkit", "USB-L502", "USB-K402", "USB-K404", "USB-K405", "USB-K407",
                                       "USB-K408", "USB-K410", "USB-K411", "USB-K412", "USB-K413"};
  static const eRecord kIndices[] = {kLumenkit, kUSBL502, kK402, kK404, kK405, kK407,
                                     kK408,     kK410,    kK411, kK412, kK413};
  const nHolvar100::tDeviceDescription& found = *nHolvar100::kDeviceDescriptions[index];
  for (std::size_t i = 0; i < std::size(kIndices); ++i)
    if (kIndices[i] == index) {
      EXPECT_STREQ(found.productName, kNames[i]);
    }
  return found;
}

// A record whose AI description, converter and front end are copies, so a
// test can change one field of them.
struct tRecordCopy {
  nHolvar100::tDeviceDescription device;
  nHolvar100::tAIDescription ai;
  nHolvar100::tAIConverterDescription converter;
  nHolvar100::tAIFrontEndDescription frontEnd;

  explicit tRecordCopy(const nHolvar100::tDeviceDescription& original)
      : device(original), ai(*original.ai), converter(*ai.converter), frontEnd(*converter.frontEnd) {
    converter.frontEnd = &frontEnd;
    ai.converter = &converter;
    device.ai = &ai;
  }
  tRecordCopy(const tRecordCopy&) = delete;
  tRecordCopy& operator=(const tRecordCopy&) = delete;
};

// The channel's map over the AI channel hash, owned by a fake task.
struct tChannelMap {
  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tAIChannelExpertAttributeHash hash;
  nHoldex100::tPlexAttributeMap map;

  tChannelMap() {
    nWenda100::tStatus2 status;
    map.initialize(&facade, hash, status);
    EXPECT_EQ(status.getCode(), 0);
  }
};

// The digitizer's side of run-time changes: every call, and a code to raise.
class tRecordingChangeHandler final : public nHoldex100::iCommittedAttributeChangeHandler {
 public:
  struct tCall {
    std::u16string channel;
    const nHolvar100::tPhysicalInterval* range;
    std::uint32_t positive;
    std::uint32_t negative;
  };
  std::vector<tCall> calls;
  std::int32_t code = 0;

  void onCommittedRangeChange(const nZundes100::tCaseInsensitiveBasicString& channelName,
                              const nHolvar100::tPhysicalInterval* range, nWenda100::tStatus2& status) override {
    calls.push_back({channelName.toU16String(), range, 0, 0});
    if (code != 0) status.setCode(code);
  }
  void onCommittedInputChange(const nZundes100::tCaseInsensitiveBasicString& channelName, std::uint32_t positive,
                              std::uint32_t negative, nWenda100::tStatus2& status) override {
    calls.push_back({channelName.toU16String(), nullptr, positive, negative});
    if (code != 0) status.setCode(code);
  }
};

inline std::vector<std::int32_t> itemTags(const nWenda100::tStatus2& status) {
  std::vector<std::int32_t> tags;
  if (status.getDescription() != nullptr)
    for (const auto& item : status.getDescription()->getReportItems()) tags.push_back(item.tag);
  return tags;
}

inline const nWenda100::tReportItem& item(const nWenda100::tStatus2& status, std::size_t index) {
  return status.getDescription()->getReportItems().at(index);
}

}  // namespace nHoldex100Test
