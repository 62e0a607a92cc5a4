#pragma once
// The routing library's topography: the inflated bytes and terminal-set
// names, and the decompressor that makes them.
#include <cstdint>
#include <string>
#include <vector>

#include "nTrell100/interfaces.h"

namespace nRilo210 {

// A device family's topography as the routing library plans on it.
struct tTopographyInformation {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> words;
  std::vector<std::string> terminalSetNames;
};

class iTopography : public virtual nTrell100::iCloneableExternalizable {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTopography, nTrell100::iCloneableExternalizable);
};

}  // namespace nRilo210
