// Expert-layer stand-in: physical-channel configurations, local-channel
// specifications and the interface tokens of the expert layer.
#include "arbo200Status.h"
#include "nArbo200/channelExperts.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/iAttributeRangeInitializer.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nArbo200/timingExperts.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nArbo200::iAttributeRangeInitializer, "nArbo200::iAttributeRangeInitializer");
TRELL_DEFINE_INTERFACE(nArbo200::iChannelExpertScaler, "nArbo200::iChannelExpertScaler");
TRELL_DEFINE_INTERFACE(nArbo200::iChannelExpertMultiAttributeAccessor,
                       "nArbo200::iChannelExpertMultiAttributeAccessor");
TRELL_DEFINE_INTERFACE(nArbo200::iDeviceExpertAccessor, "nArbo200::iDeviceExpertAccessor");
TRELL_DEFINE_INTERFACE(nArbo200::iDeviceExpert, "nArbo200::iDeviceExpert");
TRELL_DEFINE_INTERFACE(nArbo200::iControlProviderExpert, "nArbo200::iControlProviderExpert");
TRELL_DEFINE_INTERFACE(nArbo200::iResourceController, "nArbo200::iResourceController");
TRELL_DEFINE_INTERFACE(nArbo200::iTimingExpert, "nArbo200::iTimingExpert");
TRELL_DEFINE_INTERFACE(nArbo200::iSupportedSyncStrategies, "nArbo200::iSupportedSyncStrategies");
TRELL_DEFINE_INTERFACE(nArbo200::iWaitForNextSampleClockExpert, "nArbo200::iWaitForNextSampleClockExpert");
TRELL_DEFINE_INTERFACE(nArbo200::iTaskFacade, "nArbo200::iTaskFacade");
TRELL_DEFINE_INTERFACE(nArbo200::iChannelTaskFacade, "nArbo200::iChannelTaskFacade");

namespace nArbo200 {

tPhysicalChannelConfiguration::tPhysicalChannelConfiguration() noexcept { _names.push_back(tString()); }

tPhysicalChannelConfiguration::tPhysicalChannelConfiguration(const tString& physicalChannelName) noexcept {
  _names.push_back(physicalChannelName);
}

void tPhysicalChannelConfiguration::setPhysicalChannelNames(const tVector<tString>& names) noexcept {
  _names.clearAllocationFailed();
  if (names.empty()) {
    _names.clear();
    _names.push_back(tString());
    return;
  }
  _names = names;
}

void tPhysicalChannelConfiguration::setEndpoint(const tString& endpointDeviceIdentifier) noexcept {
  _isEndpoint = true;
  _endpointDeviceIdentifier.clearAllocationFailed();
  _endpointDeviceIdentifier = endpointDeviceIdentifier;
}

void tPhysicalChannelConfiguration::clearEndpoint() noexcept {
  _isEndpoint = false;
  _endpointDeviceIdentifier.clear();
}

bool tPhysicalChannelConfiguration::allocationFailed() const noexcept {
  if (_names.allocationFailed() || _endpointDeviceIdentifier.allocationFailed()) return true;
  for (const tString& name : _names)
    if (name.allocationFailed()) return true;
  return false;
}

const tPhysicalChannelConfiguration& tPhysicalChannelConfigurationItr::getPhysicalChannelConfigurationRef(
    nWenda100::tStatus2& status) const {
  static const tPhysicalChannelConfiguration empty;
  if (_link == nullptr) {
    if (status.isNotFatal()) nDetail::raise(status, kInvalidArgument, "halmu", "tPhysicalChannelConfigurationItr", 0);
    return empty;
  }
  return _link->configuration;
}

tPhysicalChannelConfigurationItr tPhysicalChannelConfigurationItr::getParentPhysicalChannelConfigurationItr(
    nWenda100::tStatus2& status) const {
  if (status.isFatal() || _link == nullptr) return tPhysicalChannelConfigurationItr();
  return tPhysicalChannelConfigurationItr(_link->parent);
}

bool tLocalChannelSpecification::allocationFailed() const noexcept {
  if (_name.allocationFailed() || _endpointDeviceIdentifier.allocationFailed() ||
      _physicalChannelNames.allocationFailed() || _scaleNames.allocationFailed())
    return true;
  for (const tString& name : _physicalChannelNames)
    if (name.allocationFailed()) return true;
  for (const tString& name : _scaleNames)
    if (name.allocationFailed()) return true;
  return false;
}

}  // namespace nArbo200
