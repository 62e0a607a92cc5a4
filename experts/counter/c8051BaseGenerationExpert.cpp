#include "experts/counter/c8051BaseGenerationExpert.h"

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

constexpr char kSource[] = "tC8051BaseGenerationExpert";
constexpr char kResolverSupervisor[] = "nHolvar100::tC8051TimebaseResolverSupervisor";
constexpr std::int32_t kTimebaseInconsistent = -200133;
constexpr std::uint32_t kFirstCounterEntry = 4;
constexpr std::uint32_t kGenerationEntry = 15;

}  // namespace

tC8051BaseGenerationExpert::tC8051BaseGenerationExpert(const tC8051ApplicationConstruction& block,
                                                       tStatus2& status) noexcept
    : tC8051BaseApplicationExpert(block, status), _mode(block.generationMode) {
  if (_group != nullptr) _group->generationLevel = &_generation;
}

tC8051BaseGenerationExpert::~tC8051BaseGenerationExpert() {
  tStatus2 local;
  _generation.timebaseRate.setRetrievalStrategy(nullptr);
  if (_facade != nullptr) {
    if (_resolverAdded != 0) _facade->removeSettings(_resolverID, nPavo100::tEnvironmentID(1, 0), local);
    if (_resolverID != nArbo200::kInvalidPrimitiveID) {
      tStatus2 release;
      _facade->releasePrimitiveID(_resolverID, release);
    }
  }
  if (_group != nullptr) _group->generationLevel = nullptr;
}

void tC8051BaseGenerationExpert::runCounterInitializer(std::uint32_t entry, tStatus2& status) {
  if (status.isFatal()) return;
  if (_initializers == nullptr || entry < kFirstCounterEntry || entry >= kFirstCounterEntry + 16)
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _initializers->counter[entry - kFirstCounterEntry](_counter, *this, status);
}

void tC8051BaseGenerationExpert::bind(tStatus2& status) {
  if (status.isFatal() || _group == nullptr) return;
  _resolverID = _facade->allocatePrimitiveID(status);
  if (status.isFatal()) return;
  _generation.registerAttributes(_facade, status);
  _rateRetrieval.setRuntime(_facade, static_cast<std::int32_t>(_resolverID));
  _generation.timebaseRate.setRetrievalStrategy(&_rateRetrieval);
  _outputTerminal = &_generation.outputTerminal;
  runCounterInitializer(kGenerationEntry, status);
  bindLevel(status);
}

void tC8051BaseGenerationExpert::verify(tStatus2& status) {
  if (status.isFatal()) return;
  auto& rate = _generation.timebaseRate;
  auto& divisor = _generation.masterTimebaseDivisor;
  auto& prescaler = _generation.prescaler;
  const bool rateGiven = rate.isUserSet();
  const bool divisorGiven = divisor.isUserSet();
  const bool prescalerGiven = prescaler.isUserSet();
  const double master = _timebase != nullptr ? _timebase->masterFrequency() : 0.0;

  auto& block = _resolver.parameters;
  block.counterIndex = _counter;
  block.highTime = block.lowTime = block.minimum = block.maximum = 0.0;
  block.timebaseRateSpecified = block.prescalerSpecified = block.masterTimebaseDivisorSpecified = 0;
  std::int32_t code = 0;
  _resolver.setRuntimePrimitiveID(_resolverID, code);
  if (code < 0) return (void)nHolvar100::storeStatus(status, code);
  block.targetPrimitiveID = static_cast<std::int32_t>(_primitiveID);
  block.productNumber = _record != nullptr ? _record->productNumber : 0;
  block.resolverMode = 1;

  const bool missing = _mode == kModeTicks && !rateGiven && !(divisorGiven && prescalerGiven);
  const bool inconsistent = rateGiven && divisorGiven && prescalerGiven &&
                            static_cast<double>(prescaler.getDesiredValue()) * rate.getDesiredValue() *
                                    static_cast<double>(divisor.getDesiredValue()) !=
                                master;
  if (missing || inconsistent) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addPropertyIDItem(kTagAttributeID, 6338);
    nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagAttributeValue, rate.coerced(), description,
                                                   description.ownStatus());
    description.addPropertyIDItem(kTagAttributeID, 6339);
    description.addIntegerItem(kTagAttributeValue, divisor.coerced());
    description.addPropertyIDItem(kTagAttributeID, 8813);
    description.addIntegerItem(kTagAttributeValue, prescaler.coerced());
    description.addPropertyIDItem(kTagAttributeID, 5269);
    nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagAttributeValue, _manager->timing().masterTimebaseRate.coerced(),
                                                   description, description.ownStatus());
    return (void)raiseStatus(status, kTimebaseInconsistent, kSource, __LINE__, &description);
  }
  if (!_routes.validateTerminal(_generation.timebaseSource, status)) return;
  firstVerifyStep(status);
  secondVerifyStep(status);
  thirdVerifyStep(status);
  if (status.isFatal()) return;

  block.timebaseRateSpecified = rateGiven ? 1 : 0;
  block.timebaseRate = rate.getDesiredValue();
  block.prescalerSpecified = prescalerGiven ? 1 : 0;
  block.prescaler = prescaler.getDesiredValue();
  block.masterTimebaseDivisorSpecified = divisorGiven ? 1 : 0;
  block.masterTimebaseDivisor = divisor.getDesiredValue();
  if (_mode == 0) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  block.units = _mode;
  const nPavo100::tEnvironmentID environment(1, 0);
  if (_resolverAdded != 0) return _facade->updateSettings(_resolver, environment, 1, status);
  _facade->addSettings(_resolver, kResolverSupervisor, environment, status);
  if (status.isNotFatal()) _resolverAdded = 1;
}

nArbo200::iAttribute* tC8051BaseGenerationExpert::findAttribute(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nArbo200::iAttribute* own = _generation.find(id)) return own;
  return findInNextLevel(id, status);
}

void tC8051BaseGenerationExpert::forEachAttribute(nTrell100::iObjectWriter& writer, tStatus2& status) {
  exportNextLevel(writer, status);
  if (status.isNotFatal()) _generation.exportAll(writer, status);
}

}  // namespace nHoldex100
