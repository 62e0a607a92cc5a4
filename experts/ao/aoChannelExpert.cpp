/*
 * Builds an output channel, answers attribute queries for it, checks its settings and reports them
 * as a DAC record. The constructor hands over to construct(), which registers the attributes in a
 * map, applies the device's defaults and copies the shared transfer settings of the task's first
 * channel. verifyChannel() then coerces values and runs the range and source checks, using each
 * attribute's status word (0 unverified, 1 verified) to skip work already done.
 * fillDACChannelRecord() copies the resulting members as they stand without verifying, so
 * verification has to come first. Failures travel in the status argument, and most steps do
 * nothing once it is fatal.
 */
#include "experts/ao/aoChannelExpert.h"

#include <cmath>

#include "initializers/initializerDispatch.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nArbo200::iAttribute;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAORefactorChannelExpert";

// An attribute without a retrieval strategy is left alone and keeps the coerced value it already
// holds.
template <class A>
void refresh(A& attribute, tStatus2& status) {
  if (attribute.retrievalStrategy() != nullptr) attribute.refresh(status);
}

// One hash serves every output channel.
const tAORefactorChannelExpertAttributeHash& hash() {
  // Built on the first call. The language runs this initialization once even when two threads
  // create channels at the same moment.
  static const tAORefactorChannelExpertAttributeHash instance;
  return instance;
}

// Any code outside these three, programmed I/O included, passes the attribute 6287 check in
// verifyChannel().
bool restrictedMechanism(std::int32_t mechanism) {
  return mechanism == kTransferInterrupts || mechanism == kTransferDMA || mechanism == kTransferUSBBulk;
}

}  // namespace

HOLVARU_DEFINE_BROKER_CLASS(tAORefactorChannelExpert, "nHoldex100::tAORefactorChannelExpert");

// Leaves _device null. queryChannelAttributePtr() tests for that, but verifyChannel() and
// dacStep() dereference the device and must not be called on such an instance.
tAORefactorChannelExpert::tAORefactorChannelExpert() noexcept = default;

// The device, terminal utilities and calibration retriever are borrowed pointers: the destructor
// releases none of them, so they have to outlive the channel's use of them. If the base class
// already failed, construct() is skipped and the attributes stay outside the map.
tAORefactorChannelExpert::tAORefactorChannelExpert(
    nArbo200::iTaskFacade& task, const nHolvar100::tDeviceDescription* device, const nTrell100::tGUID& deviceGUID,
    nArbo200::iChannelExpert* parent, tAORefactorChannelExpert* firstChannel, const nArbo200::tString& channelName,
    const nArbo200::tString& physicalChannelName, std::uint32_t channelIndex, iCalibrationDataRetriever* retriever,
    nRilo220::iTerminalUtilities* terminalUtilities, const nArbo200::tString& deviceName, tStatus2& status)
    : tScalingChannelExpert(channelName, &task, parent, status),
      onboardOnly(kAttrAOOnboardOnly),
      option307(kAttrAOOption307),
      dacRangeHigh(kAttrAODACRangeHigh),
      dacRangeLow(kAttrAODACRangeLow),
      terminalConfiguration(kAttrAOTerminalConfiguration),
      channelType(kAttrAOChannelType),
      outputType(kAttrAOOutputType),
      voltageUnits(kAttrAOVoltageUnits),
      outputMaximum(kAttrAOOutputMaximum),
      outputMinimum(kAttrAOOutputMinimum),
      currentUnits(kAttrAOCurrentUnits),
      transferMechanism(kAttrAOTransferMechanism),
      transferCondition(kAttrAOTransferCondition),
      familyTransfer10895(kAttrAOFamilyTransfer10895),
      familyTransfer12289(kAttrAOFamilyTransfer12289),
      attribute6287(kAttrAO6287),
      groundingAllowed(kAttrAOGroundingAllowed),
      referenceGrounded(kAttrAOReferenceGrounded),
      referenceSourceName(kAttrAOReferenceSourceName),
      referenceSource(kAttrAOReferenceSource),
      referenceValue(kAttrAOReferenceValue),
      offsetSourceName(kAttrAOOffsetSourceName),
      offsetSource(kAttrAOOffsetSource),
      offsetValue(kAttrAOOffsetValue),
      deviceScalingCoefficients(kAttrAODeviceScalingCoefficients),
      attribute6438(kAttrAO6438),
      resolutionUnits(kAttrAOResolutionUnits),
      resolution(kAttrAOResolution),
      physicalChannelNameAttribute(kAttrAOPhysicalChannelName),
      _device(device),
      _deviceGUID(deviceGUID),
      _terminalUtilities(terminalUtilities),
      _channelIndex(channelIndex),
      _calibrationRetriever(retriever) {
  if (status.isFatal()) return;
  construct(task, firstChannel, physicalChannelName, deviceName, status);
}

