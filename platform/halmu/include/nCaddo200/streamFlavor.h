#pragma once
// nCaddo200's stream flavors: the opaque kinds of stream a terminal carries,
// made and destroyed by the factory.
#include <cstdint>

#include "nWenda100/status.h"

namespace nCaddo200 {

enum class tStreamFlavorKind : std::uint32_t { kInput = 0, kOutput = 1, kBufferOutput = 2 };

class iStreamFlavor {
 public:
  virtual ~iStreamFlavor() = default;
  virtual tStreamFlavorKind kind() const noexcept = 0;
};

class tStreamFlavorFactory {
 public:
  // Null while the status is failing; -50352 when it cannot be made.
  static iStreamFlavor* createInputStreamFlavor(nWenda100::tStatus2& status);
  static iStreamFlavor* createOutputStreamFlavor(nWenda100::tStatus2& status);
  static iStreamFlavor* createBufferOutputStreamFlavor(nWenda100::tStatus2& status);
  // Also with a failing status; null is ignored.
  static void destroyStreamFlavor(iStreamFlavor* flavor, nWenda100::tStatus2& status);
};

}  // namespace nCaddo200
