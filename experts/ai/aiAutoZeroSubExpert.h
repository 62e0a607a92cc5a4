#pragma once
// tAIAutoZeroSubExpert: an AI channel's auto-zero mode; for auto-zero on every scan it adds the device's
// internal ground channel to the task and subtracts that channel's scaled value from its own.

#include <cstdint>

#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/attributeStrategies.h"
#include "nArbo200/channelExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nCaddo200/inputExpression.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

inline constexpr std::uint32_t kAttrAIAutoZeroMode = 5984;
inline constexpr std::uint32_t kAttrAIAutoZeroChannel = 6431;
inline constexpr std::int32_t kAutoZeroEveryScan = 10164;

class tAITerminalSubExpert;

class tAIAutoZeroSubExpert : private nArbo200::iAttributeObserver {
 public:
  using tString = nArbo200::tString;

  tAIAutoZeroSubExpert() noexcept;
  tAIAutoZeroSubExpert(const tAIAutoZeroSubExpert&) = delete;
  tAIAutoZeroSubExpert& operator=(const tAIAutoZeroSubExpert&) = delete;
  ~tAIAutoZeroSubExpert() override;

  // deviceIdentifier and ownerChannelName are not copied.
  void initialize(const nHolvar100::tDeviceDescription* device, tPlexAttributeMap& map, const tString* deviceIdentifier,
                  nArbo200::iTaskFacade* task, const tString* ownerChannelName, tAITerminalSubExpert* terminal,
                  nWenda100::tStatus2& status);
  void onAttributeChanged(const nArbo200::iAttribute& old, nArbo200::iAttribute& attribute,
                          nWenda100::tStatus2& status) override;
  void applyAutoZeroMode(const nArbo200::tAttributeObservable<std::int32_t>& old,
                         nArbo200::tAttributeObservable<std::int32_t>& attribute, nWenda100::tStatus2& status);
  void removeAutoZeroChannel(nWenda100::tStatus2& status);
  // head: the channel's expression chain so far; becomes the subtraction.
  void applyToScaling(const nCaddo200::iInputExpression*& head, nWenda100::tStatus2& status);
  void refreshSubtrahend(std::uint32_t& changed, nWenda100::tStatus2& status);
  void verifyAcrossChannels(std::uint32_t firstChannel, std::int32_t& taskMode, nWenda100::tStatus2& status);
  // The scan list's auto-zero code: 0 off, 1 once, 2 every scan.
  std::uint32_t getScanCode(nWenda100::tStatus2& status);

  // Front-end flags read as signed and positive.
  bool deviceIsAble() const noexcept;
  nArbo200::tAttributeObservable<std::int32_t>& modeAttribute() noexcept { return _mode; }
  nArbo200::tAttribute<tString>& channelNameAttribute() noexcept { return _channelName; }
  nArbo200::iChannelExpert* autoZeroChannelExpert() const noexcept { return _autoZeroChannel; }
  const nCaddo200::tInputSubtractExpression& subtraction() const noexcept { return _subtraction; }

 private:
  std::int32_t currentMode(nWenda100::tStatus2& status);
  void addAutoZeroChannel(nWenda100::tStatus2& status);
  void storeChannelName(const tString& name, nWenda100::tStatus2& status);

  const nHolvar100::tDeviceDescription* _device = nullptr;
  const tString* _deviceIdentifier = nullptr;
  nArbo200::iChannelTaskFacade* _facade = nullptr;
  const tString* _ownerChannelName = nullptr;
  tAITerminalSubExpert* _terminal = nullptr;
  nArbo200::tAttributeObservable<std::int32_t> _mode;
  nArbo200::iChannelExpert* _autoZeroChannel = nullptr;
  nArbo200::tAttribute<tString> _channelName;
  nCaddo200::tInputSubtractExpression _subtraction;
};

}  // namespace nHoldex100
