/*
 * Stands in for the calibration source behind an AI channel. Tests fill the public vectors before
 * the channel computes its scaling and read the recorded calls afterwards. The shared part is a
 * template over the interface, so that the plain and the K405 retriever answer coefficient
 * requests alike.
 */
#pragma once
// A calibration data retriever for the AI channel tests: hands out the
// coefficients it was given, records the K405 offset calls and hands out
// the hardware words it was given.
#include <cstdint>
#include <vector>

#include "experts/framework/calibrationDataRetriever.h"

namespace nHoldex100Test {

template <class tInterface>
class tScriptedRetrieverOf : public tInterface {
 public:
  std::vector<double> coefficients;
  // Any value but 0 becomes the status code of getScalingCoefficients, which then adds no
  // coefficients; the call is counted all the same.
  std::int32_t failWith = 0;
  std::uint32_t coefficientCalls = 0;

  void initialize(nHoldex100::ItessaObjectEZPtr, const nHolvar100::tDeviceDescription*, nWenda100::tStatus2&) override {
  }
  void loadCalibrationData(nWenda100::tStatus2&) override {}
  void getScalingCoefficients(nArbo200::tVector<double>& out, nArbo200::iChannelExpert*,
                              nWenda100::tStatus2& status) override {
    ++coefficientCalls;
    if (failWith != 0) {
      status.setCode(failWith);
      return;
    }
    // Appends without clearing, so values already in the vector stay in front.
    for (double c : coefficients) out.push_back(c);
  }
  void getInfoBlock(nArbo200::tVector<std::uint8_t>&, nWenda100::tStatus2&) override {}
};

using tScriptedRetriever = tScriptedRetrieverOf<nHoldex100::iCalibrationDataRetriever>;

class tScriptedK405Retriever final : public tScriptedRetrieverOf<nHoldex100::iK405CalibrationDataRetriever> {
 public:
  std::vector<std::uint32_t> offsetModes;
  std::vector<double> offsets;

  std::vector<std::uint32_t> hardwareWords;
  std::vector<nArbo200::iChannelExpert*> hardwareCallers;

  void getHardwareCoefficients(nArbo200::iChannelExpert* channel, nArbo200::tVector<std::uint32_t>& words,
                               nWenda100::tStatus2&) override {
    // The caller is kept as a bare pointer, good for comparing while the channel lives.
    hardwareCallers.push_back(channel);
    for (std::uint32_t word : hardwareWords) words.push_back(word);
  }
  void setOffsetMode(std::uint32_t mode, nWenda100::tStatus2&) override { offsetModes.push_back(mode); }
  void setOffset(double offset, nWenda100::tStatus2&) override { offsets.push_back(offset); }
};

}  // namespace nHoldex100Test
