#pragma once
// tSoftwareQuarterBridgeCompletionBridgeNullCalibration: nulls a task's bridge channels by measuring each
// channel's reading on a temporary copy of the task and storing it as the initial bridge voltage.

#include <cstdint>

#include "nArbo200/iAttribute.h"
#include "nArbo200/tAttributeID.h"
#include "nKalta100/task.h"
#include "nTosk100/bridgeNullCalibration.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

using nArbo200::tString;
using nArbo200::tVector;

// Scaled values of the channels read, one vector per channel in list order.
using tChannelSamples = tVector<tVector<double>>;

// Stateless: one instance serves any number of calls and tasks.
class tSoftwareQuarterBridgeCompletionBridgeNullCalibration : public virtual nTrell100::tObject,
                                                              public nTosk100::iBridgeNullCalibration {
 public:
  HOLVARU_BROKER_CLASS(tSoftwareQuarterBridgeCompletionBridgeNullCalibration, nTosk100::iBridgeNullCalibration);

  void performBridgeNull(nKalta100::tTask& task, const tVector<tString>& channelNames,
                         nWenda100::tStatus2& status) override;

  // Each listed channel's mean reading goes to its initial bridge voltage.
  void measureInitialBridgeVoltages(nKalta100::tTask& task, const tVector<tString>& channelNames,
                                    nWenda100::tStatus2& status);
  // The first listed channel's attribute as the task's channel manager
  // answers it (not owned), or null.
  nArbo200::iAttribute* findTaskChannelAttribute(nKalta100::tTask& task, const tVector<tString>& channels,
                                                 nArbo200::tAttributeID id, nWenda100::tStatus2& status);

  // A finite acquisition of count samples per channel at rate, jointly or,
  // when that fails, one temporary task per channel.
  void acquireRawSamples(nKalta100::tTask& task, const tVector<tString>& channels, double rate, std::uint32_t count,
                         tChannelSamples& samples, nWenda100::tStatus2& status);
  // A copy of task with only the listed channels (all for an empty list),
  // timed for the acquisition; the caller destroys it.
  void createTemporaryTask(nKalta100::tTask& task, const tVector<tString>& channels, double rate, std::uint32_t count,
                           nKalta100::tTask** newTask, nWenda100::tStatus2& status);
  // Reads the raw codes and scales them with each channel's coefficients.
  void scaleRawSamples(nKalta100::tTask& newTask, const tVector<tString>& channels, std::uint32_t count, double timeout,
                       tChannelSamples& samples, nWenda100::tStatus2& status);
};

// value = c0 + c1 x + c2 x^2 + ... of each code, x signed when the range's
// low end is below 0; out[0 .. count) receives the values.
void evaluateRawCodes(const tVector<double>& coefficients, bool signedCodes, const std::uint32_t* codes,
                      std::uint32_t count, double* out) noexcept;

}  // namespace nHoldex100
