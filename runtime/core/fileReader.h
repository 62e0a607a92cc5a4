#pragma once
// tFileReader, a whole file of the install folder's "fpgaFiles/" in platform memory (firmware for the
// downloads), and getInstallPath, which reads the install folder from the registry.

#include <cstdint>
#include <cstdio>

#include "bosku/memBlock.h"
#include "nWenda100/status.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"

namespace nHolvar100::nQVGarrow_1_0::nRegistryUtils {

// Reads the string value valueName of HKLM\key into out (units, no
// terminator, trailing NULs dropped). Does nothing while the record holds an
// error.
void getInstallPath(const char16_t* key, const char16_t* valueName, tSafeVector<char16_t>& out,
                    tStatusRecord& record) noexcept;

}  // namespace nHolvar100::nQVGarrow_1_0::nRegistryUtils

namespace nHolsek100 {

// The install folder is the value "Path" of this key; it ends with a separator.
inline constexpr char16_t kInstallPathKey[] = u"SOFTWARE\\Wow6432Node\\Qorvane\\QV-Vantor\\CurrentVersion";
inline constexpr char16_t kInstallPathValue[] = u"Path";
inline constexpr char16_t kFirmwareFolder[] = u"fpgaFiles/";

// Reads a whole file of the install folder's "fpgaFiles/" into platform
// memory. The bytes stay valid, and the file open, until the reader is
// destroyed.
class tFileReader {
 public:
  tFileReader() noexcept = default;
  ~tFileReader();
  tFileReader(const tFileReader&) = delete;
  tFileReader& operator=(const tFileReader&) = delete;

  // Null on failure or when status holds an error; size is the file length
  // (0 for an empty file, whose pointer is not null).
  void* readFile(const char* fileName, std::uint32_t& size, nWenda100::tStatus2& status) noexcept;
  void* _readWholeFile(const char16_t* fileName, std::uint32_t& size, nWenda100::tStatus2& status) noexcept;
  static void _getInstallPath(nHolvar100::tSafeVector<char16_t>& path, nWenda100::tStatus2& status) noexcept;

 private:
  void release() noexcept;

  tMemBlockReferenceBase _block;
  std::FILE* _file = nullptr;
};

}  // namespace nHolsek100
