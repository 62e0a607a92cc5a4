/*
 * Declares an output channel that is both a scaling channel expert and a provider of the output
 * expression chain. Its attributes are public members, which the device expert reads and coerces
 * directly, while the private range, flag and code members hold the results of verification. The
 * expected order is construction, verifyChannel(), then fillDACChannelRecord() and
 * buildOutputScaling() during the device's compile, after which getScaledOutputExpression() gives
 * the head of the chain. The getters do not verify, so read earlier they return defaults or the
 * results of a previous verification.
 */
#pragma once
// tAORefactorChannelExpert: one analog-output channel of a task — its
// attributes, DAC settings, output range checks and output scaling chain.
#include <cstdint>
#include <string>

#include "experts/ao/aoAttributeIDs.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"
#include "experts/framework/scalingChannelExpert.h"
#include "experts/framework/tRange.h"
#include "nArbo200/tAttribute.h"
#include "nCaddo200/outputExpression.h"
#include "nCaddo200/streamFlavor.h"
#include "nRilo220/terminalUtilities.h"
#include "nTrell100/guid.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/aoSettings.h"

namespace nZundra100 {
// Opaque declarations with a fixed underlying type are enough to declare attributes of these
// enumerations without including their enumerators. The underlying type has to match the one in
// the full definition.
enum class tTerminalConfiguration : std::int32_t;
enum class tChannelType : std::int32_t;
enum class tUsageTypeAO : std::int32_t;
enum class tVoltageUnits : std::int32_t;
enum class tCurrentUnits : std::int32_t;
enum class tDataTransferActiveTransferMode : std::int32_t;
enum class tOutputDataTransferCondition : std::int32_t;
enum class tSourceSelection : std::int32_t;
enum class tResolutionType : std::int32_t;
}  // namespace nZundra100

namespace nHoldex100 {

// Status codes of the output channel's checks.
inline constexpr std::int32_t kTransferMechanismExcludedBy6287 = -200169;
inline constexpr std::int32_t kOutputMinimumAboveMaximum = -200082;
inline constexpr std::int32_t kMinimumNotBelowReferencePlusOffset = -200866;
inline constexpr std::int32_t kRangeNeedsOffsetWithReference = -200867;
inline constexpr std::int32_t kRangeOutsideReference = -200868;
inline constexpr std::int32_t kRangeOutsideDeviceBoundsVariant = -200869;
inline constexpr std::int32_t kRangeOutsideDeviceBounds = -200870;
inline constexpr std::int32_t kRangeOutsideReferencePlusOffset = -200871;
inline constexpr std::int32_t kDACRangeNeedsOffset = -200872;
inline constexpr std::int32_t kDACRangeOutsideReference = -200873;
inline constexpr std::int32_t kExternalReferenceWithoutValue = -200540;
inline constexpr std::int32_t kExternalOffsetWithoutValue = -201502;

// One output channel. The output-provider base is virtual, so a static_cast from that base back to
// this class is not possible; queries go through queryChannelExpertInterface() instead.
class tAORefactorChannelExpert final : public tScalingChannelExpert, public virtual nCaddo200::iOutputProviderExpert {
 public:
  HOLVARU_BROKER_CLASS(tAORefactorChannelExpert, tScalingChannelExpert, tChannelExpertScaler,
                       nArbo200::iChannelExpertScaler, nCaddo200::iOutputProviderExpert, nTrell100::tObject);

  using tU32Attribute = nArbo200::tAttribute<std::uint32_t>;
  using tF64Attribute = nArbo200::tAttribute<double>;
  using tStringAttribute = nArbo200::tAttribute<nArbo200::tString>;
  template <class E>
  using tEnumAttribute = nArbo200::tAttributeEnum<E>;

  // The broker's instance: nothing registered, no device.
  tAORefactorChannelExpert() noexcept;
  // firstChannel may be null, which means no transfer settings are copied. Otherwise it is used
  // during construction alone and not kept, though its attributes may be refreshed on the way.
  // Test the status before using the object.
  tAORefactorChannelExpert(nArbo200::iTaskFacade& task, const nHolvar100::tDeviceDescription* device,
                           const nTrell100::tGUID& deviceGUID, nArbo200::iChannelExpert* parent,
                           tAORefactorChannelExpert* firstChannel, const nArbo200::tString& channelName,
                           const nArbo200::tString& physicalChannelName, std::uint32_t channelIndex,
                           iCalibrationDataRetriever* retriever, nRilo220::iTerminalUtilities* terminalUtilities,
                           const nArbo200::tString& deviceName, nWenda100::tStatus2& status);
  // A copy would share _outputStreamFlavor, and both destructors would then destroy it. Deleting
  // the copy also leaves the class without a move.
  tAORefactorChannelExpert(const tAORefactorChannelExpert&) = delete;
  tAORefactorChannelExpert& operator=(const tAORefactorChannelExpert&) = delete;
  ~tAORefactorChannelExpert() override;

