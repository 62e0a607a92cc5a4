#pragma once
// Driver parameters: REG_DWORD values of the module's service key, read once from their provider and then
// served from a process-wide cache.

#include <cstdint>

#include "nWenda100/status.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"
#include "win32/kernel.h"
#include "win32/registry.h"

namespace nTirra100 {

// Source of driver parameters.
class iGlobalDriverParametersDataProvider {
 public:
  virtual ~iGlobalDriverParametersDataProvider() = default;
  // Reads one 32-bit value; false when absent or failed (failure in status).
  virtual bool getU32(const char* moduleName, const char16_t* valueName, std::uint32_t& value,
                      std::int32_t& status) = 0;
};

// REG_DWORD values under HKLM\SYSTEM\CurrentControlSet\Services\<name>k\Parameters.
class tRegistryDriverParametersDataProvider final : public iGlobalDriverParametersDataProvider {
 public:
  bool getU32(const char* moduleName, const char16_t* valueName, std::uint32_t& value, std::int32_t& status) override;
  // Key path of a module's parameters, without a trailing 'u' or 'k' of its name.
  static void _buildKeyPath(const char* moduleName, nHolvar100::tSafeVector<char16_t>& keyPath, std::int32_t& status);

  static tRegistryDriverParametersDataProvider& instance() noexcept;
};

// Process-wide cache of driver parameters: each is read from its provider
// once, then served from the cache.
class tGlobalDriverParametersImpl {
 public:
  explicit tGlobalDriverParametersImpl(iGlobalDriverParametersDataProvider& provider) noexcept;
  ~tGlobalDriverParametersImpl();
  tGlobalDriverParametersImpl(const tGlobalDriverParametersImpl&) = delete;
  tGlobalDriverParametersImpl& operator=(const tGlobalDriverParametersImpl&) = delete;

  void getU32(const char16_t* name, std::uint32_t defaultValue, std::uint32_t& value, nWenda100::tStatus2& status);

  // The store the module uses.
  static tGlobalDriverParametersImpl& instance() noexcept;

 private:
  struct tEntry {
    nHolvar100::tSafeVector<char16_t> name;
    std::uint32_t value = 0;
  };

  nHolvar100::tStatusRecord _constructionStatus;
  CRITICAL_SECTION _lock;
  bool _lockCreated = false;
  iGlobalDriverParametersDataProvider* _provider;
  nHolvar100::tSafeVector<tEntry> _cache;  // sorted by name, plain UTF-16 order
};

}  // namespace nTirra100