// Runs once, from the constructor. Every failure returns early with the status set and the channel
// partly built, so the creator must test the status before using the object.
void tAORefactorChannelExpert::construct(nArbo200::iTaskFacade& task, tAORefactorChannelExpert* firstChannel,
                                         const nArbo200::tString& physicalChannelName,
                                         const nArbo200::tString& deviceName, tStatus2& status) {
  // Tested before anything else because the device is passed on by reference below, and
  // verifyChannel() later reads _device->ao without a test.
  if (_device == nullptr || _device->ao == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  _physicalChannelName = physicalChannelName;
  // A failed string copy shows in this flag, so it has to be asked for; nothing else here would
  // turn it into a status.
  if (_physicalChannelName.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _attributes.initialize(&task, hash(), status);
  // An attribute added to the class must also be listed here or in the second array. Otherwise the
  // map does not hold it, and neither queries nor the export reach it.
  iAttribute* const first[] = {
      &onboardOnly,   &option307,           &dacRangeHigh,      &dacRangeLow,         &terminalConfiguration,
      &channelType,   &outputType,          &voltageUnits,      &outputMaximum,       &outputMinimum,
      &currentUnits,  &transferMechanism,   &transferCondition, &familyTransfer10895, &familyTransfer12289,
      &attribute6287, &referenceSourceName, &referenceSource,   &referenceValue,      &offsetSourceName,
      &offsetSource,  &offsetValue,         &groundingAllowed,  &referenceGrounded,   &deviceScalingCoefficients};
  for (iAttribute* attribute : first) {
    attribute->verifyAllocation(status);
    _attributes.addAttribute(*attribute, status);
    if (status.isFatal()) return;
  }
  iAttribute* const second[] = {&attribute6438, &resolutionUnits, &resolution, &physicalChannelNameAttribute};
  for (iAttribute* attribute : second) {
    attribute->verifyAllocation(status);
    _attributes.addAttribute(*attribute, status);
    if (status.isFatal()) return;
  }
  // Receives the map instead of the single attributes, so it has to follow both registration
  // loops.
  initializeAOChannelAttributes(*_device, _attributes, status);
  if (status.isFatal()) return;
  deviceScalingCoefficients.setDefaultValue({}, status);
  // Channels of one device share the GUID and the kind and differ in the index alone.
  // fillDACChannelRecord() writes the same identifier again.
  _dacChannelRecord.identifier =
      nPavo100::tGeneralIdentifier(_deviceGUID, "AO_DAC", static_cast<std::int32_t>(_channelIndex));

  // Device "Dev1" and physical channel "ao0" give the default "Dev1/ao0", while
  // _physicalChannelName keeps the short "ao0".
  nArbo200::tString fullName = deviceName;
  fullName.append(u"/");
  fullName.append(_physicalChannelName.view());
  if (fullName.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  physicalChannelNameAttribute.setDefaultValue(fullName, status);
  physicalChannelNameAttribute.verifyAllocation(status);
  _outputStreamFlavor = nCaddo200::tStreamFlavorFactory::createOutputStreamFlavor(status);
  // A null firstChannel ends construction here: there is nothing to copy from, so the channel
  // keeps the values it has.
  if (status.isFatal() || firstChannel == nullptr) return;

  // The task's channels share one transfer: later channels start from the first one's.
  auto copyFrom = [&status](auto& mine, auto& theirs) {
    // The first channel's attribute is refreshed before the comparison so that a value supplied by
    // a strategy is current. When both values already agree, nothing is set.
    refresh(theirs, status);
    if (status.isNotFatal() && mine.coerced() != theirs.coerced()) mine.setCoercedValue(theirs.coerced(), status);
  };
  copyFrom(transferMechanism, firstChannel->transferMechanism);
  copyFrom(transferCondition, firstChannel->transferCondition);
  copyFrom(familyTransfer10895, firstChannel->familyTransfer10895);
  copyFrom(attribute6287, firstChannel->attribute6287);
  copyFrom(groundingAllowed, firstChannel->groundingAllowed);
  // Not copied from the first channel: it is refreshed through its own strategy, if it has one.
  refresh(onboardOnly, status);
}

// A destructor has no caller to report to, so the status of the release is dropped. It also runs
// for a channel whose construct() returned early, with _outputStreamFlavor still null.
tAORefactorChannelExpert::~tAORefactorChannelExpert() {
  tStatus2 ignored;
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_outputStreamFlavor, ignored);
}

// Looks in the channel's own map first and climbs to the parent expert for whatever is withheld or
// not found. Without a parent the result is null.
nArbo200::iAttribute* tAORefactorChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  bool answered = true;
  if (id == kAttrAOOffsetSource || id == kAttrAOOffsetSourceName || id == kAttrAOOffsetValue) {
    // With an offset value count of 0 or 1 the three offset attributes are withheld although the
    // map holds them; a query for ID 8789 then goes straight to the parent.
    answered = _device != nullptr && _device->ao != nullptr && _device->ao->offsetValueCount > 1;
  } else if (id == kAttrAOFamilyTransfer10895) {
    answered =
        _device != nullptr && _device->family != nullptr && _device->family->familyCode == nHolvar100::kFamilyUSBDevice;
  }
  if (answered) {
    if (iAttribute* attribute = _attributes.getAttributePtr(id, status); attribute != nullptr) return attribute;
  }
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  return parent != nullptr ? parent->queryChannelAttributePtr(id, status) : nullptr;
}

void tAORefactorChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isNotFatal()) _attributes.exportAttributes(writer, status);
}

