#include "runtime/core/k401FirmwareFunctions.h"

#include <atomic>

#include "bosku/allocator.h"
#include "nFerro100/addressResolver.h"
#include "runtime/core/driverParameters.h"
#include "runtime/core/fileReader.h"
#include "runtime/core/status.h"
#include "runtime/core/tessaServices.h"

namespace nHolvar100 {

namespace {

constexpr char kSource[] = "tK401FirmwareFunctions";
std::atomic<bool> gRegistered{false};

}  // namespace

IUnknown* tK401FirmwareFunctions::createServicesObject(tConfigurationSessionDescriptor& descriptor,
                                                       nWenda100::tStatus2& status) noexcept {
  return createServicesObject(descriptor, gRegistered, status);
}

IUnknown* tK401FirmwareFunctions::createServicesObject(tConfigurationSessionDescriptor& descriptor,
                                                       std::atomic<bool>& registered,
                                                       nWenda100::tStatus2& status) noexcept {
  tessaInitializeOnce();
  if (status.isFatal()) return nullptr;
  descriptor.flags |= kDescriptorFlagAlways;
  std::uint32_t result = 0;
  IUnknown* services = tessaGetConfigurationEx(&descriptor, &result);
  if (static_cast<std::int32_t>(result) >= 0 && !registered.exchange(true)) {
    tConfigurationSessionDescriptor registration;
    registration.kind = kDescriptorKindRegistration;
    registration.flags = kDescriptorFlagAlways;
    // Registering is all that is wanted; the object it hands out is released.
    if (IUnknown* handedOut = tessaGetConfigurationEx(&registration, &result)) handedOut->Release();
  }
  if (static_cast<std::int32_t>(result) < 0) {
    storeStatus(status, static_cast<std::int32_t>(result));
    if (services != nullptr) services->Release();
    return nullptr;
  }
  return services;
}

void tK401FirmwareFunctions::openConfigurationSession(tConfigurationSession& session, const char16_t* name,
                                                      nWenda100::tStatus2& status) noexcept {
  tConfigurationSessionDescriptor descriptor;
  descriptor.kind = kDescriptorKindSession;
  descriptor.flags = kDescriptorFlagsSession;
  descriptor.productName = u"Vantor";
  if (name != nullptr && name[0] != 0) {
    descriptor.kind = kDescriptorKindNamedSession;
    descriptor.name = name;
  }
  session.servicesHolder = static_cast<IUnknown**>(bskAllocate(sizeof(IUnknown*)));
  if (session.servicesHolder == nullptr) {
    storeStatus(status, kOutOfMemory);
    return;
  }
  *session.servicesHolder = createServicesObject(descriptor, status);
  if (status.isFatal()) {
    releaseConfigurationSession(session);
    return;
  }
  IUnknown* services = *session.servicesHolder;
  if (services == nullptr) {
    storeStatus(status, kNullPointer);
    return;
  }
  void* configuration = nullptr;
  const HRESULT result = services->QueryInterface(IID_ITessaConfiguration, &configuration);
  if (FAILED(result)) {
    storeStatus(status, result);
    return;
  }
  session.configuration = configuration;
  // The session keeps the pointer without the reference the query added.
  if (configuration != nullptr) static_cast<IUnknown*>(configuration)->Release();
}

void tK401FirmwareFunctions::releaseConfigurationSession(tConfigurationSession& session) noexcept {
  if (session.servicesHolder != nullptr) {
    if (*session.servicesHolder != nullptr) (*session.servicesHolder)->Release();
    bskFree(session.servicesHolder);
  }
  session.servicesHolder = nullptr;
  session.configuration = nullptr;
}

void tK401FirmwareFunctions::closeConfigurationSession(tConfigurationScope& scope) noexcept {
  if (scope.configuration == nullptr) return;
  if (scope.revert != 0) {
    nWenda100::tStatus2 reverted;
    nFerro100::tMHWConfiguration::revertConfiguration(scope.configuration, reverted);
    if (scope.status != nullptr) mergeStatus(*scope.status, reverted);
  }
  nWenda100::tStatus2 finalized;
  nFerro100::tMHWConfiguration::finalize(scope.configuration, finalized);
  if (scope.status != nullptr) mergeStatus(*scope.status, finalized);
  scope.configuration = nullptr;
}

std::uint32_t tK401FirmwareFunctions::getIPAddress(const nTrell100::tGUID& device, std::uint32_t simulated,
                                                   nWenda100::tStatus2& status) noexcept {
  if (status.isFatal() || simulated != 0) return 0;
  tConfigurationSession session;
  openConfigurationSession(session, u"", status);
  IUnknown* services = session.servicesHolder != nullptr ? *session.servicesHolder : nullptr;
  tConfigurationScope scope{nFerro100::tMHWConfiguration::initialize(services, status), &status, 0};
  if (status.isFatal()) {
    closeConfigurationSession(scope);
    releaseConfigurationSession(session);
    return 0;
  }
  std::uint32_t address = 0;
  {
    nFerro100::tAddressResolver resolver(scope.configuration, device, status);
    std::uint32_t timeout = 0;
    nTirra100::tGlobalDriverParametersImpl::instance().getU32(u"DiscoveryTimeout", 2500, timeout, status);
    address = resolver.resolve(timeout, status);
  }
  closeConfigurationSession(scope);
  releaseConfigurationSession(session);
  if (status.isFatal()) return 0;
  return (address >> 24) | ((address >> 8) & 0xFF00u) | ((address << 8) & 0xFF0000u) | (address << 24);
}

void tK401FirmwareFunctions::downloadFirmware(const char* fileName, nPavo100::iDriver* driver,
                                              nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return;
  if (driver == nullptr) {
    raiseStatus(status, kNullPointer, kSource, 22);
    return;
  }
  nHolsek100::tFileReader reader;
  std::uint32_t size = 0;
  const void* data = reader.readFile(fileName, size, status);
  bool sent = false;
  if (status.isNotFatal() && size != 0 && data != nullptr) {
    const nPavo100::tFixedSizeControlParameterBlock image(data, size);
    driver->control(kDriverControlDownloadFirmware, &image, nullptr, status);
    sent = true;
  }
  if (!sent && status.isNotFatal()) raiseStatus(status, kFileSizeUnavailable, kSource, 31);
}

}  // namespace nHolvar100
