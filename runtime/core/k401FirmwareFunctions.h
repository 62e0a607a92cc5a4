#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "nFerro100/hwConfiguration.h"
#include "nPavo100/driver.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "win32/com.h"

namespace nHolvar100 {

// What the configuration-explorer services are asked for. Fields not
// listed stay zero.
struct tConfigurationSessionDescriptor {
  std::uint32_t size = 88;
  std::uint32_t kind = 0;
  const char16_t* name = nullptr;
  std::uint32_t flags = 0;
  std::uint8_t reserved1[20] = {};
  const char16_t* productName = nullptr;
  std::uint8_t reserved2[40] = {};
};
static_assert(sizeof(tConfigurationSessionDescriptor) == 88);
static_assert(offsetof(tConfigurationSessionDescriptor, name) == 0x08);
static_assert(offsetof(tConfigurationSessionDescriptor, flags) == 0x10);
static_assert(offsetof(tConfigurationSessionDescriptor, productName) == 0x28);

inline constexpr std::uint32_t kDescriptorKindSession = 34;
inline constexpr std::uint32_t kDescriptorKindNamedSession = 35;
inline constexpr std::uint32_t kDescriptorKindRegistration = 2;
inline constexpr std::uint32_t kDescriptorFlagsSession = 0x1840;
inline constexpr std::uint32_t kDescriptorFlagAlways = 0x40;

inline constexpr std::uint32_t kDriverControlDownloadFirmware = 29;

// Network functions of the K401 carriers: address resolution through the
// configuration-explorer services and firmware download.
class tK401FirmwareFunctions {
 public:
  // The services object lives in a heap cell (the holder); the
  // configuration interface is the services object's, not owned.
  struct tConfigurationSession {
    IUnknown** servicesHolder = nullptr;
    void* configuration = nullptr;
  };
  struct tConfigurationScope {
    nFerro100::tMHWConfiguration* configuration = nullptr;
    nWenda100::tStatus2* status = nullptr;
    std::uint32_t revert = 0;
  };

  // A services object for the descriptor, or null with the services' result
  // in status. The first success in the process also registers once.
  static IUnknown* createServicesObject(tConfigurationSessionDescriptor& descriptor,
                                        nWenda100::tStatus2& status) noexcept;
  // The same against a registration flag of the caller's, so tests start
  // from an unregistered process.
  static IUnknown* createServicesObject(tConfigurationSessionDescriptor& descriptor, std::atomic<bool>& registered,
                                        nWenda100::tStatus2& status) noexcept;
  static void openConfigurationSession(tConfigurationSession& session, const char16_t* name,
                                       nWenda100::tStatus2& status) noexcept;
  // Releases the services object and frees the holder; safe to repeat.
  static void releaseConfigurationSession(tConfigurationSession& session) noexcept;
  static void closeConfigurationSession(tConfigurationScope& scope) noexcept;

  // The device's IPv4 address with the resolver's bytes reversed; 0 when
  // simulated or when the status is or becomes an error.
  static std::uint32_t getIPAddress(const nTrell100::tGUID& device, std::uint32_t simulated,
                                    nWenda100::tStatus2& status) noexcept;
  // Sends the install folder's "fpgaFiles/<fileName>" through driver control 29.
  static void downloadFirmware(const char* fileName, nPavo100::iDriver* driver, nWenda100::tStatus2& status) noexcept;
};

}  // namespace nHolvar100
