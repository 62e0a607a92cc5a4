#pragma once
// tScanCapacityRecord: a copy of a device record whose front end has a scan list of a capacity of its own,
// for the digitizer's scan-list tests and fuzzing.
#include <cstdint>

#include "runtime/core/deviceDescription.h"

namespace holvaruTest {

// Holds pointers into itself: neither copied nor moved.
struct tScanCapacityRecord {
  tScanCapacityRecord(const nHolvar100::tDeviceDescription& original, std::uint32_t capacity) : device(original) {
    ai = *original.ai;
    converter = *original.ai->converter;
    frontEnd = *converter.frontEnd;
    if (frontEnd.scanBlock != nullptr) scan = *frontEnd.scanBlock;
    scan.scanListCapacity = capacity;
    frontEnd.scanBlock = &scan;
    converter.frontEnd = &frontEnd;
    ai.converter = &converter;
    device.ai = &ai;
  }
  tScanCapacityRecord(const tScanCapacityRecord&) = delete;
  tScanCapacityRecord& operator=(const tScanCapacityRecord&) = delete;

  nHolvar100::tDeviceDescription device;
  nHolvar100::tAIDescription ai{};
  nHolvar100::tAIConverterDescription converter{};
  nHolvar100::tAIFrontEndDescription frontEnd{};
  nHolvar100::tAIScanBlock scan{};
};

}  // namespace holvaruTest
