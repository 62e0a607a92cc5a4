#include "calibration/bufferManagedAIRuntimeManager.h"

#include "bosku/allocator.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

namespace {

constexpr char kSource[] = "tAICalibrationTaskManager";
using nWenda100::tStatus2;

// No branch per sample: the stride walk adds four a pass.
template <class T>
double average(const T* buffer, std::uint32_t samplesPerChannel, std::uint32_t channelCount,
               std::uint32_t channel) noexcept {
  const T* sample = buffer + channel;
  const std::size_t stride = channelCount;
  double sum = 0.0;
  std::uint32_t k = 0;
  for (; k + 4 <= samplesPerChannel; k += 4, sample += 4 * stride) {
    sum += (static_cast<double>(sample[0]) + static_cast<double>(sample[stride])) +
           (static_cast<double>(sample[2 * stride]) + static_cast<double>(sample[3 * stride]));
  }
  for (; k < samplesPerChannel; ++k, sample += stride) sum += static_cast<double>(*sample);
  return sum / samplesPerChannel;
}

}  // namespace

tBufferManagedAIRuntimeManager::~tBufferManagedAIRuntimeManager() { bskFree(_rawBuffer); }

iAIRuntimeManager* tBufferManagedAIRuntimeManager::castTo(tAIRuntimeManagerClass wanted) noexcept {
  return wanted == tAIRuntimeManagerClass::kRuntimeManagerInterface ||
                 wanted == tAIRuntimeManagerClass::kBufferManagedRuntimeManager
             ? this
             : nullptr;
}

const iAIRuntimeManager* tBufferManagedAIRuntimeManager::castTo(tAIRuntimeManagerClass wanted) const noexcept {
  return const_cast<tBufferManagedAIRuntimeManager*>(this)->castTo(wanted);
}

void tBufferManagedAIRuntimeManager::slot3(tStatus2& status) { (void)status; }
void tBufferManagedAIRuntimeManager::slot12(tStatus2& status) { (void)status; }

void tBufferManagedAIRuntimeManager::setSampleWidth(std::uint32_t bytes, tStatus2& status) {
  if (status.isNotFatal()) _sampleWidth = bytes;
}

std::uint32_t tBufferManagedAIRuntimeManager::getSampleWidth(tStatus2& status) {
  return status.isFatal() ? 0 : _sampleWidth;
}

void tBufferManagedAIRuntimeManager::getBuffer(void*& buffer, tStatus2& status) {
  if (status.isNotFatal()) buffer = _rawBuffer;
}

void tBufferManagedAIRuntimeManager::prepareBuffer(std::uint32_t samplesPerChannel, std::uint32_t channelCount,
                                                   std::uint32_t signedSamples, tStatus2& status) {
  if (status.isFatal()) return;
  bskFree(_rawBuffer);
  _rawBuffer = nullptr;
  _samplesPerChannel = samplesPerChannel;
  _channelCount = channelCount;
  _signedSamples = signedSamples;
  const std::size_t element = _sampleWidth <= 2 ? 2 : 4;
  const std::size_t bytes = std::size_t{samplesPerChannel} * channelCount * element;
  _rawBuffer = bskAllocate(bytes > 0 ? bytes : element);
  if (_rawBuffer == nullptr) raiseStatus(status, kOutOfMemory, kSource, __LINE__);
}

void tBufferManagedAIRuntimeManager::readScaled(double* out, tStatus2& status) {
  if (status.isFatal()) return;
  if (_rawBuffer == nullptr) {
    raiseStatus(status, kNullPointer, kSource, __LINE__);
    return;
  }
  read(_rawBuffer, status);
  if (status.isFatal()) return;
  for (std::uint32_t c = 0; c < _channelCount; ++c) {
    if (_sampleWidth == 2) {
      out[c] =
          _signedSamples != 0
              ? averageChannel(static_cast<const std::int16_t*>(_rawBuffer), _samplesPerChannel, _channelCount, c)
              : averageChannel(static_cast<const std::uint16_t*>(_rawBuffer), _samplesPerChannel, _channelCount, c);
    } else {
      out[c] =
          _signedSamples != 0
              ? averageChannel(static_cast<const std::int32_t*>(_rawBuffer), _samplesPerChannel, _channelCount, c)
              : averageChannel(static_cast<const std::uint32_t*>(_rawBuffer), _samplesPerChannel, _channelCount, c);
    }
  }
}

double tBufferManagedAIRuntimeManager::averageChannel(const std::int16_t* buffer, std::uint32_t samplesPerChannel,
                                                      std::uint32_t channelCount, std::uint32_t channel) noexcept {
  return average(buffer, samplesPerChannel, channelCount, channel);
}
double tBufferManagedAIRuntimeManager::averageChannel(const std::uint16_t* buffer, std::uint32_t samplesPerChannel,
                                                      std::uint32_t channelCount, std::uint32_t channel) noexcept {
  return average(buffer, samplesPerChannel, channelCount, channel);
}
double tBufferManagedAIRuntimeManager::averageChannel(const std::int32_t* buffer, std::uint32_t samplesPerChannel,
                                                      std::uint32_t channelCount, std::uint32_t channel) noexcept {
  return average(buffer, samplesPerChannel, channelCount, channel);
}
double tBufferManagedAIRuntimeManager::averageChannel(const std::uint32_t* buffer, std::uint32_t samplesPerChannel,
                                                      std::uint32_t channelCount, std::uint32_t channel) noexcept {
  return average(buffer, samplesPerChannel, channelCount, channel);
}

}  // namespace nHolvar100
