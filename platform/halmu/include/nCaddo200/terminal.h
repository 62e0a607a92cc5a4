#pragma once
// The stream layer's terminals: tTerminal (environment, raw data width, primitive ID, stream flavor), the
// terminal provider experts hand them through, the stream flavors and their factory, and the default
// buffer size of a continuous acquisition.
#include <cstdint>

#include "nArbo200/iItemAdder.h"
#include "nPavo100/environmentID.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCaddo200 {

// How a terminal's data is streamed; made and destroyed by tStreamFlavorFactory.
class iStreamFlavor : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iStreamFlavor, nTrell100::tObject);
};

class iBufferInputStreamFlavor : public virtual iStreamFlavor {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iBufferInputStreamFlavor, iStreamFlavor);
};

class tStreamFlavorFactory {
 public:
  // Null on a negative status, or with -50352 when the allocation fails.
  static iStreamFlavor* createInputStreamFlavor(nWenda100::tStatus2& status);
  // Answers iBufferInputStreamFlavor through its cast.
  static iStreamFlavor* createBufferInputStreamFlavor(nWenda100::tStatus2& status);
  // Either kind, null allowed.
  static void destroyStreamFlavor(iStreamFlavor* flavor) noexcept;
};

// Where the data of a primitive arrives: copyable, compared field by field.
class tTerminal {
 public:
  void setEnvironment(const nPavo100::tEnvironmentID& environment) { _environment = environment; }
  void setRawDataWidth(std::uint32_t width) noexcept { _rawDataWidth = width; }
  void setPrimitiveID(std::uint32_t id) noexcept { _primitiveID = id; }
  void setStreamFlavorPtr(iStreamFlavor* flavor) noexcept { _streamFlavor = flavor; }

  const nPavo100::tEnvironmentID& getEnvironment() const noexcept { return _environment; }
  std::uint32_t getRawDataWidth() const noexcept { return _rawDataWidth; }
  std::uint32_t getPrimitiveID() const noexcept { return _primitiveID; }
  iStreamFlavor* getStreamFlavorPtr() const noexcept { return _streamFlavor; }

 private:
  nPavo100::tEnvironmentID _environment;
  std::uint32_t _rawDataWidth = 0;
  std::uint32_t _primitiveID = 0;
  iStreamFlavor* _streamFlavor = nullptr;
};

class iTerminalProviderExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTerminalProviderExpert, nTrell100::tObject);
  using tAdder = nArbo200::iItemAdder<tTerminal>;
  // Slot 0: provided = 1 when this expert handed the task's terminals.
  virtual void addTerminals(tAdder& adder, std::uint32_t& provided, nWenda100::tStatus2& status) = 0;
};

// Samples per channel of a continuous acquisition's buffer when the user set
// none: 1000 up to 100 S/s, 10000 up to 10 kS/s, 100000 up to 1 MS/s, else
// 1000000 (a NaN or negative rate counts as the smallest).
std::uint64_t getDefaultContinuousBufferSize(double rate) noexcept;

}  // namespace nCaddo200
