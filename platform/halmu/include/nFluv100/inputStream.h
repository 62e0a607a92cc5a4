#pragma once
// nFluv100's input streams: iInputStream, the runtime stream the host reads
// raw codes from, and iReadTimeSink, which receives a read's timing.

#include <cstdint>

#include "bosku/time.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nFluv100 {

// The host's receiver of a read's timing (its slots 3 and 4).
class iReadTimeSink {
 public:
  // The absolute time at which the read began.
  virtual void setStartTime(const tSSTimeAbsolute& start, nWenda100::tStatus2& status) = 0;
  // The time between samples, 64.64 seconds.
  virtual void setSampleInterval(const tSSTimeAbsolute& interval, nWenda100::tStatus2& status) = 0;

 protected:
  ~iReadTimeSink() = default;
};

class iInputStream : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iInputStream, nTrell100::tObject);
  // Slot 0: up to count samples into samples, timeout in the platform
  // timer's unit 3; the number stored (fewer only with a failing status).
  virtual std::uint32_t read(std::uint32_t count, std::uint32_t timeout, std::uint32_t* samples, void* reserved,
                             iReadTimeSink* timeSink, nWenda100::tStatus2& status) = 0;
  // Slot 1: the host's; streams without it raise their own status.
  virtual void slot1(nWenda100::tStatus2& status) = 0;
};

}  // namespace nFluv100
