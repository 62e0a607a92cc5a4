#pragma once
// nCaddo200's stream flavors: the opaque kinds of stream a terminal carries,
// made and destroyed by the factory.
#include <cstdint>

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCaddo200 {

enum class tStreamFlavorKind : std::uint32_t { kInput = 0, kOutput = 1, kBufferOutput = 2, kBufferInput = 3 };

class iStreamFlavor : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iStreamFlavor, nTrell100::tObject);
  virtual tStreamFlavorKind kind() const noexcept = 0;
};

// What a buffer input flavor answers through its cast.
class iBufferInputStreamFlavor : public virtual iStreamFlavor {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iBufferInputStreamFlavor, iStreamFlavor);
};

class tStreamFlavorFactory {
 public:
  // Null while the status is failing; -50352 when it cannot be made.
  static iStreamFlavor* createInputStreamFlavor(nWenda100::tStatus2& status);
  static iStreamFlavor* createOutputStreamFlavor(nWenda100::tStatus2& status);
  static iStreamFlavor* createBufferOutputStreamFlavor(nWenda100::tStatus2& status);
  // Casts to iBufferInputStreamFlavor.
  static iStreamFlavor* createBufferInputStreamFlavor(nWenda100::tStatus2& status);
  // Also with a failing status; null is ignored.
  static void destroyStreamFlavor(iStreamFlavor* flavor, nWenda100::tStatus2& status);
};

}  // namespace nCaddo200
