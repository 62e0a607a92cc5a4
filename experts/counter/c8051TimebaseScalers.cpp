/*
 * Turns tick counts into seconds at run time, once the timebase resolver has settled the rate. An
 * expression is prepared with the task and the resolver's ID, then builds a scaler that wraps the
 * scaler of its input expression. On its first use that scaler queries the rate, caches the
 * period, and from then on lets the inner scaler write its values and multiplies them in place. It
 * owns its inner scaler, and it can be written out and rebuilt elsewhere, where the runtime handle
 * is looked up again. A second expression wraps its input in a position encoder scaler.
 */
#include "experts/counter/c8051TimebaseScalers.h"

#include <cmath>
#include <cstring>

#include "nArbo200/runtimeHandles.h"
#include "nPavo100/controlOperation.h"
#include "nPavo100/controlParameterBlock.h"
#include "runtime/core/status.h"
#include "runtime/counter/generated/c8051Controls.h"

namespace nHoldex100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tC8051TimebaseResolverQueryingScaler,
                                     "nHoldex100::tC8051TimebaseResolverQueryingScaler");
HOLVARU_DEFINE_BROKER_CLASS(tC8051InputTimebasePeriodMultiplyingScaler,
                            "nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler");

namespace {
constexpr char kSource[] = "tC8051TimebaseResolverQueryingScaler";
constexpr char kScalerClassName[] = "nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler";

// Keeps the first fatal error: a status that is already fatal is not overwritten.
void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) nHolvar100::raiseStatus(status, code, kSource, line);
}

// Deletes a scaler the way it was made: a broker object through its class.
void dispose(nFluv100::iScaler* scaler) noexcept {
  if (scaler == nullptr) return;
  nTrell100::tObject* object = scaler->getScalerObject();
  if (object != nullptr && object->getClass() != nullptr) {
    std::int32_t status = 0;
    object->getClass()->deleteInstance(object, status);
    return;
  }
  scaler->release();
}
}  // namespace

void tC8051TimebaseResolverQueryingScaler::setRuntime(nArbo200::iTaskFacade* runtime, std::uint32_t primitiveID,
                                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // The handle is stored instead of the pointer, so that a task that has gone is noticed at query
  // time and not dereferenced.
  _runtime = nArbo200::runtimeHandleOf(runtime);
  _primitiveID = primitiveID;
}

double tC8051TimebaseResolverQueryingScaler::queryTimebaseRate(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0.0;
  nArbo200::iTaskFacade* runtime = nArbo200::facadeFromHandle(_runtime);
  if (runtime == nullptr) {
    raise(status, nHolvar100::kInvalidArgument, __LINE__);
    return 0.0;
  }
  std::int32_t blocks = 0;
  // Eight bytes hold the single double that the control returns at offset 0.
  nPavo100::tFixedSizeControlParameterBlock out(8, blocks);
  if (blocks < 0) {
    raise(status, blocks, __LINE__);
    return 0.0;
  }
  // The control takes no input, hence the null block; the primitive ID selects the resolver that
  // is asked.
  runtime->executeControlOperation({_primitiveID, nHolvar100::kC8051QueryTimebaseRate}, nullptr, &out, status);
  if (status.isFatal()) return 0.0;
  std::int32_t read = 0;
  const double rate = out.readF64(0, read);
  // A rate that could not have come from the resolver would scale every
  // sample by infinity or NaN.
  if (read < 0 || !(std::isfinite(rate) && rate > 0.0)) {
    raise(status, nHolvar100::kInvalidArgument, __LINE__);
    return 0.0;
  }
  return rate;
}

void tC8051TimebaseResolverQueryingScaler::writeRuntime(nTrell100::iObjectWriter& writer, std::int32_t& status) const {
  if (status < 0) return;
  // The handle goes first and the ID second; readRuntimeFields reads them in this same order and
  // with these widths, so change both together.
  writer.writeU64(_runtime, status);
  writer.writeU32(_primitiveID, status);
}

void tC8051TimebaseResolverQueryingScaler::readRuntimeFields(nTrell100::iObjectReader& reader, std::uint64_t& runtime,
                                                             std::uint32_t& primitiveID, std::int32_t& status) {
  if (status < 0) return;
  runtime = reader.readU64(status);
  primitiveID = reader.readU32(status);
}

