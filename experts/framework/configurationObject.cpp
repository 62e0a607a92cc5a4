/*
 * Converts failing HRESULTs into status codes and builds the guarded property read on that
 * conversion. Zero and positive results leave the status untouched.
 */
#include "experts/framework/configurationObject.h"

#include "runtime/core/status.h"

namespace nHoldex100 {

bool storeConfigurationResult(HRESULT result, std::int32_t& statusCode) noexcept {
  if (result >= 0) return false;
  nHolvar100::storeStatus(statusCode,
                          result == kConfigurationCallFailedResult ? nHolvar100::kConfigurationCallFailed : result);
  return true;
}

bool storeConfigurationResult(HRESULT result, nWenda100::tStatus2& status) noexcept {
  if (result >= 0) return false;
  nHolvar100::storeStatus(status,
                          result == kConfigurationCallFailedResult ? nHolvar100::kConfigurationCallFailed : result);
  return true;
}

std::uint32_t getObjectPropertyU32(ItessaObjectEZPtr& object, std::uint32_t property,
                                   std::int32_t& statusCode) noexcept {
  // Stored before the test below, so that one test covers both an earlier error and a null object
  // ahead of the dereference.
  if (!object) nHolvar100::storeStatus(statusCode, nHolvar100::kNullPointer);
  if (statusCode < 0) return 0;
  std::uint32_t value = 0;
  storeConfigurationResult(object->GetPropertyU32(property, &value), statusCode);
  return value;
}

}  // namespace nHoldex100
