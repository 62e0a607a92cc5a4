// The attribute reflector's digital answers: port directions from the
// table, line counts and unknown port names from the host's hardware
// configuration.
#include <string>
#include <vector>

#include "nFerro100/deviceConfiguration.h"
#include "runtime/client/attributeReflectorQuery.h"
#include "runtime/core/intervalConstraints.h"

namespace nHolvar100::nAttributeReflector {

namespace {

constexpr std::uint32_t kLinePortNotFound = 2034;
constexpr std::uint32_t kLinePortDirection = 2051;
constexpr std::uint32_t kLineNoPortForDirection = 2132;
constexpr std::uint32_t kLineLineCount = 2198;

bool portFlagOf(const tDeviceDescription& record, const tPhysicalChannelEntry& entry) {
  const tDigitalDescription* digital = record.digital;
  const std::uint32_t port = entry.subdeviceNumber();
  return digital != nullptr && digital->ports != nullptr && port < digital->portCount && digital->ports[port].flag != 0;
}

const tPhysicalChannelEntry* findPort(const tDeviceDescription& record, const char16_t* name, std::uint32_t direction,
                                      tStatus2& status) {
  if (name == nullptr) return nullptr;
  const tPhysicalChannelEntry* entry =
      findPhysicalChannelEntry(record.channels != nullptr ? record.channels->digitalChannels : nullptr, name, status);
  if (entry == nullptr) {
    raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLinePortNotFound);
    return nullptr;
  }
  if (!listHas(entry->usageCodes, kUsageCodeEnd, direction)) {
    raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLinePortDirection);
    return nullptr;
  }
  return entry;
}

// Whether the named port supports direction; a name the table does not hold
// is expanded by the hardware configuration and its first channel tried.
bool portSupports(tQuery& q, std::uint32_t direction) {
  if (const tPhysicalChannelEntry* entry = findPort(q.record, q.channelText(), direction, q.status)) {
    return portFlagOf(q.record, *entry);
  }
  if (q.status.getCode() != kDeviceAttributeNotSupported) return false;
  tStatus2 separate;
  std::vector<std::u16string> expanded;
  nFerro100::tDeviceConfiguration(q.configuration).expandPortPhysicalChannel(q.device, q.channel, expanded, separate);
  if (separate.isFatal() || expanded.empty()) return false;
  const tPhysicalChannelEntry* entry = findPort(q.record, expanded.front().c_str(), direction, separate);
  if (entry == nullptr || separate.isFatal() || q.status.getCode() != kDeviceAttributeNotSupported) return false;
  q.status.clear();
  return portFlagOf(q.record, *entry);
}

// Some digital entry has the direction and a port with its flag set.
bool portDirectionSupported(tQuery& q, std::uint32_t direction) {
  tEntryList entries = q.record.channels != nullptr ? q.record.channels->digitalChannels : nullptr;
  bool listed = false;
  bool supported = false;
  for (; entries != nullptr && *entries != nullptr; ++entries) {
    if (!listHas((*entries)->usageCodes, kUsageCodeEnd, direction)) continue;
    listed = true;
    supported = supported || portFlagOf(q.record, **entries);
  }
  if (!listed) q.raise(kDeviceAttributeNotSupported, kLineNoPortForDirection);
  return supported;
}

void answerLineCount(tQuery& q, std::uint32_t usageType) {
  q.claim();
  const nFerro100::tDeviceConfiguration configuration(q.configuration);
  const std::uint32_t lines = configuration.getNumLinesInPort(q.device, q.channel, q.status);
  if (q.status.isFatal()) return;
  if (lines < 2) return q.raise(kDeviceAttributeNotSupported, kLineLineCount);
  const std::u16string deviceName = configuration.getDeviceName(q.device, q.status);
  const std::uint32_t identifier = configuration.getDeviceIdentifier(q.device, q.status);
  std::vector<std::u16string> channels;
  configuration.getFilteredDevicePhysicalChannelsFromUsageType(identifier, usageType, channels, q.status);
  if (q.status.isFatal()) return;
  tCaseInsensitiveBasicString wanted(std::u16string_view{deviceName});
  wanted.append(u"/");
  wanted.append(q.channel);
  if (wanted.allocationFailed()) return (void)storeStatus(q.status, kOutOfMemory);
  for (const auto& channel : channels) {
    if (wanted == std::u16string_view{channel}) return q.answerU32(lines);
  }
  q.raise(kDeviceAttributeNotSupported, kLineLineCount);
}

}  // namespace

void answerDigital(tQuery& q) {
  const tDeviceDescription& r = q.record;
  const tDeviceValuesDigital* values = r.deviceValues != nullptr ? r.deviceValues->digital : nullptr;
  const tPortRateDescription* portRate = r.portRate;
  tSafeVector<std::int32_t> codes;
  switch (q.id) {
    case kAttrDigitalDeviceWord1:
      if (values != nullptr) q.answerU32(values->word1);
      return;
    case kAttrDigitalDeviceWord2:
      if (values != nullptr) q.answerU32(values->word2);
      return;
    case kAttrDigitalDeviceWord3:
      if (values != nullptr) q.answerU32(values->word3);
      return;
    case kAttrDigitalDeviceValue1:
      if (values != nullptr) q.answerF64(values->value1);
      return;
    case kAttrDigitalDeviceValue2:
      if (values != nullptr) q.answerF64(values->value2);
      return;
    case kAttrDIMaximumRate:
      if (portDirectionSupported(q, kUsageDigitalInput) && portRate != nullptr) q.answerF64(portRate->inputRate);
      return;
    case kAttrDOMaximumRate:
      if (portDirectionSupported(q, kUsageDigitalOutput) && portRate != nullptr) q.answerF64(portRate->outputRate);
      return;
    case kAttrDIPortLineCount:
      return answerLineCount(q, kUsageTypeDigitalInput);
    case kAttrDOPortLineCount:
      return answerLineCount(q, kUsageTypeDigitalOutput);
    case kAttrDIPortSupported:
    case kAttrDOPortSupported:
    case kAttrDIPortSupportedOnLCTBus: {
      const bool supported = portSupports(q, q.id == kAttrDOPortSupported ? kUsageDigitalOutput : kUsageDigitalInput);
      if (q.status.isFatal()) return q.claim();
      return q.answerU32(supported && (q.id != kAttrDIPortSupportedOnLCTBus || q.busIs(kBusTagLCT)) ? 1 : 0);
    }
    case kAttrDISampleModes:
    case kAttrDOSampleModes:
      if (!portSupports(q, q.id == kAttrDOSampleModes ? kUsageDigitalOutput : kUsageDigitalInput) ||
          q.status.isFatal()) {
        return;
      }
      appendSampleModes(codes, portRate != nullptr ? portRate->flag : 0);
      return q.answerList(codes);
    case kAttrDigitalFlag1:
    case kAttrDigitalFlag2:
      return q.answerU32(0);
    default:
      return;
  }
}

}  // namespace nHolvar100::nAttributeReflector
