#pragma once
// The route specifier a route expert describes its route to; it builds
// the route at compile and adds its commit and uncommit operations.
#include <cstdint>
#include <string>

#include "nPavo100/controlOperation.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/safeVector.h"

namespace nRilo220 {

// Describes one route and builds it at compile; its control operations
// reserve (commit) and release (uncommit) it. Every operation does nothing
// while the status is negative.
class tRouteSpecifier {
 public:
  tRouteSpecifier() noexcept;
  ~tRouteSpecifier();
  tRouteSpecifier(const tRouteSpecifier&) = delete;
  tRouteSpecifier& operator=(const tRouteSpecifier&) = delete;

  void initialize(iPrimitiveSettingsManager& manager, nWenda100::tStatus2& status);
  void setDefaultDevice(const nTrell100::tGUID& device, nWenda100::tStatus2& status);
  void setSource(const nZundes100::tCaseInsensitiveBasicString& source, nWenda100::tStatus2& status);
  void setDestination(const nZundes100::tCaseInsensitiveBasicString& destination, nWenda100::tStatus2& status);
  void setDestinations(const nHolvar100::tSafeVector<nZundes100::tCaseInsensitiveBasicString>& destinations,
                       nWenda100::tStatus2& status);
  void setPassthroughTerminalGroupName(const std::string& name, nWenda100::tStatus2& status);
  void setSignalModifiers(std::uint32_t modifiers, nWenda100::tStatus2& status);
  void attachAttributeToPolarity(std::int32_t id, nWenda100::tStatus2& status);
  void attachAttributeToSource(std::int32_t id, nWenda100::tStatus2& status);
  void attachAttributeToDestination(std::int32_t id, nWenda100::tStatus2& status);
  void setErrorOnIdenticalTerminals(std::uint32_t flag, nWenda100::tStatus2& status);
  std::uint32_t expectsControlOperations(nWenda100::tStatus2& status);
  void compile(nWenda100::tStatus2& status);
  nPavo100::tControlOperation getCommitControlOperation(nWenda100::tStatus2& status);
  nPavo100::tControlOperation getUncommitControlOperation(nWenda100::tStatus2& status);
  void release(nWenda100::tStatus2& status);

 private:
  std::uint32_t _routeID = 0;
  std::uint32_t _compiled = 0;
};

}  // namespace nRilo220
