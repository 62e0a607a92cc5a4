#include "runtime/client/attributeReflector.h"

#include <string>
#include <utility>

#include "nFerro100/hwConfiguration.h"
#include "runtime/client/attributeReflectorQuery.h"
#include "runtime/core/codePage.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tAttributeReflector, "nHolvar100::tAttributeReflector");

namespace {

using nAttributeReflector::kSource;
using nWenda100::tStatus2;

constexpr std::uint32_t kLineNotSupported = 267;

}  // namespace

tAttributeReflector::~tAttributeReflector() {
  tStatus2 status;
  nFerro100::tMHWConfiguration::finalize(_configuration, status);
}

void tAttributeReflector::initialize(const char* hostName, nTrell100::tGUID device, const tDeviceDescription* record,
                                     nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // A second call replaces the first: its configuration is released.
  if (_configuration != nullptr) {
    tStatus2 released;
    nFerro100::tMHWConfiguration::finalize(_configuration, released);
    _configuration = nullptr;
    mergeStatus(status, released);
  }
  _record = record;
  std::u16string wideHostName;
  nQVGarrow_1_0::toWideString(hostName != nullptr ? hostName : "", wideHostName, status);
  if (status.isNotFatal()) _configuration = nFerro100::tMHWConfiguration::initialize(wideHostName.c_str(), 0, status);
  _device = device;
}

void tAttributeReflector::getDeviceAttribute(const std::uint32_t& attributeID, std::u16string_view channelName,
                                             nDova100::iValue& out, nWenda100::tStatus2& status) {
  using namespace nAttributeReflector;
  if (status.isFatal()) return;
  if (_record == nullptr) {
    raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLineNotSupported);
    return;
  }
  tQuery q{*_record, _device, _configuration, attributeID, channelName, out, status, false, {}};
  if (isDeviceAttribute(attributeID)) {
    answerDevice(q);
  } else {
    const std::pair<bool, tGroup> groups[] = {{_record->ai != nullptr, &answerAI},
                                              {_record->ao != nullptr, &answerAO},
                                              {_record->digital != nullptr, &answerDigital},
                                              {true, &answerCounter},
                                              {true, &answerDeviceValue}};
    for (const auto& [present, group] : groups) {
      if (q.answered || status.isFatal()) break;
      if (present) group(q);
    }
  }
  if (!q.answered && status.isNotFatal()) raiseStatus(status, kDeviceAttributeNotSupported, kSource, kLineNotSupported);
}

}  // namespace nHolvar100
