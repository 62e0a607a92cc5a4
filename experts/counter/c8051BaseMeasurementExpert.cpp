/*
 * Carries out the part of a counter input measurement that does not depend on what is measured.
 * bind registers the measurement attributes and creates the stream flavor before handing over to
 * bindLevel; verify later gives that flavor to the input terminal, so bind has to come first.
 * verify rejects conflicting settings, fills the input chain and then runs three hooks of the
 * derived expert. Lookups try this level before the derived ones, while exports write the derived
 * levels first.
 */
#include "experts/counter/c8051BaseMeasurementExpert.h"

#include "nPavo100/environmentID.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051BaseMeasurementExpert";
constexpr std::int32_t kOnDemand = 10390;
constexpr std::int32_t kInterruptTransfer = 10264;
constexpr std::int32_t kDeviceAttributeConflict = -200217;
constexpr std::int32_t kTransferModeConflict = -200216;
constexpr std::uint32_t kRawDataWidth = 4;
constexpr std::uint32_t kFirstCounterEntry = 4;
constexpr std::uint32_t kDataCode = 5;

}  // namespace

tC8051BaseMeasurementExpert::tC8051BaseMeasurementExpert(const tC8051ApplicationConstruction& block,
                                                         tStatus2& status) noexcept
    : tC8051BaseApplicationExpert(block, status) {
  // Publishes the group through the channel's attributes; the pointer refers into this object, so
  // the destructor has to clear it again.
  if (_group != nullptr) _group->measurementLevel = &_measurement;
}

tC8051BaseMeasurementExpert::~tC8051BaseMeasurementExpert() {
  // A destructor has no caller to report to, so a failure to destroy the flavor stays in this
  // local status.
  tStatus2 local;
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_flavor, local);
  if (_group != nullptr) _group->measurementLevel = nullptr;
}

void tC8051BaseMeasurementExpert::runCounterInitializer(std::uint32_t entry, tStatus2& status) {
  if (status.isFatal()) return;
  if (_initializers == nullptr || entry < kFirstCounterEntry || entry >= kFirstCounterEntry + 16)
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  // The row is indexed from zero: entry 4 runs counter[0] and entry 19 runs counter[15].
  _initializers->counter[entry - kFirstCounterEntry](_counter, *this, status);
}

void tC8051BaseMeasurementExpert::bind(tStatus2& status) {
  if (status.isFatal()) return;
  if (_group == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _measurement.registerAttributes(_facade, status);
  runCounterInitializer(4, status);
  if (status.isFatal()) return;
  _flavor = nCaddo200::tStreamFlavorFactory::createInputStreamFlavor(status);
  // Called even when creating the flavor failed, so an implementation must test the status itself.
  bindLevel(status);
}

void tC8051BaseMeasurementExpert::verify(tStatus2& status) {
  if (status.isFatal()) return;
  auto& timing = _manager->timing();
  auto& type = timing.sampleTimingType;
  // The status is tested after the read, so a failed read keeps its own error instead of becoming
  // kInvalidArgument.
  if (type.hasLeftDefault() && type.getCoercedValue(status) != kOnDemand && status.isNotFatal())
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  if (status.isFatal()) return;
  const std::int32_t timingType = type.coerced();
  auto& device6252 = _manager->device().attribute6252;
  // A user-set value of 0 passes; any other conflicts, and the report pairs it with the timing
  // type.
  if (device6252.isUserSet() && device6252.getDesiredValue() != 0) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addPropertyIDItem(kTagAttributeID, 6252);
    description.addU64Item(kTagAttributeValue, device6252.getDesiredValue());
    description.addPropertyIDItem(kTagAttributeID, 4935);
    description.addEnumItem(kTagAttributeValue, 4935, timingType);
    return (void)raiseStatus(status, kDeviceAttributeConflict, kSource, __LINE__, &description);
  }
  auto& mode = _measurement.attribute512;
  // A mode still at its default is not checked, because it is coerced to kInterruptTransfer
  // further down.
  if (mode.hasLeftDefault()) {
    const std::int32_t current = mode.getCoercedValue(status);
    if (status.isFatal()) return;
    if (current != kInterruptTransfer) {
      nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
      description.addPropertyIDItem(kTagAttributeID, 512);
      description.addEnumItem(kTagAttributeValue, 512, current);
      description.addPropertyIDItem(kTagAttributeID, 4935);
      description.addEnumItem(kTagAttributeValue, 4935, timingType);
      return (void)raiseStatus(status, kTransferModeConflict, kSource, __LINE__, &description);
    }
  }
  const nPavo100::tEnvironmentID environment(2, 0);
  _dataSpecification.setPrimitiveID(_primitiveID, status);
  _dataSpecification.setDataPosition(0, status);
  _dataSpecification.setFormatCode(kDataCode, status);
  // The scale keeps working on the sibling member, so the specification is filled in first.
  _linear.setInputPtr(&_dataSpecification, status);
  _inputTerminal.setPrimitiveID(_primitiveID, status);
  _inputTerminal.setStreamFlavor(_flavor, status);
  _inputTerminal.setEnvironment(environment, status);
  _inputTerminal.setRawDataWidth(kRawDataWidth, status);
  timing.sampleCount.setCoercedValue(1, status);
  mode.setCoercedValue(kInterruptTransfer, status);
  // The hooks run in this order whatever the status, after the sample count and transfer mode have
  // been coerced.
  firstVerifyStep(status);
  secondVerifyStep(status);
  thirdVerifyStep(status);
}

nArbo200::iAttribute* tC8051BaseMeasurementExpert::findAttribute(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nArbo200::iAttribute* own = _measurement.find(id)) return own;
  return findInNextLevel(id, status);
}

void tC8051BaseMeasurementExpert::forEachAttribute(nTrell100::iObjectWriter& writer, tStatus2& status) {
  exportNextLevel(writer, status);
  if (status.isNotFatal()) _measurement.exportAll(writer, status);
}

}  // namespace nHoldex100
