#pragma once
// nCaddo200's terminal: where a task's data stream meets a device, the
// provider through which a device expert hands its terminals to the task, and
// the default buffer size of a continuous acquisition.
#include <cstdint>

#include "nArbo200/iItemAdder.h"
#include "nCaddo200/streamFlavor.h"
#include "nPavo100/environmentID.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCaddo200 {

class tTerminal {
 public:
  void setStreamFlavor(const iStreamFlavor* flavor, nWenda100::tStatus2& status) {
    if (status.isNotFatal()) _flavor = flavor, _calls[0] = ++_order;
  }
  void setEnvironment(const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status) {
    if (status.isNotFatal()) _environment = environment, _calls[1] = ++_order;
  }
  void setRawDataWidth(std::uint32_t width, nWenda100::tStatus2& status) {
    if (status.isNotFatal()) _width = width, _calls[2] = ++_order;
  }
  void setPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) {
    if (status.isNotFatal()) _primitiveID = id, _calls[3] = ++_order;
  }
  void setMaskingEnabled(std::uint32_t enabled, nWenda100::tStatus2& status) {
    if (status.isNotFatal()) _masking = enabled, _calls[4] = ++_order;
  }

  const iStreamFlavor* flavor() const noexcept { return _flavor; }
  const nPavo100::tEnvironmentID& environment() const noexcept { return _environment; }
  std::uint32_t rawDataWidth() const noexcept { return _width; }
  std::uint32_t primitiveID() const noexcept { return _primitiveID; }
  std::uint32_t maskingEnabled() const noexcept { return _masking; }
  // When each setter last ran (flavor, environment, width, ID, masking): 0 never.
  const std::uint32_t* setOrder() const noexcept { return _calls; }

 private:
  const iStreamFlavor* _flavor = nullptr;
  nPavo100::tEnvironmentID _environment;
  std::uint32_t _width = 0;
  std::uint32_t _primitiveID = 0xFFFFFFFFu;
  std::uint32_t _masking = 0;
  std::uint32_t _order = 0;
  std::uint32_t _calls[5] = {};
};

class iTerminalProviderExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTerminalProviderExpert, nTrell100::tObject);
  virtual void addTerminals(nArbo200::iItemAdder<tTerminal*>& adder, std::uint32_t& provided,
                            nWenda100::tStatus2& status) = 0;
};

// Samples per channel of a continuous acquisition's buffer when the user set
// none: 1000 up to 100 S/s, 10000 up to 10 kS/s, 100000 up to 1 MS/s, else
// 1000000 (a NaN or negative rate counts as the smallest).
std::uint64_t getDefaultContinuousBufferSize(double rate) noexcept;

}  // namespace nCaddo200