nTrell100::tObject* tAORefactorChannelExpert::queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                                          tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Class IDs are compared by address, not by content. The cast selects the output-provider base
  // before its tObject is asked for, which matters because the class has several bases.
  if (&wanted == &nCaddo200::iOutputProviderExpert::classID()) {
    return static_cast<nCaddo200::iOutputProviderExpert*>(this)->___VlkGetTObject();
  }
  return tScalingChannelExpert::queryChannelExpertInterface(wanted, status);
}

const nCaddo200::iOutputExpression* tAORefactorChannelExpert::getScaledOutputExpression(std::uint32_t& flag,
                                                                                        tStatus2&) {
  // Reports flag 1 on each call and leaves the status alone. The returned expression is a member,
  // so the pointer is good for as long as the channel lives.
  flag = 1;
  return &_limitExpression;
}

// Meant to be called repeatedly, since dacStep() calls it for every value scaled. The status words
// keep repeats short: each of the two check groups is skipped once its attributes are all at 1.
void tAORefactorChannelExpert::verifyChannel(tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_device->ao;
  const double bits = static_cast<double>(ao.resolutionBits);
  if (resolution.coerced() != bits) resolution.setCoercedValue(bits, status);
  if (attribute6287.coerced() != attribute6287.getDesiredValue()) {
    attribute6287.setCoercedValue(attribute6287.getDesiredValue(), status);
  }
  // The range result depends on these attributes together, so a single one with status word 0
  // causes the whole group to be checked again.
  iAttribute* const range[] = {&referenceSourceName, &referenceSource, &referenceValue, &offsetSourceName,
                               &offsetSource,        &offsetValue,     &dacRangeHigh,   &dacRangeLow,
                               &outputMaximum,       &outputMinimum,   &voltageUnits};
  bool unverified = false;
  for (const iAttribute* attribute : range) unverified = unverified || attribute->statusWord() == 0;
  if (unverified) {
    // The two flags are settled first because they decide which external source is verified, and
    // both sources are handled before the output range is.
    _referenceExternal = referenceSource.getCoercedValue(status) == kSourceExternal ? 1 : 0;
    _offsetExternal = offsetSource.getCoercedValue(status) == kSourceExternal ? 1 : 0;
    if (_referenceExternal == 1) verifyExternalReferenceSource(status);
    if (_offsetExternal == 1) verifyExternalOffsetSource(status);
    verifyOutputRange(status);
    if (status.isNotFatal()) {
      // Marked on success alone. After a failure the words stay as they were, so the next call
      // repeats the checks instead of accepting the bad range.
      for (iAttribute* attribute : range) attribute->setStatusWord(1);
    }
  }
  if (status.isFatal() || (attribute6287.statusWord() == 1 && transferMechanism.statusWord() == 1)) {
    // Each exit below the first guard adds the channel name, so an error raised by a check can be
    // traced to its channel.
    addChannelNameToStatus(status);
    return;
  }
  const std::int32_t mechanism = transferMechanism.getCoercedValue(status);
  const std::uint32_t value6287 = attribute6287.getCoercedValue(status);
  const bool capable = _device->family != nullptr && _device->family->familyFlagB != 0;
  // Example: attribute 6287 at 1 with mechanism 10054 on a device whose familyFlagB is 0 raises
  // -200169; with mechanism 10264 it passes. A device without a family record counts as not
  // capable.
  if (status.isNotFatal() && value6287 != 0 && restrictedMechanism(mechanism) && !capable) {
    nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription description;
    description.addAttributeU32(kAttrAO6287, value6287);
    description.addAttributeEnum(kAttrAOTransferMechanism, mechanism);
    raiseStatus(status, kTransferMechanismExcludedBy6287, kSource, __LINE__, &description);
  }
  if (status.isNotFatal()) {
    attribute6287.setStatusWord(1);
    transferMechanism.setStatusWord(1);
  }
  addChannelNameToStatus(status);
}

