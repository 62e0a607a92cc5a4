#pragma once
// tAIExcitationSubExpert: an AI channel's excitation attributes, matched against the options the device's
// front end offers for the channel, coerced to what the device supplies, and kept equal across a task.

#include <cstdint>

#include "experts/ai/aiCouplingSubExpert.h"
#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeVector.h"

namespace nZundra100 {
enum class tExcitationSource : std::int32_t {};
enum class tExcitationVoltageOrCurrent : std::int32_t {};
enum class tExcitationDCorAC : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

inline constexpr std::uint32_t kAttrAIExcitationActualValue = 6275;
inline constexpr std::uint32_t kAttrAIExcitationVoltageOrCurrent = 6134;
inline constexpr std::uint32_t kAttrAIExcitationDCorAC = 6139;
inline constexpr std::uint32_t kAttrAIExcitationFlag = 6140;

inline constexpr std::int32_t kExcitationInternal = 10200;
inline constexpr std::int32_t kExcitationExternal = 10167;
inline constexpr std::int32_t kExcitationNone = 10230;
inline constexpr std::int32_t kExcitationVoltage = 10322;
inline constexpr std::int32_t kExcitationCurrent = 10134;

// Distinct options, ordered by identity.
using tAIExcitationOptionSet = nHolvar100::tSafeVector<const nHolvar100::tAIExcitationOption*>;

class tAIExcitationSubExpert {
 public:
  tAIExcitationSubExpert() noexcept;
  tAIExcitationSubExpert(const tAIExcitationSubExpert&) = delete;
  tAIExcitationSubExpert& operator=(const tAIExcitationSubExpert&) = delete;
  virtual ~tAIExcitationSubExpert();

  void initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status);
  // enabled, value and actual are the interval sub-expert's excitation
  // scaling flag, check factor and limit factor.
  void verify(std::uint32_t category, std::uint32_t& enabled, double& value, double& actual,
              const nHolvar100::tPhysicalChannelEntry& entry, std::uint32_t measurementTypeIndex,
              nWenda100::tStatus2& status);
  // shared: the task's option, taken from the first channel.
  void verifyAcrossChannels(std::uint32_t firstChannel, const nHolvar100::tAIExcitationOption*& shared,
                            nWenda100::tStatus2& status);

  void collectOptions(tAIExcitationOptionSet& options, const nHolvar100::tPhysicalChannelEntry& entry,
                      std::uint32_t measurementTypeIndex, nWenda100::tStatus2& status);
  void reportUnsupportedSource(const tAIExcitationOptionSet& options, nWenda100::tStatus2& status);
  void reportUnsupportedKind(const tAIExcitationOptionSet& options, nWenda100::tStatus2& status);
  void reportUnsupportedValue(const tAIExcitationOptionSet& options, std::uint32_t unit, nWenda100::tStatus2& status);

  // True when a verification would run: one of the five checked attributes
  // is not marked verified.
  bool needsVerification() const noexcept;
  const nHolvar100::tAIExcitationOption* chosenOption() const noexcept { return _chosen; }
  nArbo200::tAttributeEnum<nZundra100::tExcitationSource>& sourceAttribute() noexcept { return _source; }
  nArbo200::tAttribute<double>& valueAttribute() noexcept { return _value; }
  nArbo200::tAttribute<double>& actualValueAttribute() noexcept { return _actualValue; }
  nArbo200::tAttributeEnum<nZundra100::tExcitationVoltageOrCurrent>& voltageOrCurrentAttribute() noexcept {
    return _voltageOrCurrent;
  }

 private:
  // Steps 8 to 10 of the choice; false when it reported a refusal.
  bool chooseOption(const tAIExcitationOptionSet& options, std::uint32_t unit, double& v, nWenda100::tStatus2& status);
  bool chooseInternal(const tAIExcitationOptionSet& options, std::uint32_t unit, double maximum, double& v,
                      nWenda100::tStatus2& status);
  void accept(std::uint32_t category, double v, double& value, double& actual, nWenda100::tStatus2& status);
  void markVerified(nWenda100::tStatus2& status);

  const nHolvar100::tDeviceDescription* _device = nullptr;
  const nHolvar100::tAIExcitationDescription* _excitation = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tExcitationSource> _source;
  nArbo200::tAttribute<double> _value;
  nArbo200::tAttribute<double> _actualValue;
  nArbo200::tAttributeEnum<nZundra100::tExcitationVoltageOrCurrent> _voltageOrCurrent;
  nArbo200::tAttributeEnum<nZundra100::tExcitationDCorAC> _dcOrAC;
  nArbo200::tAttribute<std::uint32_t> _flag;
  const nHolvar100::tAIExcitationOption* _chosen;
};

}  // namespace nHoldex100
