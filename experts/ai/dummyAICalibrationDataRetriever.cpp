#include "experts/ai/dummyAICalibrationDataRetriever.h"

#include <cmath>

#include "nArbo200/iAttribute.h"
#include "nArbo200/tAttribute.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tDummyAICalibrationDataRetriever, "nHoldex100::tDummyAICalibrationDataRetriever");

namespace {

constexpr char kSource[] = "tDummyAICalibrationDataRetriever";
constexpr std::uint32_t kSimulatedProperty = 0x58C00025u;
constexpr nArbo200::tAttributeID kRangeHigh = 6165;
constexpr nArbo200::tAttributeID kRangeLow = 6166;

// The current value of a range end; -89000 for a missing attribute or one
// of another kind, 0.0 for an end not read.
double rangeEnd(nArbo200::iChannelExpert& channel, nArbo200::tAttributeID id, nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0.0;
  auto* attribute = nTrell100::cast<nArbo200::tAttribute<double>>(channel.queryChannelAttributePtr(id, status));
  if (status.isFatal()) return 0.0;
  if (attribute == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return 0.0;
  }
  const double value = attribute->getCoercedValue(status);
  return status.isFatal() ? 0.0 : value;
}

}  // namespace

void tDummyAICalibrationDataRetriever::initialize(ItessaObjectEZPtr configuration,
                                                  const nHolvar100::tDeviceDescription* device,
                                                  nWenda100::tStatus2& status) {
  if (_device == nullptr) {
    if (device == nullptr) {
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, 53);
      return;
    }
    _device = device;
  }
  if (configuration.get() == nullptr) nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
  if (status.isFatal()) {
    _simulated = 0;
    return;
  }
  const std::uint32_t value = getObjectPropertyU32(configuration, kSimulatedProperty, status.statusWord());
  _simulated = value != 0 ? 1 : 0;
}

void tDummyAICalibrationDataRetriever::loadCalibrationData(nWenda100::tStatus2& status) { (void)status; }

void tDummyAICalibrationDataRetriever::getScalingCoefficients(nArbo200::tVector<double>& coefficients,
                                                              nArbo200::iChannelExpert* channel,
                                                              nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // Without a record there is no resolution to divide by.
  const nHolvar100::tAIDescription* ai = _device != nullptr ? _device->ai : nullptr;
  if (ai == nullptr || ai->converter == nullptr || ai->converter->adc == nullptr || channel == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    return;
  }
  const double low = rangeEnd(*channel, kRangeLow, status);
  const double high = rangeEnd(*channel, kRangeHigh, status);
  // Powers of two in floating point: 2^32 and a shift by a negative count
  // have no 32-bit integer value.
  const double bits = ai->converter->adc->attribute9025Word;
  const double divisor = std::exp2(bits) - (_simulated != 0 ? 2.0 : 0.0);
  double gain = 0.0;
  if (divisor == 0.0) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  } else {
    gain = (high - low) / divisor;
    const nHolvar100::tAISampleFormatBlock* format = ai->sampleFormat;
    if (format != nullptr && format->leftJustifiedFlag != 0) gain /= std::exp2(8.0 * format->bytesPerSample - bits);
  }
  coefficients.push_back(0.0);
  coefficients.push_back(gain);
}

void tDummyAICalibrationDataRetriever::getInfoBlock(nArbo200::tVector<std::uint8_t>& block,
                                                    nWenda100::tStatus2& status) {
  (void)block;
  (void)status;
}

void tDummyAICalibrationDataRetriever::getHardwareCoefficients(nArbo200::iChannelExpert* channel,
                                                               nArbo200::tVector<std::uint32_t>& words,
                                                               nWenda100::tStatus2& status) {
  (void)channel;
  if (status.isFatal()) return;
  words.clear();
  words.push_back(0u);
  words.push_back(0u);
}

void tDummyAICalibrationDataRetriever::setOffsetMode(std::uint32_t mode, nWenda100::tStatus2& status) {
  (void)mode;
  (void)status;
}

void tDummyAICalibrationDataRetriever::setOffset(double offset, nWenda100::tStatus2& status) {
  (void)offset;
  (void)status;
}

void tDummyAICalibrationDataRetriever::getCoefficients(nArbo200::tVector<double>& coefficients, std::uint32_t first,
                                                       std::uint32_t second, ItessaObjectEZPtr object,
                                                       nWenda100::tStatus2& status) {
  (void)first;
  (void)second;
  (void)object;
  if (status.isFatal()) return;
  coefficients.push_back(_pair[1]);
  coefficients.push_back(_pair[0]);
}

}  // namespace nHoldex100
