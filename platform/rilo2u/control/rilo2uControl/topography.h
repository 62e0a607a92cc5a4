#pragma once
// Test controls of the decompressor and a user of topography classes by
// name: counts, faults and acquire/release.
#include <cstdint>

#include "nRilo230/topography.h"

// Test controls of the decompressor and a user of topography classes.
namespace rilo2uControl {

inline constexpr std::int32_t kInflateFailed = -89140;      // data not zlib, or cut short
inline constexpr std::int32_t kInflatedSizeWrong = -89141;  // inflated size not the stated one

struct tDecompressorCounts {
  std::uint64_t decompressions = 0;  // calls of decompressTopography
  std::uint64_t cleanups = 0;        // calls of cleanupTopographyDecompression
  std::int64_t live = 0;             // topographies made and not cleaned up
};
tDecompressorCounts decompressorCounts() noexcept;
void resetDecompressorCounts() noexcept;
// The next decompressions fail with code (0: none fail).
void failDecompression(std::int32_t code) noexcept;
void failCleanup(std::int32_t code) noexcept;

// Makes a topography by class name, as the routing library does.
class tTopographyUser {
 public:
  explicit tTopographyUser(const char* className);
  ~tTopographyUser();
  tTopographyUser(const tTopographyUser&) = delete;
  tTopographyUser& operator=(const tTopographyUser&) = delete;

  // Null when no class has the name or it is no topography.
  nRilo230::iReferenceCountingTopography* topography() const noexcept { return _topography; }
  void acquire(nWenda100::tStatus2& status) { _topography->acquire(status); }
  void release(nWenda100::tStatus2& status) { _topography->release(status); }

 private:
  nTrell100::tObject* _object = nullptr;
  const nTrell100::tClass* _class = nullptr;
  nRilo230::iReferenceCountingTopography* _topography = nullptr;
};

}  // namespace rilo2uControl