// Returns the address of one member record, non-null even on failure, so callers must test the
// status. The next call overwrites that record, which is why the device expert copies it into its
// list. Once the status is fatal, the remaining fields keep their earlier contents.
nHolvar100::tDACChannelRecord* tAORefactorChannelExpert::fillDACChannelRecord(std::uint32_t transferKind,
                                                                              tStatus2& status) {
  nHolvar100::tDACChannelRecord& r = _dacChannelRecord;
  if (status.isNotFatal()) r.dacIndex = _channelIndex;
  if (status.isNotFatal()) r.transferKind = static_cast<std::int32_t>(transferKind);
  if (status.isNotFatal()) r.bipolar = static_cast<std::int32_t>(_bipolar);
  const std::uint32_t option = option307.getCoercedValue(status);
  // Any nonzero option value is reduced to 1.
  if (status.isNotFatal()) r.option307 = option != 0 ? 1 : 0;
  if (status.isNotFatal()) r.referenceSelect = static_cast<std::int32_t>(_referenceCode);
  if (status.isNotFatal()) r.offsetSelect = static_cast<std::int32_t>(_offsetCode);
  if (status.isNotFatal()) {
    r.identifier = nPavo100::tGeneralIdentifier(_deviceGUID, "AO_DAC", static_cast<std::int32_t>(_channelIndex));
  }
  addChannelNameToStatus(status);
  return &r;
}

// Output units per DAC code. It verifies first so that _dacOutputRange is current, then divides
// the width by 2^bits: a range of -10 to 10 with 16 bits gives 20 / 65536 = 0.00030517578125.
double tAORefactorChannelExpert::dacStep(tStatus2& status) {
  verifyChannel(status);
  const double width = _dacOutputRange.getWidth(status);
  if (status.isFatal()) return 0.0;
  return width / std::ldexp(1.0, static_cast<int>(_device->ao->resolutionBits));
}

// A pure multiplication with no offset, so code 0 gives 0. With the step 20 / 65536, code 16384
// gives 5.0. The kind, mode and flag arguments are ignored.
double tAORefactorChannelExpert::scaleValue(double value, std::uint32_t, std::uint32_t, std::uint32_t*,
                                            tStatus2& status) {
  if (status.isFatal()) return 0.0;
  const double step = dacStep(status);
  addChannelNameToStatus(status);
  return status.isFatal() ? 0.0 : value * step;
}

// Inverse of scaleValue(): 5.0 divided by 20 / 65536 gives 16384. The quotient is not rounded to a
// whole code or limited to the DAC's range.
double tAORefactorChannelExpert::unscaleValue(double value, std::uint32_t, std::uint32_t, std::uint32_t*,
                                              tStatus2& status) {
  if (status.isFatal()) return 0.0;
  const double step = dacStep(status);
  addChannelNameToStatus(status);
  return status.isFatal() ? 0.0 : value / step;
}

}  // namespace nHoldex100