  // iChannelExpert.
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                 nWenda100::tStatus2&) override {
    // Queries qualified by a name are not served here. The status stays untouched, so this null
    // does not signal an error.
    return nullptr;
  }
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                  nWenda100::tStatus2& status) override;

  // tChannelExpertScaler: DAC code and output value, one step apart.
  double scaleValue(double value, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag,
                    nWenda100::tStatus2& status) override;
  double unscaleValue(double value, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag,
                      nWenda100::tStatus2& status) override;

  // iOutputProviderExpert: the head of the chain built at compile.
  const nCaddo200::iOutputExpression* getScaledOutputExpression(std::uint32_t& flag,
                                                                nWenda100::tStatus2& status) override;

  // Needs a device with an ao record, and is cheap to repeat while the attributes' status words
  // stay at 1.
  void verifyChannel(nWenda100::tStatus2& status);
  // Transfer kind 0 on demand, 1 buffered, 2 clocked immediate.
  nHolvar100::tDACChannelRecord* fillDACChannelRecord(std::uint32_t transferKind, nWenda100::tStatus2& status);
  // dataPrimitiveID names the transfer that carries the samples, DMA or immediate. byteOffset is
  // the channel's place within one frame: the device expert passes 2 * i, so the third channel
  // gets 4.
  void buildOutputScaling(const std::uint32_t& dataPrimitiveID, std::uint32_t byteOffset, nWenda100::tStatus2& status);

  // The range and reference verification.
  void verifyOutputRange(nWenda100::tStatus2& status);
  void deriveDACRangeFromAttributes(nWenda100::tStatus2& status);
  // The value goes in by non-const reference and may come back changed, so use it after the call
  // and not an earlier copy. The same holds for the offset check.
  void checkReferenceValue(double& value, nWenda100::tStatus2& status);
  void checkOffsetValue(double& value, nWenda100::tStatus2& status);
  // Static, as is the offset variant: the code cannot depend on the state of a particular channel.
  static std::uint32_t referenceValueCode(double value, nWenda100::tStatus2& status);
  static std::uint32_t offsetValueCode(double value, nWenda100::tStatus2& status);

  // The external sources.
  void verifyExternalReferenceSource(nWenda100::tStatus2& status);
  void verifyExternalOffsetSource(nWenda100::tStatus2& status);
  std::uint32_t referenceTerminalCode(const nArbo200::tString& name, nWenda100::tStatus2& status);
  std::uint32_t offsetTerminalCode(const nArbo200::tString& name, nWenda100::tStatus2& status);
  static std::uint32_t sourceTerminalCode(const char* name, std::uint32_t selector, nWenda100::tStatus2& status);
  bool isAllowedSourceName(const nArbo200::tString& name, std::uint32_t selector, nWenda100::tStatus2& status) const;
  void listAllowedSourceNames(nArbo200::tVector<nArbo200::tString>& names, std::uint32_t selector,
                              nWenda100::tStatus2& status);
  void qualifySourceName(const nTrell100::tGUID& device, const char* name, nArbo200::tString& qualified,
                         nWenda100::tStatus2& status);

  // Serves as the DAC index in the settings records and as the number in the channel's identifier.
  // The device expert also compares it to find which DACs the task leaves unused.
  std::uint32_t getChannelIndex() const noexcept { return _channelIndex; }
  const nArbo200::tString& getPhysicalChannelName() const noexcept { return _physicalChannelName; }
  const tRange& outputLimits() const noexcept { return _outputLimits; }
  const tRange& dacOutputRange() const noexcept { return _dacOutputRange; }
  // Until something else is stored, this and the getters that follow return the member defaults,
  // for example bipolar 1, reference code 0 and offset code 7.
  std::uint32_t bipolar() const noexcept { return _bipolar; }
  std::uint32_t referenceCode() const noexcept { return _referenceCode; }
  std::uint32_t offsetCode() const noexcept { return _offsetCode; }
  std::uint32_t referenceExternal() const noexcept { return _referenceExternal; }
  std::uint32_t offsetExternal() const noexcept { return _offsetExternal; }
  std::uint32_t rangeFromDACAttributes() const noexcept { return _rangeFromDACAttributes; }
  // The references returned here and below point at members. They end with the channel and show
  // later changes, so copy what must stay fixed.
  const nArbo200::tVector<double>& coefficients() const noexcept { return _coefficients; }
  const nCaddo200::tOutputLimitVerifyingExpression& limitExpression() const noexcept { return _limitExpression; }
  const nCaddo200::tOutputLinearScaleExpression& calibrationExpression() const noexcept {
    return _calibrationExpression;
  }
  const nCaddo200::tOutputLinearScaleExpression& codeOffsetExpression() const noexcept { return _codeOffsetExpression; }
  const nCaddo200::tOutputDataSpecification& dataSpecification() const noexcept { return _dataSpecification; }

  // The attributes the device expert reads directly.
  tU32Attribute onboardOnly;
  // Reduced to 0 or 1 when it is written to the DAC record.
  tU32Attribute option307;
  // Both DAC range limits belong to the group that verifyChannel() checks as a whole; a status
  // word of 0 on either reopens the range checks.
  tF64Attribute dacRangeHigh;
  tF64Attribute dacRangeLow;
  tEnumAttribute<nZundra100::tTerminalConfiguration> terminalConfiguration;
  tEnumAttribute<nZundra100::tChannelType> channelType;
  tEnumAttribute<nZundra100::tUsageTypeAO> outputType;
  tEnumAttribute<nZundra100::tVoltageUnits> voltageUnits;
  tF64Attribute outputMaximum;
  tF64Attribute outputMinimum;
  tEnumAttribute<nZundra100::tCurrentUnits> currentUnits;
  // Starts as the first channel's value and is overwritten at the end of the device's compile with
  // the mechanism settled for the task. The same happens to transferCondition.
  tEnumAttribute<nZundra100::tDataTransferActiveTransferMode> transferMechanism;
  tEnumAttribute<nZundra100::tOutputDataTransferCondition> transferCondition;
  tU32Attribute familyTransfer10895;
  tU32Attribute familyTransfer12289;
  // A nonzero value conflicts with interrupts, DMA and USB bulk unless the device family's
  // familyFlagB is set.
  tU32Attribute attribute6287;
  tU32Attribute groundingAllowed;
  // At compile the device expert attaches its shared committal strategy to this attribute, and
  // refuses a nonzero desired value when the task does not allow grounding.
  tU32Attribute referenceGrounded;
  tStringAttribute referenceSourceName;
  tEnumAttribute<nZundra100::tSourceSelection> referenceSource;
  tF64Attribute referenceValue;
  // This and the next two attributes are answered by the channel only on a device with more than
  // one offset value.
  tStringAttribute offsetSourceName;
  tEnumAttribute<nZundra100::tSourceSelection> offsetSource;
  tF64Attribute offsetValue;
  // Its default is an empty list, set after the device's own defaults have been applied.
  nArbo200::tAttribute<nArbo200::tVector<double>> deviceScalingCoefficients;
  tStringAttribute attribute6438;
  tEnumAttribute<nZundra100::tResolutionType> resolutionUnits;
  // Coerced to the device's bit count by verifyChannel(), so a different coerced value does not
  // survive it.
  tF64Attribute resolution;
  // Defaults to the device name, a slash and the short channel name.
  tStringAttribute physicalChannelNameAttribute;

 private:
  // This helper can reach the private range members, so a change to them or to their meaning has
  // to take it into account.
  friend struct tOutputRangeRun;
  void construct(nArbo200::iTaskFacade& task, tAORefactorChannelExpert* firstChannel,
                 const nArbo200::tString& physicalChannelName, const nArbo200::tString& deviceName,
                 nWenda100::tStatus2& status);
  void verifyExternalSource(std::uint32_t selector, nWenda100::tStatus2& status);
  bool acceptSource(const nArbo200::tString& desired, std::uint32_t selector, std::uint32_t& code,
                    nArbo200::tString& acceptedName, nWenda100::tStatus2& status);
  std::uint32_t terminalCode(const nArbo200::tString& name, std::uint32_t selector, nWenda100::tStatus2& status);
  const char* const* sourceNames(std::uint32_t selector) const noexcept;
  // Verifies the channel before it computes, so scaling a value can raise the errors of the range
  // checks.
  double dacStep(nWenda100::tStatus2& status);

  // Borrowed; null on the broker's instance. A usable channel also needs its ao part, which
  // construct() tests.
  const nHolvar100::tDeviceDescription* _device = nullptr;
  nArbo200::tString _physicalChannelName;
  nTrell100::tGUID _deviceGUID{};
  nRilo220::iTerminalUtilities* _terminalUtilities = nullptr;
  // Declared after the public attributes registered in it. Members are destroyed in reverse order,
  // so the map goes away while the attributes still exist.
  tPlexAttributeMap _attributes;

  nCaddo200::tOutputLinearScaleExpression _codeOffsetExpression;
  nCaddo200::tOutputDataSpecification _dataSpecification;
  // Head of the output chain: this is the expression handed out to callers.
  nCaddo200::tOutputLimitVerifyingExpression _limitExpression;
  nCaddo200::tOutputLinearScaleExpression _calibrationExpression;
  // Created by construct() and released by the destructor; the one resource this class frees
  // explicitly.
  nCaddo200::iStreamFlavor* _outputStreamFlavor = nullptr;

  tRange _outputLimits;
  tRange _dacOutputRange;
  // Copied into the DAC record as a signed value; 1 until changed.
  std::uint32_t _bipolar = 1;
  std::uint32_t _referenceExternal = 0;
  std::uint32_t _referenceCode = 0;
  // Starts at 7 and not at 0, so a record filled before any offset code is stored carries 7 in
  // offsetSelect.
  std::uint32_t _offsetCode = 7;
  std::uint32_t _offsetExternal = 0;
  std::uint32_t _rangeFromDACAttributes = 0;
  std::uint32_t _channelIndex = 0;
  iCalibrationDataRetriever* _calibrationRetriever = nullptr;
  nArbo200::tVector<double> _coefficients;
  // A single record reused by each fill, so a pointer to it shows the latest contents.
  nHolvar100::tDACChannelRecord _dacChannelRecord;
};

}  // namespace nHoldex100
