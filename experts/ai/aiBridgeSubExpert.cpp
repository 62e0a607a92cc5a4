/*
 * Registers an AI channel's bridge and wire-configuration attributes and turns them into front-end
 * setting words at verify time. Bridge verification first brings the coupling and the input source
 * into agreement and reads the grounded bit afterwards, so the bit reflects whichever of the two
 * the user chose. Wire verification looks the desired value up in the device's list for the
 * measurement type. Errors travel through the status argument. Both classes need initialize before
 * verify, because it takes the device data that verify consults.
 */
#include "experts/ai/aiBridgeSubExpert.h"

#include <vector>

#include "experts/ai/aiChannelRecord.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;

// The source names and line numbers are handed to raiseStatus as the origin of an error; each
// number belongs to one raise below.
constexpr char kBridgeSource[] = "tAIBridgeSubExpert";
constexpr char kResistanceSource[] = "tAIResistanceSubExpert";
constexpr std::uint32_t kLineContradictingInput = 103;
constexpr std::uint32_t kLineUnknownInputSource = 131;
constexpr std::uint32_t kLineUnknownMeasurement = 79;
constexpr std::uint32_t kLineWireConfiguration = 102;

constexpr std::int32_t kBridgeInputContradictsCoupling = -201125;
constexpr char16_t kGroundedInput[] = u"_aignd_vs_aignd";
constexpr char16_t kExternalInput[] = u"_external_channel";
// Type 10278 selects entry 0 of wireConfigurations and type 10301 entry 1; any other type has no
// list and is refused.
constexpr std::int32_t kMeasurementTwoWireList = 10278;
constexpr std::int32_t kMeasurementThreeWireList = 10301;

// Sets the value just when the coerced one differs, so verifying an already consistent channel
// again leaves the attribute alone.
void writeCoupling(nArbo200::tAttributeEnum<nZundra100::tCoupling>& coupling, std::int32_t value, tStatus2& status) {
  if (coupling.coerced() != value) coupling.setCoercedValue(value, status);
}

void writeInputSource(nArbo200::tAttribute<nArbo200::tString>& inputSource, const char16_t* value, tStatus2& status) {
  if (inputSource.coerced() == value) return;
  // The string reports a failed allocation through allocationFailed, so the copy is checked before
  // it can reach the attribute, which otherwise keeps its former value.
  const nArbo200::tString copy(value);
  if (copy.allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  inputSource.setCoercedValue(copy, status);
}

}  // namespace

// verify also hands out 4 for a device without bridge input and for a fatal status, so the code
// alone does not tell these from an unlisted configuration. For example, 10270 gives 2 and 10271
// gives 4.
std::uint32_t bridgeCodeOf(std::int32_t bridgeConfiguration) noexcept {
  switch (bridgeConfiguration) {
    case 10182:
      return 0;
    case 10187:
      return 1;
    case 10270:
      return 2;
    case 10228:
      return 3;
    default:
      return 4;
  }
}

tAIBridgeSubExpert::tAIBridgeSubExpert() noexcept
    : _bridgeType(kAttrAIStrainGageBridgeType),
      _configuration(kAttrAIBridgeConfigurationID),
      _bridgeFlag(kAttrAIBridgeFlag),
      _shuntCalSelect(kAttrAIShuntCalSelect),
      _completionResistance(kAttrAICompletionResistance) {}

tAIBridgeSubExpert::~tAIBridgeSubExpert() = default;

void tAIBridgeSubExpert::initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device,
                                    tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAIFrontEndDescription* frontEnd = nAIChannelRecord::frontEndOf(device);
  // Null here means the device has no bridge input. The attributes are still registered, and
  // verify then answers with fixed values.
  _bridgeInput = frontEnd != nullptr ? frontEnd->bridgeInput : nullptr;
  nArbo200::iAttribute* const attributes[] = {&_bridgeType, &_configuration, &_bridgeFlag, &_shuntCalSelect,
                                              &_completionResistance};
  for (nArbo200::iAttribute* attribute : attributes)
    if (!status.isFatal()) map.addAttribute(*attribute, status);
}

void tAIBridgeSubExpert::verify(std::uint32_t& bridgeCode, std::uint32_t& bridgeFlag, std::uint32_t& grounded,
                                nArbo200::tAttribute<tString>& inputSource,
                                nArbo200::tAttributeEnum<nZundra100::tCoupling>& coupling, tStatus2& status) {
  // Without bridge hardware neither the coupling nor the input source is touched, and the outputs
  // are the fixed set 4, 0, 0.
  if (_bridgeInput == nullptr) {
    bridgeCode = 4;
    bridgeFlag = 0;
    grounded = 0;
    return;
  }
  // The flag and the code are handed on whatever the status.
  bridgeFlag = status.isFatal() ? _bridgeFlag.coerced() : _bridgeFlag.getCoercedValue(status);
  // Reading the flag may itself turn the status fatal, so the status is tested again here; the
  // code then falls back to 4. The code is taken from the desired value, the flag from the coerced
  // one.
  bridgeCode = status.isFatal() ? 4 : bridgeCodeOf(_configuration.getDesiredValue());
  if (status.isFatal()) return;
  reconcile(inputSource, coupling, status);
  if (status.isFatal()) return;
  // Must follow reconcile, which may have just written the coupling. If the user set only the
  // source _aignd_vs_aignd, reconcile writes ground coupling and this yields 1.
  grounded = coupling.getCoercedValue(status) == nHolvar100::kCouplingGround ? 1 : 0;
}

