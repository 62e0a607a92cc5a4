/*
 * Ties the routing of one AI channel to the attributes that describe it. initialize supplies the
 * map, task facade, device description and channel name that the object holds on to, so it comes
 * before the calls that verify or route. verifyTerminalConfiguration then installs the object
 * itself as the committal strategy of the run-time input attribute, and from there a commit of
 * that attribute arrives at commit. The attributes live inside the object and the accessors return
 * references to them, so a change made through an accessor is a change to the sub-expert's own
 * state.
 */
#pragma once
// tAITerminalSubExpert: an AI channel's terminal configuration, input source, run-time input and
// measurement type, its category and multiplexer inputs; and the channel-measurement table.

#include <cstdint>

#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/attributeStrategies.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nSkarv100 {
// A forward declaration is enough because this header just stores and passes a pointer to the
// protocol.
class tSynchronousScanningProtocol;
}  // namespace nSkarv100

namespace nZundra100 {
// Enumerated kinds of the terminal sub-expert's attributes.
enum class tTerminalConfiguration : std::int32_t {};
// Both enums fix std::int32_t as their underlying type and list no enumerators here, so any 32-bit
// value can be carried through a cast without being checked.
enum class tUsageTypeAI : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

class iCommittedAttributeChangeHandler;

inline constexpr std::uint32_t kAttrAITerminalConfiguration = 4247;
inline constexpr std::uint32_t kAttrAIInputSource = 8600;
inline constexpr std::uint32_t kAttrAIRunTimeInputChannel = 6389;
inline constexpr std::uint32_t kAttrAIMeasurementType = 1685;

// AI channel categories.
inline constexpr std::uint32_t kChannelCategoryResistive = 0;
inline constexpr std::uint32_t kChannelCategoryBridge = 1;
inline constexpr std::uint32_t kChannelCategoryCurrent = 2;
inline constexpr std::uint32_t kChannelCategoryColdJunction = 3;
inline constexpr std::uint32_t kChannelCategoryOther = 4;

struct tChannelMeasurement {
  std::uint32_t channelType;
  std::uint32_t measurementType;
};
// Serves as the table's length and as its "none" value. Valid indexes run from 0 to 41 and 42
// means no row, so adding a row also moves the "none" value. Compare with kNoChannelMeasurement
// before indexing, since 42 is one past the end.
inline constexpr std::uint32_t kChannelMeasurementCount = 42;
// An index into the table; kChannelMeasurementCount means none.
inline constexpr std::uint32_t kNoChannelMeasurement = kChannelMeasurementCount;
// The extern is needed because a const object at namespace scope otherwise has internal linkage,
// which would give each including source its own undefined table.
extern const tChannelMeasurement kChannelMeasurementTable[kChannelMeasurementCount];

class tAITerminalSubExpert : public virtual nArbo200::iAttributeCommittalStrategy {
 public:
  using tString = nArbo200::tString;

  tAITerminalSubExpert() noexcept;
  // Copying is ruled out because an attribute can refer to this very object as its strategy, and a
  // copy would leave that reference pointing at the source object.
  tAITerminalSubExpert(const tAITerminalSubExpert&) = delete;
  tAITerminalSubExpert& operator=(const tAITerminalSubExpert&) = delete;
  ~tAITerminalSubExpert() override;

  // channelName must outlive the sub-expert; changeHandler may be null.
  void initialize(tPlexAttributeMap& map, nArbo200::iTaskFacade* taskFacade,
                  const nHolvar100::tDeviceDescription* device,
                  const nArbo200::tPhysicalChannelConfiguration& configuration,
                  iCommittedAttributeChangeHandler* changeHandler, const tString* channelName,
                  const std::uint32_t& simulated, nWenda100::tStatus2& status);

  void verifyTerminalConfiguration(nWenda100::tStatus2& status);
  // Mode 0 checks the input source against shared; any other mode stores it there.
  void syncTerminalString(std::uint32_t mode, tString& shared, nWenda100::tStatus2& status);
  // The committal strategy of 6389 once verifyTerminalConfiguration installed it.
  std::uint32_t commit(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) override;
  bool hasSameTerminalAs(tAITerminalSubExpert& other, nWenda100::tStatus2& status);
  const nHolvar100::tPhysicalChannelEntry* getPhysicalChannelEntry(const tString& name, nWenda100::tStatus2& status);
  std::uint32_t getMeasurementTypeIndex(nWenda100::tStatus2& status);
  std::uint32_t getChannelCategory(nWenda100::tStatus2& status);
  void getInputMuxSettings(const tString& physicalChannel, std::uint32_t& positive, std::uint32_t& negative,
                           std::uint32_t& muxIndex, nWenda100::tStatus2& status);
  // Re-routes a committed channel to another physical channel.
  void applyCommittedInput(const tString& physicalChannel, nWenda100::tStatus2& status);

  // The host hands its protocol over when it is asked for it.
  void setSynchronousScanningProtocol(nSkarv100::tSynchronousScanningProtocol* protocol) noexcept {
    // Replaces the earlier pointer without releasing it. Null is accepted and puts the member back
    // to its initial state.
    _protocol = protocol;
  }

  // The reference is to a member, so it is valid no longer than the sub-expert itself.
  const tString& physicalChannelName() const noexcept { return _physicalChannelName; }
  nArbo200::tAttributeEnum<nZundra100::tTerminalConfiguration>& terminalConfigurationAttribute() noexcept {
    return _terminalConfiguration;
  }
  nArbo200::tAttribute<tString>& inputSourceAttribute() noexcept { return _inputSource; }
  nArbo200::tAttribute<tString>& runTimeInputChannelAttribute() noexcept { return _runTimeInputChannel; }
  nArbo200::tAttributeEnum<nZundra100::tUsageTypeAI>& measurementTypeAttribute() noexcept { return _measurementType; }

 private:
  bool runTimeChangesAllowed() const noexcept;
  bool routedThroughAccessory(nWenda100::tStatus2& status);
  void commitRunTimeInput(nWenda100::tStatus2& status);
  void applyInputSource(const nHolvar100::tAIFrontEndDescription& frontEnd, std::uint32_t& positive,
                        std::uint32_t& negative, nWenda100::tStatus2& status);

  const nHolvar100::tDeviceDescription* _device = nullptr;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  nArbo200::tAttribute<tString> _inputSource;
  nArbo200::tAttributeEnum<nZundra100::tTerminalConfiguration> _terminalConfiguration;
  nArbo200::tAttribute<tString> _runTimeInputChannel;
  nArbo200::tAttributeEnum<nZundra100::tUsageTypeAI> _measurementType;
  tString _physicalChannelName;
  // Null until a physical channel entry has been found, so code that reads it has to allow for
  // that.
  const nHolvar100::tPhysicalChannelEntry* _entry = nullptr;
  iCommittedAttributeChangeHandler* _changeHandler = nullptr;
  const tString* _channelName = nullptr;
  // Held by value although initialize takes a reference: a later change of the caller's variable
  // does not show up here.
  std::uint32_t _simulated = 0;
  tString _endpointDeviceIdentifier;
  nSkarv100::tSynchronousScanningProtocol* _protocol = nullptr;
};

}  // namespace nHoldex100
