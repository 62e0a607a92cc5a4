#pragma once
// tAIIntervalSubExpert: an AI channel's input limits and range; selects the front end's input interval
// for the requested limits, coerces them, computes the resolution and hands committed range changes on.

#include <array>
#include <cstdint>
#include <utility>

#include "experts/ai/aiTerminalSubExpert.h"
#include "experts/framework/f64k.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/framework/tRange.h"
#include "nArbo200/attributeStrategies.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/physicalValue.h"
#include "runtime/core/safeVector.h"

namespace nZundra100 {
enum class tVoltageUnits : std::int32_t {};
enum class tResolutionType : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

class iCommittedAttributeChangeHandler;
class tScalingChannelExpert;

inline constexpr std::uint32_t kAttrAILimitUnits = 4244;
inline constexpr std::uint32_t kAttrAIDeviceLimitLow = 8901;
inline constexpr std::uint32_t kAttrAIDeviceLimitHigh = 8902;
inline constexpr std::uint32_t kAttrAIRangeLow = 6166;
inline constexpr std::uint32_t kAttrAIRangeHigh = 6165;
inline constexpr std::uint32_t kAttrAIResolutionUnits = 5988;
inline constexpr std::uint32_t kAttrAIResolutionValue = 5989;
inline constexpr std::uint32_t kAttrAIBridgeConfiguration = 135;

inline constexpr std::uint32_t kAttrAIBridgeNominalResistance = 6124;

class tAIIntervalSubExpert : public virtual nArbo200::iAttributeCommittalStrategy {
 public:
  using tString = nArbo200::tString;
  using tF64Attribute = nArbo200::tAttribute<double>;

  tAIIntervalSubExpert() noexcept;
  tAIIntervalSubExpert(const tAIIntervalSubExpert&) = delete;
  tAIIntervalSubExpert& operator=(const tAIIntervalSubExpert&) = delete;
  ~tAIIntervalSubExpert() override;

  // The map is also the provider asked for 135, 6124 and 8600; channelName
  // must outlive the sub-expert; changeHandler may be null.
  void initialize(tPlexAttributeMap& map, nArbo200::iTaskFacade* taskFacade,
                  const nHolvar100::tDeviceDescription* device, iCommittedAttributeChangeHandler* changeHandler,
                  const tString* channelName, std::uint32_t simulated, nWenda100::tStatus2& status);

