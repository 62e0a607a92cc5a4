#pragma once
// The task API's private tasks (MAPICreateTask, MAPICreateChannel, MAPIDestroyTask), their attributes in a
// transaction, their steps and reader, the colon-syntax channel expansion and the device value get223B.

#include <cstdint>
#include <string>

#include "nWenda100/status.h"
#include "runtime/core/safeVector.h"

namespace nKalta100 {

// Reads a task's samples: N per channel, interleaved by sample, into the
// caller's buffer; returns the samples read per channel.
class iTaskReader {
 public:
  virtual std::uint32_t readRaw16(std::uint32_t samplesPerChannel, std::int16_t* buffer,
                                  nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t readRaw32(std::uint32_t samplesPerChannel, std::int32_t* buffer,
                                  nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t readScaled(std::uint32_t samplesPerChannel, double* buffer, nWenda100::tStatus2& status) = 0;

 protected:
  ~iTaskReader() = default;
};

// A task. Attributes are set inside an attribute transaction; the numbered
// steps are the host's (what they do belongs to it). Every operation does
// nothing while the status is an error.
class tTask {
 public:
  virtual ~tTask() = default;
  virtual void slot2(nWenda100::tStatus2& status) = 0;
  virtual void slot4(nWenda100::tStatus2& status) = 0;
  virtual void slot5(nWenda100::tStatus2& status) = 0;
  virtual void slot6(nWenda100::tStatus2& status) = 0;
  virtual void slot7(nWenda100::tStatus2& status) = 0;
  virtual void slot8(nWenda100::tStatus2& status) = 0;

  virtual void beginAttributeTransaction(nWenda100::tStatus2& status) = 0;
  virtual void endAttributeTransaction(nWenda100::tStatus2& status) = 0;
  virtual void setChannelF64(std::uint32_t id, double value, nWenda100::tStatus2& status) = 0;
  virtual void setChannelI32(std::uint32_t id, std::int32_t value, nWenda100::tStatus2& status) = 0;
  virtual void setChannelString(std::uint32_t id, const char16_t* value, nWenda100::tStatus2& status) = 0;
  virtual void setTimingI32(std::uint32_t id, std::int32_t value, nWenda100::tStatus2& status) = 0;
  virtual void setTimingF64(std::uint32_t id, double value, nWenda100::tStatus2& status) = 0;
  virtual void setTimingU32(std::uint32_t id, std::uint32_t value, nWenda100::tStatus2& status) = 0;
  virtual void setTimingU64(std::uint32_t id, std::uint64_t value, nWenda100::tStatus2& status) = 0;
  virtual double getReadF64(std::uint32_t id, nWenda100::tStatus2& status) = 0;
  virtual void setReadF64(std::uint32_t id, double value, nWenda100::tStatus2& status) = 0;
  // Null when the task has none.
  virtual iTaskReader* getReader() = 0;
};

// A task on the host (empty name, two texts, registrar, host name); null
// when the status is or becomes an error.
tTask* MAPICreateTask(const char16_t* name, const char16_t* text1, const char16_t* text2, void* registrar,
                      const char16_t* host, nWenda100::tStatus2& status);
void MAPICreateChannel(tTask* task, const char16_t* name, const char16_t* physicalChannel, std::uint32_t measurement,
                       std::uint32_t type, std::uint32_t grouping, const char16_t* text, nWenda100::tStatus2& status);
// Null is accepted; runs whatever the status holds.
void MAPIDestroyTask(tTask* task, void* registrar, nWenda100::tStatus2& status);
// "Dev1/ai0:3" appends "Dev1/ai0" .. "Dev1/ai3"; a name without a range
// appends itself. A range that is not two numbers gives -50150.
void parseColonSyntaxStringToVectorW(const char16_t* names, nHolvar100::tSafeVector<std::u16string>& out,
                                     nWenda100::tStatus2& status);
// A value of the named device, as the host holds it.
double get223B(const char16_t* deviceName, nWenda100::tStatus2& status);

}  // namespace nKalta100