void tC8051TimebaseResolverQueryingScaler::readRuntime(nTrell100::iObjectReader& reader, std::int32_t& status) {
  // Reading into locals means a failed read leaves the current handle and ID untouched.
  std::uint64_t runtime = 0;
  std::uint32_t id = 0;
  readRuntimeFields(reader, runtime, id, status);
  if (status < 0) return;
  adoptRuntime(runtime, id);
}

void* tC8051InputTimebasePeriodMultiplyingScaler::___KeshDynamicCast(const nTrell100::tClassID& id) noexcept {
  // The scaler interfaces are tried first; the chain then covers the class itself and its other
  // bases.
  if (void* scaler = nFluv100::castAsScaler(this, id)) return scaler;
  return nTrell100::castChain<tC8051InputTimebasePeriodMultiplyingScaler, nTrell100::iExternalizable,
                              nFluv100::iStreamDataMask, tC8051TimebaseResolverQueryingScaler>(this, id);
}

tC8051InputTimebasePeriodMultiplyingScaler::~tC8051InputTimebasePeriodMultiplyingScaler() { dropInner(); }

void tC8051InputTimebasePeriodMultiplyingScaler::dropInner() noexcept {
  dispose(_inner);
  _inner = nullptr;
}

std::uint32_t tC8051InputTimebasePeriodMultiplyingScaler::getFormat(nWenda100::tStatus2& status) const {
  // Without an inner scaler the format is reported as F64, which is also the one format the
  // strided scale() multiplies.
  return _inner != nullptr ? _inner->getFormat(status) : nFluv100::kFormatF64;
}

bool tC8051InputTimebasePeriodMultiplyingScaler::knowTimebase(nWenda100::tStatus2& status) {
  if (status.isFatal()) return false;
  // The inner scaler is checked on each call, even when the period is cached, because both scale()
  // methods dereference _inner straight after this returns true.
  if (_inner == nullptr) {
    raise(status, nHolvar100::kNullPointer, __LINE__);
    return false;
  }
  if (_timebaseKnown != 0) return true;
  const double rate = queryTimebaseRate(status);
  if (status.isFatal()) return false;
  // A rate of 20,000,000 gives a period of 0.00000005 s, so 100 ticks become 0.000005 s. The
  // division is sound because queryTimebaseRate lets through finite, positive rates alone.
  _period = 1.0 / rate;
  _timebaseKnown = 1;
  return true;
}

void tC8051InputTimebasePeriodMultiplyingScaler::scale(double* out, std::size_t count, nWenda100::tStatus2& status) {
  if (!knowTimebase(status)) return;
  // The inner scaler works on the buffer first; multiplying before it would feed it seconds where
  // it expects ticks.
  _inner->scale(out, count, status);
  if (status.isFatal()) return;
  for (std::size_t i = 0; i < count; ++i) out[i] *= _period;
}

void tC8051InputTimebasePeriodMultiplyingScaler::scale(const void* in, std::ptrdiff_t inStride, void* out,
                                                       std::ptrdiff_t outStride, std::size_t count,
                                                       std::uint32_t format, nWenda100::tStatus2& status) {
  if (!knowTimebase(status)) return;
  _inner->scale(in, inStride, out, outStride, count, format, status);
  // In any format but F64 the output stays as the inner scaler wrote it, since the loops below
  // treat the buffer as doubles.
  if (status.isFatal() || format != nFluv100::kFormatF64) return;
  const double period = _period;
  // Tightly packed doubles take a plain loop over an array.
  if (outStride == static_cast<std::ptrdiff_t>(sizeof(double))) {
    auto* values = static_cast<double*>(out);
    for (std::size_t i = 0; i < count; ++i) values[i] *= period;
    return;
  }
  auto* bytes = static_cast<std::uint8_t*>(out);
  for (std::size_t i = 0; i < count; ++i) {
    // The stride is in bytes: with a stride of 16, sample 3 starts at byte 48. The value is copied
    // out and back with memcpy because such an address need not be aligned for a double.
    std::uint8_t* at = bytes + static_cast<std::ptrdiff_t>(i) * outStride;
    double value = 0.0;
    std::memcpy(&value, at, sizeof value);
    value *= period;
    std::memcpy(at, &value, sizeof value);
  }
}