// The coupling and the input source describe the same switch: what the user
// set wins, a contradiction is refused.
void tAIBridgeSubExpert::reconcile(nArbo200::tAttribute<tString>& inputSource,
                                   nArbo200::tAttributeEnum<nZundra100::tCoupling>& coupling, tStatus2& status) {
  // Both states are sampled before anything is written, so the branch depends on what was set on
  // entry and not on the writes below.
  const bool couplingSet = coupling.hasLeftDefault();
  const bool sourceSet = inputSource.hasLeftDefault();
  if (couplingSet && sourceSet) {
    const std::int32_t value = coupling.getCoercedValue(status);
    // Ground demands the grounded source and DC the external one. Other couplings leave required
    // null and are accepted with any source.
    const char16_t* required = value == nHolvar100::kCouplingGround ? kGroundedInput
                               : value == nHolvar100::kCouplingDC   ? kExternalInput
                                                                    : nullptr;
    if (required != nullptr && !(inputSource.getCoercedValue(status) == required) && !status.isFatal())
      nHolvar100::raiseStatus(status, kBridgeInputContradictsCoupling, kBridgeSource, kLineContradictingInput);
  } else if (couplingSet) {
    // Only the coupling was set, so the source follows it: ground gives the grounded source, every
    // other coupling the external one.
    const bool ground = coupling.getCoercedValue(status) == nHolvar100::kCouplingGround;
    writeInputSource(inputSource, ground ? kGroundedInput : kExternalInput, status);
  } else if (sourceSet) {
    const tString& source = inputSource.getCoercedValue(status);
    // After a failed read the source text is not compared, which would otherwise bury the real
    // error under an unknown-source one.
    if (status.isFatal()) return;
    if (source == kGroundedInput) {
      writeCoupling(coupling, nHolvar100::kCouplingGround, status);
    } else if (source == kExternalInput) {
      writeCoupling(coupling, nHolvar100::kCouplingDC, status);
    } else {
      // A source set without a coupling must be one of the two known names, since no coupling can
      // be derived from another.
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidSelector, kBridgeSource, kLineUnknownInputSource);
    }
  } else {
    // Nothing was set: the channel gets the external source with DC coupling, so verify reports
    // grounded as 0.
    writeInputSource(inputSource, kExternalInput, status);
    writeCoupling(coupling, nHolvar100::kCouplingDC, status);
  }
}

tAIResistanceSubExpert::tAIResistanceSubExpert() noexcept : _configuration(kAttrAIResistanceConfiguration) {}

tAIResistanceSubExpert::~tAIResistanceSubExpert() = default;

void tAIResistanceSubExpert::initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device,
                                        tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  map.addAttribute(_configuration, status);
}

// The output is written only when the desired value is found in the list; on every error path the
// caller's variable keeps its value.
void tAIResistanceSubExpert::verify(std::uint32_t& configuration, std::int32_t measurementType, tStatus2& status) {
  if (status.isFatal()) return;
  const std::int32_t wires = _configuration.getDesiredValue();
  const nHolvar100::tAIFrontEndDescription* frontEnd = nAIChannelRecord::frontEndOf(_device);
  const nHolvar100::tAIResistanceInputDescription* resistance =
      frontEnd != nullptr ? frontEnd->resistanceInput() : nullptr;
  const std::int32_t* list = nullptr;
  if (resistance != nullptr && measurementType == kMeasurementTwoWireList) list = resistance->wireConfigurations[0];
  if (resistance != nullptr && measurementType == kMeasurementThreeWireList) list = resistance->wireConfigurations[1];
  // Covers a device without resistance input, a measurement type other than the two above, and a
  // description whose list pointer is null.
  if (list == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kResistanceSource, kLineUnknownMeasurement);
    return;
  }
  std::vector<long> allowed;
  // Zero ends the list, so each device list needs that terminator, and a desired value of 0 can
  // never match. With a list of 2, 3, 0 the value 3 is accepted, while 4 is refused with 2 and 3
  // reported as allowed.
  for (const std::int32_t* entry = list; *entry != 0; ++entry) {
    if (*entry == wires) {
      configuration = static_cast<std::uint32_t>(wires);
      return;
    }
    allowed.push_back(*entry);
  }
  // By now the loop has collected the complete list, so the error can name every permitted value.
  // The description is a local object that is passed by address and has to exist until raiseStatus
  // returns.
  const nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<long> description(
      wires, kAttrAIResistanceConfiguration, allowed, status);
  nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kResistanceSource, kLineWireConfiguration,
                          &description);
}

}  // namespace nHoldex100
