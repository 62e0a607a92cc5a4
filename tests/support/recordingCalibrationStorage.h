#pragma once
// tRecordingCalibrationStorage: an nTosk110::iCalibrationStorage for tests that records every buffered value
// write (its context's keys and the value) and does nothing else.

#include <cstdint>
#include <optional>
#include <vector>

#include "nDova100/value.h"
#include "nTosk110/calibrationContext.h"
#include "nTosk110/calibrationStorage.h"

namespace holvaruTest {

struct tStoredValue {
  std::optional<std::uint32_t> polynomial;  // 10721
  std::uint32_t coefficient = 0;            // 10717
  std::optional<double> lower;              // 6166
  std::optional<double> upper;              // 6165
  nDova100::tValue value;
};

class tRecordingCalibrationStorage final : public nTosk110::iCalibrationStorage {
 public:
  std::vector<tStoredValue> writes;

  void open(nWenda100::tStatus2&) override {}
  void close(nWenda100::tStatus2&) override {}
  void selectArea(std::uint32_t, nWenda100::tStatus2&) override {}
  std::uint32_t getSelectedArea(nWenda100::tStatus2&) override { return 0; }
  std::uint32_t verifyImage(nWenda100::tStatus2&) override { return 0; }
  void beginRead(nWenda100::tStatus2&) override {}
  void beginWrite(nWenda100::tStatus2&) override {}
  void endSession(nWenda100::tStatus2&) override {}
  void commit(nWenda100::tStatus2&) override {}
  void storageOperation9(nWenda100::tStatus2&) override {}
  void copyExternalToSelfArea(nWenda100::tStatus2&) override {}
  void writeValueNow(const nTosk110::tCalibrationContext&, const nDova100::tValue&, nWenda100::tStatus2&) override {}
  void writeValueBuffered(const nTosk110::tCalibrationContext& context, const nDova100::tValue& value,
                          nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    tStoredValue stored;
    if (context.contains(10721)) stored.polynomial = context.getU32(10721, status);
    stored.coefficient = context.getU32(10717, status);
    if (context.contains(6166)) stored.lower = context.getF64(6166, status);
    if (context.contains(6165)) stored.upper = context.getF64(6165, status);
    stored.value = value;
    writes.push_back(stored);
  }
  void readValueFromDevice(const nTosk110::tCalibrationContext&, nDova100::tValue&, nWenda100::tStatus2&) override {}
  void readValueFromCache(const nTosk110::tCalibrationContext&, nDova100::tValue&, nWenda100::tStatus2&) override {}
};

}  // namespace holvaruTest