// Takes ownership of inner, and deletes the scaler held before. On a fatal status nothing is taken
// and the caller still owns it.
void tC8051InputTimebasePeriodMultiplyingScaler::setInnerScaler(nFluv100::iScaler* inner, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // Setting the same scaler again must do nothing, or dropInner() would delete the object about to
  // be kept.
  if (inner == _inner) return;
  dropInner();
  _inner = inner;
}

std::uint32_t tC8051InputTimebasePeriodMultiplyingScaler::getStreamDataMask(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  auto* mask = _inner != nullptr ? nTrell100::cast<nFluv100::iStreamDataMask>(_inner->getScalerObject()) : nullptr;
  if (mask == nullptr) {
    raise(status, nHolvar100::kInvalidArgument, __LINE__);
    return 0;
  }
  return mask->getStreamDataMask(status);
}

void tC8051InputTimebasePeriodMultiplyingScaler::writeExternal(nTrell100::iObjectWriter& writer,
                                                               std::int32_t& status) const {
  if (status < 0) return;
  nTrell100::tObject* object = _inner != nullptr ? _inner->getScalerObject() : nullptr;
  const auto* externalizable = nTrell100::cast<nTrell100::iExternalizable>(object);
  // Tested before the first write, so an inner scaler that cannot be written leaves no partial
  // record in the stream. A missing inner scaler ends here too.
  if (externalizable == nullptr || object->getClass() == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  writeRuntime(writer, status);
  writer.writeObject(externalizable, object->getClass()->getName(), status);
}

void tC8051InputTimebasePeriodMultiplyingScaler::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  readRuntime(reader, status);
  if (status < 0) return;
  nTrell100::tObject* object = reader.readObject(status);
  if (object == nullptr) return;
  auto* inner = nTrell100::cast<nFluv100::iScaler>(object);
  if (status < 0 || inner == nullptr) {
    // The object just read belongs to nobody yet, so it is deleted here. Its own status keeps a
    // failed delete from hiding the read error.
    std::int32_t deleted = 0;
    if (object->getClass() != nullptr) object->getClass()->deleteInstance(object, deleted);
    if (inner == nullptr) nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  dropInner();
  _inner = inner;
  // The scaler may now belong to another task or resolver, so a period cached earlier no longer
  // counts and the next scale() asks again.
  _timebaseKnown = 0;
}

nFluv100::iScaler* tC8051InputTimebasePeriodMultiplyingScaleExpression::createScaler(
    const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  if (_input == nullptr) {
    raise(status, nHolvar100::kNullPointer, __LINE__);
    return nullptr;
  }
  auto* scaler =
      nHolvar100::createByName<tC8051InputTimebasePeriodMultiplyingScaler>(kScalerClassName, status.statusWord());
  if (scaler == nullptr) {
    if (status.isNotFatal()) raise(status, nHolvar100::kWrongObjectClass, __LINE__);
    return nullptr;
  }
  nFluv100::iScaler* inner = _input->createScaler(context, status);
  scaler->setInnerScaler(inner, status);
  scaler->setRuntime(_runtime, _primitiveID, status);
  if (status.isFatal()) {
    // setInnerScaler refuses its argument when the status is already fatal, which leaves inner
    // without an owner, so it is deleted separately. If it was taken, deleting the outer scaler
    // deletes it too, and a second delete must not happen.
    if (scaler->getInnerScaler() != inner) dispose(inner);
    dispose(scaler);
    return nullptr;
  }
  return scaler;
}

void tC8051InputTimebasePeriodMultiplyingScaleExpression::prepare(nArbo200::iTaskFacade* runtime,
                                                                  std::uint32_t primitiveID,
                                                                  nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // The expression keeps a plain pointer, which is turned into a handle in createScaler, so the
  // task must still exist when a scaler is created.
  _runtime = runtime;
  _primitiveID = primitiveID;
}

nFluv100::iScaler* tC8051PositionEncoderScaleExpression::createScaler(const nFluv100::iScalingContext& context,
                                                                      nWenda100::tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  if (_input == nullptr) {
    raise(status, nHolvar100::kNullPointer, __LINE__);
    return nullptr;
  }
  nFluv100::iScaler* inner = _input->createScaler(context, status);
  if (status.isFatal()) {
    // The input may have returned a scaler along with the error; it is deleted here, before the
    // factory sees it.
    dispose(inner);
    return nullptr;
  }
  return nFluv100::tScalerFactory::createPositionEncoderScaler(_factor, inner, status);
}

}  // namespace nHoldex100
