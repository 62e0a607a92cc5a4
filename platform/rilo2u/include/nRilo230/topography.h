#pragma once
// The reference-counting topography interface the module's topography
// classes implement: acquire before use, release after.
#include <cstdint>

#include "bosku/version.h"
#include "nRilo210/topography.h"
#include "nWenda100/status.h"

namespace nRilo230 {

// A topography shared by all instances of its class: acquire before use,
// release after; getTopography is valid in between.
class iReferenceCountingTopography : public virtual nRilo210::iTopography {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iReferenceCountingTopography, nRilo210::iTopography);
  virtual const nRilo210::tTopographyInformation* getTopography() const = 0;
  virtual void acquire(nWenda100::tStatus2& status) = 0;
  virtual void release(nWenda100::tStatus2& status) = 0;
};

// Inflates a family's compressed topography (zlib).
class tDecompressor {
 public:
  // Null and an error when the data do not inflate to exactly
  // decompressedSize bytes; context is the decompressor's own.
  static const nRilo210::tTopographyInformation* decompressTopography(
      const tSSVersion& version, std::uint32_t decompressedSize, const std::uint8_t* data, std::uint32_t dataSize,
      const std::uint32_t* words, std::uint32_t wordCount, const char* const* terminalSetNames, void*& context,
      std::int32_t& status);
  // Frees what decompressTopography made; topography and context become null.
  static void cleanupTopographyDecompression(const nRilo210::tTopographyInformation*& topography, void*& context,
                                             std::int32_t& status);
};

}  // namespace nRilo230