  bool isVerified(nWenda100::tStatus2& status);
  // Every out pointer may be null; on an error none is written.
  void computeInputRange(const nHolvar100::tPhysicalInterval** selectedInterval, double* resolution,
                         std::uint64_t* offset, std::uint32_t category, tScalingChannelExpert* channelExpert,
                         std::uint32_t bridgeConfigurationKey, const nHolvar100::tPhysicalChannelEntry& entry,
                         std::uint32_t measurementIndex, std::uint32_t terminalConfigurationIndex,
                         std::uint32_t resolutionBits, tRange* range, nWenda100::tStatus2& status);
  bool hasSameLimitsAs(tAIIntervalSubExpert& other, nWenda100::tStatus2& status);
  // The committal strategy of 6165 and 6166 once a computation installed it.
  std::uint32_t commit(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;
  void applyCommittedRange(double low, double high, nWenda100::tStatus2& status);

  // Written by the excitation sub-expert before a computation; while the
  // flag is 0 no factor applies.
  void setExcitationScaling(std::uint32_t flag, double checkFactor, double limitFactor) noexcept {
    _excitationScaling = flag;
    _checkFactor = checkFactor;
    _limitFactor = limitFactor;
  }

  // Selector 0 applies the limit factor, 1 the check factor.
  double toChannelUnits(double x, std::uint32_t selector, nWenda100::tStatus2& status);
  double toDeviceUnits(double x, nWenda100::tStatus2& status);

  const nHolvar100::tPhysicalInterval* selectedInterval() const noexcept { return _selected; }
  std::uint32_t isReversed() const noexcept { return _reversed; }
  double resolution() const noexcept { return _resolution; }

  tF64Attribute& minimumAttribute() noexcept { return _minimum; }
  tF64Attribute& maximumAttribute() noexcept { return _maximum; }
  nArbo200::tAttributeEnum<nZundra100::tVoltageUnits>& unitsAttribute() noexcept { return _units; }
  tF64Attribute& deviceLowAttribute() noexcept { return _deviceLow; }
  tF64Attribute& deviceHighAttribute() noexcept { return _deviceHigh; }
  tF64Attribute& rangeLowAttribute() noexcept { return _rangeLow; }
  tF64Attribute& rangeHighAttribute() noexcept { return _rangeHigh; }
  nArbo200::tAttributeEnum<nZundra100::tResolutionType>& resolutionUnitsAttribute() noexcept {
    return _resolutionUnits;
  }
  tF64Attribute& resolutionAttribute() noexcept { return _resolutionValue; }

 private:
  std::array<nArbo200::iAttribute*, 9> ownAttributes() noexcept;
  std::int32_t bridgeConfiguration(nWenda100::tStatus2& status);
  bool quarterBridgeCompletion(nWenda100::tStatus2& status);
  using tCandidates = nHolvar100::tSafeVector<const nHolvar100::tPhysicalInterval*>;
  void candidateIntervals(tCandidates& candidates, nWenda100::tStatus2& status);
  void reportBeyondRanges(const tRange& requested, const nHolvar100::tPhysicalInterval& first,
                          const tCandidates& candidates, nWenda100::tStatus2& status);
  void computeRange(tScalingChannelExpert* channelExpert, std::uint32_t resolutionBits, nWenda100::tStatus2& status);
  // Both ends converted, in ascending order.
  std::pair<double, double> convertPair(double low, double high, std::uint32_t selector, nWenda100::tStatus2& status);
  static bool isZeroInterval(const nHolvar100::tPhysicalInterval& interval) noexcept;
  double nominalResistance(nWenda100::tStatus2& status);
  tRange getDeviceLimits(nWenda100::tStatus2& status);
  std::int16_t getRangeUnit(nWenda100::tStatus2& status);
  void selectInputInterval(tRange& result, const tRange& requested, const nHolvar100::tPhysicalInterval*& selected,
                           tRange& deviceLimits, nWenda100::tStatus2& status);

  const nHolvar100::tDeviceDescription* _device = nullptr;
  const nHolvar100::tAIBridgeInputDescription* _bridgeInput = nullptr;
  nArbo200::iAttributeProvider* _provider = nullptr;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  iCommittedAttributeChangeHandler* _changeHandler = nullptr;
  std::uint32_t _category = 4;
  tF64Attribute _minimum;
  tF64Attribute _maximum;
  nArbo200::tAttributeEnum<nZundra100::tVoltageUnits> _units;
  tF64Attribute _deviceLow;
  tF64Attribute _deviceHigh;
  tF64Attribute _rangeLow;
  tF64Attribute _rangeHigh;
  nArbo200::tAttributeEnum<nZundra100::tResolutionType> _resolutionUnits;
  tF64Attribute _resolutionValue;
  std::uint32_t _excitationScaling = 0;
  double _checkFactor = 0.0;
  double _limitFactor = 0.0;
  std::uint32_t _reversed = 0;
  const nHolvar100::tPhysicalInterval* _selected = nullptr;
  std::uint64_t _offset = 0;
  double _resolution = 0.0;
  std::uint32_t _simulated = 0;
  const tString* _channelName = nullptr;
  std::uint32_t _bridgeConfigurationKey = 4;
  nHolvar100::tPhysicalChannelEntry _entry{};
  std::uint32_t _measurementIndex = 42;
  std::uint32_t _terminalConfigurationIndex = 5;
};

}  // namespace nHoldex100
