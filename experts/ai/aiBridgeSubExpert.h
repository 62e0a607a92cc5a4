/*
 * Declares two parts of an AI channel that each own a group of attributes, register them in the
 * channel's attribute map and later translate them into setting words. The owner calls initialize
 * once with the map and the device description, then verify to obtain the words. The bridge part
 * also changes attributes it does not own: the coupling and input source are passed to verify by
 * reference and may be rewritten there. The resistance part only checks and reports.
 */
#pragma once
// tAIBridgeSubExpert and tAIResistanceSubExpert: an AI channel's bridge attributes, turned into the bridge
// code of its front-end settings with the coupling and input source kept consistent, and its wire configuration.

#include <cstdint>

#include "experts/ai/aiCouplingSubExpert.h"
#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nZundra100 {
// These enums have no named values; the fixed 32-bit type lets them carry any attribute code,
// while the distinct types keep one attribute kind from being passed as another.
enum class tStrainGageBridgeType : std::int32_t {};
enum class tBridgeConfiguration : std::int32_t {};
enum class tShuntCalSelect : std::int32_t {};
enum class tResistanceConfiguration : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

// Attribute IDs passed to the constructors of the members below. The channel expert tests some of
// the same numbers as literals, so both places have to change together.
inline constexpr std::uint32_t kAttrAIStrainGageBridgeType = 2434;
inline constexpr std::uint32_t kAttrAIBridgeConfigurationID = 135;
inline constexpr std::uint32_t kAttrAICompletionResistance = 6124;
inline constexpr std::uint32_t kAttrAIBridgeFlag = 148;
inline constexpr std::uint32_t kAttrAIShuntCalSelect = 8661;
inline constexpr std::uint32_t kAttrAIResistanceConfiguration = 6273;

// Bridge configuration codes 10182, 10187, 10270, 10228 -> 0, 1, 2, 3; others 4.
std::uint32_t bridgeCodeOf(std::int32_t bridgeConfiguration) noexcept;

// Copying is disabled; initialize hands the map references to this object's own attributes, which
// a copy would not be registered under.
class tAIBridgeSubExpert {
 public:
  using tString = nArbo200::tString;

  tAIBridgeSubExpert() noexcept;
  tAIBridgeSubExpert(const tAIBridgeSubExpert&) = delete;
  tAIBridgeSubExpert& operator=(const tAIBridgeSubExpert&) = delete;
  virtual ~tAIBridgeSubExpert();

  void initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status);
  // The three words are outputs, whereas inputSource and coupling are read and possibly
  // overwritten. On a fatal status grounded may be left unwritten, although the code and flag are
  // still set.
  void verify(std::uint32_t& bridgeCode, std::uint32_t& bridgeFlag, std::uint32_t& grounded,
              nArbo200::tAttribute<tString>& inputSource, nArbo200::tAttributeEnum<nZundra100::tCoupling>& coupling,
              nWenda100::tStatus2& status);

  nArbo200::tAttributeEnum<nZundra100::tStrainGageBridgeType>& bridgeTypeAttribute() noexcept { return _bridgeType; }
  nArbo200::tAttributeEnum<nZundra100::tBridgeConfiguration>& configurationAttribute() noexcept {
    return _configuration;
  }
  nArbo200::tAttribute<double>& completionResistanceAttribute() noexcept { return _completionResistance; }

 private:
  void reconcile(nArbo200::tAttribute<tString>& inputSource, nArbo200::tAttributeEnum<nZundra100::tCoupling>& coupling,
                 nWenda100::tStatus2& status);

  // Points into the device description and is not owned, so the description must outlive this
  // object. Null means no bridge input.
  const nHolvar100::tAIBridgeInputDescription* _bridgeInput = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tStrainGageBridgeType> _bridgeType;
  nArbo200::tAttributeEnum<nZundra100::tBridgeConfiguration> _configuration;
  nArbo200::tAttribute<std::uint32_t> _bridgeFlag;
  // Registered with the map for lookup by ID; verify does not read this or the completion
  // resistance.
  nArbo200::tAttributeEnum<nZundra100::tShuntCalSelect> _shuntCalSelect;
  nArbo200::tAttribute<double> _completionResistance;
};

class tAIResistanceSubExpert {
 public:
  tAIResistanceSubExpert() noexcept;
  tAIResistanceSubExpert(const tAIResistanceSubExpert&) = delete;
  tAIResistanceSubExpert& operator=(const tAIResistanceSubExpert&) = delete;
  virtual ~tAIResistanceSubExpert();

  void initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status);
  // measurementType decides which of the device's wire lists applies, so it has to be known before
  // this call.
  void verify(std::uint32_t& configuration, std::int32_t measurementType, nWenda100::tStatus2& status);

  nArbo200::tAttributeEnum<nZundra100::tResistanceConfiguration>& configurationAttribute() noexcept {
    return _configuration;
  }

 private:
  // Not owned. Kept whole, because the wire list can be chosen only when verify learns the
  // measurement type.
  const nHolvar100::tDeviceDescription* _device = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tResistanceConfiguration> _configuration;
};

}  // namespace nHoldex100
