#pragma once
// iTEDSCommunicator, the host's access to the TEDS memory of sensors wired to a device's channels, which
// the TEDS runtime manager implements.

#include <cstdint>

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nQuill100 {

// Access to the TEDS memory of the sensors wired to a device's channels.
// The meaning of selectors and words belongs to the device's TEDS primitive.
class iTEDSCommunicator : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTEDSCommunicator, nTrell100::tObject);
  virtual void read(std::uint32_t selector, std::uint32_t byteCount, std::uint32_t thirdWord, std::uint8_t* buffer,
                    nWenda100::tStatus2& status) = 0;
  virtual void write(std::uint32_t selector, std::uint32_t secondWord, std::uint32_t byteCount,
                     const std::uint8_t* bytes, nWenda100::tStatus2& status) = 0;
  virtual void readFirstEightBytes(std::uint32_t selector, std::uint8_t (&buffer)[8], nWenda100::tStatus2& status) = 0;
  virtual void readSecondEightBytes(std::uint32_t selector, std::uint8_t (&buffer)[8], nWenda100::tStatus2& status) = 0;
  virtual void writeEightBytes(std::uint32_t selector, const std::uint8_t (&bytes)[8], nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t readWord(std::uint32_t selector, nWenda100::tStatus2& status) = 0;
};

}  // namespace nQuill100
