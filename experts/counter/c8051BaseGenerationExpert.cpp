#include "experts/counter/c8051BaseGenerationExpert.h"

#include "experts/counter/c8051TimebaseResolverRecord.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051BaseGenerationExpert";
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
  _generation.timebaseRate.setRetrievalStrategy(nullptr);
  releaseTimebaseResolver(_facade, _resolverID, _resolverAdded);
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
  const tC8051TimebaseAttributes timebase{_generation.timebaseRate, _generation.masterTimebaseDivisor,
                                          _generation.prescaler};
  const double master = _timebase != nullptr ? _timebase->masterFrequency() : 0.0;

  resetTimebaseResolver(_resolver, _resolverID, _counter, _primitiveID, _record, status);
  if (status.isFatal()) return;
  if (timebaseMisspecified(timebase, _mode == kModeTicks, master)) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    describeTimebase(description, timebase, {6338, 6339, 8813}, _manager->timing().masterTimebaseRate.coerced());
    return (void)raiseStatus(status, kTimebaseInconsistent, kSource, __LINE__, &description);
  }
  if (!_routes.validateTerminal(_generation.timebaseSource, status)) return;
  firstVerifyStep(status);
  secondVerifyStep(status);
  thirdVerifyStep(status);
  if (status.isFatal()) return;

  fillTimebaseResolver(_resolver.parameters, timebase);
  if (_mode == 0) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _resolver.parameters.units = _mode;
  storeTimebaseResolver(_facade, _resolver, _resolverAdded, status);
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
