#pragma once
// Shared frame of the runtime settings records: each lists its stream once in streamFields(stream, record),
// run with tFieldWriter and with tFieldReader, so the reader always follows the writer's order and kinds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "bosku/time.h"
#include "nPavo100/generalIdentifier.h"
#include "nTrell100/class.h"
#include "nTrell100/interfaces.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/physicalValue.h"
#include "runtime/core/safeString.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

class tFieldWriter {
 public:
  tFieldWriter(nTrell100::iObjectWriter& writer, std::int32_t& status) noexcept : _writer(writer), _status(status) {}

  bool ok() const noexcept { return _status >= 0; }
  std::int32_t& status() noexcept { return _status; }

  void u8(const std::uint8_t& v) {
    if (ok()) _writer.writeU8(v, _status);
  }
  void i16(const std::int16_t& v) {
    if (ok()) _writer.writeI16(v, _status);
  }
  void u16(const std::uint16_t& v) {
    if (ok()) _writer.writeU16(v, _status);
  }
  void i32(const std::int32_t& v) {
    if (ok()) _writer.writeI32(v, _status);
  }
  void u32(const std::uint32_t& v) {
    if (ok()) _writer.writeU32(v, _status);
  }
  void u64(const std::uint64_t& v) {
    if (ok()) _writer.writeU64(v, _status);
  }
  void f64(const double& v) {
    if (ok()) _writer.writeF64(v, _status);
  }
  void guid(const nTrell100::tGUID& v) {
    if (ok()) _writer.writeGUID(v, _status);
  }
  void string(const tSafeString& v) {
    if (ok()) _writer.writeString(v.c_str(), static_cast<std::uint32_t>(v.size()), _status);
  }
  void identifier(const nPavo100::tGeneralIdentifier& v) {
    if (ok()) v.writeExternal(_writer, _status);
  }
  // The base class's own part of the stream.
  template <class tBase>
  void base(const tBase& v) {
    if (ok()) v.tBase::writeExternal(_writer, _status);
  }
  void physicalValue(const tPhysicalValue& v);
  // The high end only while the low end went well.
  void physicalInterval(const tPhysicalInterval& v);
  // The platform's 64.64 time (seconds + fraction / 2^64): four U32 words,
  // most significant first.
  void time(const tSSTimeAbsolute& v);
  // A failed allocation in the record becomes kOutOfMemory here.
  void allocationCheck(bool failed);

  // A U32 count, then each element; more than 32 bits of elements gives
  // kCountTooLargeFor32Bits and nothing is written.
  template <class T, class tElement>
  void sequence(const tSafeVector<T>& items, std::uint32_t, tElement&& element) {
    if (!ok()) return;
    if (items.size() > UINT32_MAX) {
      storeStatus(_status, kCountTooLargeFor32Bits);
      return;
    }
    u32(static_cast<std::uint32_t>(items.size()));
    for (const T& item : items) {
      if (!ok()) return;
      element(*this, item);
    }
  }

 private:
  nTrell100::iObjectWriter& _writer;
  std::int32_t& _status;
};

// Reads into the fields; a field is changed only by a successful read, and
// nothing is read once the status is an error.
class tFieldReader {
 public:
  tFieldReader(nTrell100::iObjectReader& reader, std::int32_t& status) noexcept : _reader(reader), _status(status) {}

  bool ok() const noexcept { return _status >= 0; }
  std::int32_t& status() noexcept { return _status; }

  void u8(std::uint8_t& v) { take(v, &nTrell100::iObjectReader::readU8); }
  void i16(std::int16_t& v) { take(v, &nTrell100::iObjectReader::readI16); }
  void u16(std::uint16_t& v) { take(v, &nTrell100::iObjectReader::readU16); }
  void i32(std::int32_t& v) { take(v, &nTrell100::iObjectReader::readI32); }
  void u32(std::uint32_t& v) { take(v, &nTrell100::iObjectReader::readU32); }
  void u64(std::uint64_t& v) { take(v, &nTrell100::iObjectReader::readU64); }
  void f64(double& v) { take(v, &nTrell100::iObjectReader::readF64); }
  void guid(nTrell100::tGUID& v) { take(v, &nTrell100::iObjectReader::readGUID); }
  void string(tSafeString& v);
  void identifier(nPavo100::tGeneralIdentifier& v) {
    if (ok()) v.readExternal(_reader, _status);
  }
  template <class tBase>
  void base(tBase& v) {
    if (ok()) v.tBase::readExternal(_reader, _status);
  }
  void physicalValue(tPhysicalValue& v);
  void physicalInterval(tPhysicalInterval& v);
  void time(tSSTimeAbsolute& v);
  void allocationCheck(bool failed);

  // Clears the sequence, then reads the count. A count that the rest of the
  // stream cannot hold (each element takes at least valuesPerElement values
  // of at least one byte) is refused with kInvalidArgument before anything
  // is reserved. Each element starts from its defaults and is appended only
  // when it was read whole.
  template <class T, class tElement>
  void sequence(tSafeVector<T>& items, std::uint32_t valuesPerElement, tElement&& element) {
    if (!ok()) return;
    std::uint32_t count = 0;
    u32(count);
    if (!ok()) return;
    items.clear();
    const std::uint64_t needed = std::uint64_t{count} * (valuesPerElement == 0 ? 1 : valuesPerElement);
    if (needed > _reader.getBytesRemaining()) {
      storeStatus(_status, kInvalidArgument);
      return;
    }
    if (!items.reserve(count)) {
      storeStatus(_status, kOutOfMemory);
      return;
    }
    for (std::uint32_t i = 0; i < count && ok(); ++i) {
      T item{};
      element(*this, item);
      if (ok()) items.push_back(static_cast<T&&>(item));
    }
  }

 private:
  template <class T, class tRead>
  void take(T& field, tRead read) {
    if (!ok()) return;
    const T value = (_reader.*read)(_status);
    if (ok()) field = value;
  }

  nTrell100::iObjectReader& _reader;
  std::int32_t& _status;
};

// Runs a record's calls against a status of its own: it starts with the
// caller's warning raised again from the record's source file, and its
// outcome is merged into the caller's status at the end.
class tLocalStatus {
 public:
  tLocalStatus(std::int32_t& caller, const char* file, std::uint32_t line) noexcept;
  ~tLocalStatus();
  tLocalStatus(const tLocalStatus&) = delete;
  tLocalStatus& operator=(const tLocalStatus&) = delete;
  std::int32_t& word() noexcept { return _local.statusWord(); }

 private:
  std::int32_t& _caller;
  nWenda100::tStatus2 _local;
};

// Clone through the record's own class object: a new instance, cast back,
// assigned from the original. A copy that could not allocate its contents is
// deleted again and gives kOutOfMemory.
template <class T>
nTrell100::iCloneable* cloneRecord(const T& record, std::int32_t& status) {
  if (status < 0) return nullptr;
  if (record.allocationFailed()) {
    storeStatus(status, kOutOfMemory);
    return nullptr;
  }
  const nTrell100::tClass* cls = record.getClass();
  if (cls == nullptr) {
    storeStatus(status, kWrongObjectClass);
    return nullptr;
  }
  nTrell100::tObject* object = cls->newInstance(status);
  if (object == nullptr) return nullptr;
  T* copy = nTrell100::cast<T>(object);
  std::int32_t failure = copy == nullptr ? kWrongObjectClass : 0;
  if (copy != nullptr) {
    *copy = record;
    if (copy->allocationFailed()) failure = kOutOfMemory;
  }
  if (failure != 0) {
    std::int32_t deleteStatus = 0;
    cls->deleteInstance(object, deleteStatus);
    storeStatus(status, failure);
    storeStatus(status, deleteStatus);
    return nullptr;
  }
  return copy;
}

}  // namespace nHolvar100

namespace nHolvar100 {

// A record's allocation state: its identifier's (when it has one) and that
// of whatever else it holds (contentsAllocationFailed, when it defines one).
template <class T>
bool recordAllocationFailed(const T& record) noexcept {
  bool failed = false;
  if constexpr (requires { record.identifier.allocationFailed(); }) failed = record.identifier.allocationFailed();
  if constexpr (requires { record.contentsAllocationFailed(); }) failed = failed || record.contentsAllocationFailed();
  return failed;
}

}  // namespace nHolvar100

// Declares the interface every record overrides: cast chain, class object,
// platform allocation, clone and the two stream operations, and the
// record's allocation state.
#define HOLVARU_SETTINGS_RECORD(Self, Base)                                                      \
  HOLVARU_BROKER_CLASS(Self, Base);                                                              \
  using tBase = Base;                                                                            \
  bool allocationFailed() const noexcept { return ::nHolvar100::recordAllocationFailed(*this); } \
  ::nTrell100::iCloneable* clone(std::int32_t& status) const override;                           \
  void writeExternal(::nTrell100::iObjectWriter& writer, std::int32_t& status) const override;   \
  void readExternal(::nTrell100::iObjectReader& reader, std::int32_t& status) override

namespace nHolvar100 {

// Write or read of a record (tStream is tFieldWriter or tFieldReader): the
// allocation check, the record's own fields in its stream order, the check
// again, then the base's part.
template <class tStream, class T, class tIO>
void streamRecord(T& record, tIO& io, std::int32_t& status) {
  if (status < 0) return;
  tStream stream(io, status);
  stream.allocationCheck(record.allocationFailed());
  std::remove_const_t<T>::streamFields(stream, record);
  stream.allocationCheck(record.allocationFailed());
  stream.template base<typename std::remove_const_t<T>::tBase>(record);
}

template <class T>
void writeRecord(const T& record, nTrell100::iObjectWriter& writer, std::int32_t& status) {
  streamRecord<tFieldWriter>(record, writer, status);
}

template <class T>
void readRecord(T& record, nTrell100::iObjectReader& reader, std::int32_t& status) {
  streamRecord<tFieldReader>(record, reader, status);
}

}  // namespace nHolvar100

// Defines registration, clone and the stream operations of a record whose
// calls run against the caller's status.
#define HOLVARU_DEFINE_SETTINGS_RECORD(Self)                                                 \
  HOLVARU_DEFINE_BROKER_CLASS(Self, "nHolvar100::" #Self);                                   \
  ::nTrell100::iCloneable* Self::clone(std::int32_t& status) const {                         \
    return ::nHolvar100::cloneRecord(*this, status);                                         \
  }                                                                                          \
  void Self::writeExternal(::nTrell100::iObjectWriter& writer, std::int32_t& status) const { \
    ::nHolvar100::writeRecord(*this, writer, status);                                        \
  }                                                                                          \
  void Self::readExternal(::nTrell100::iObjectReader& reader, std::int32_t& status) {        \
    ::nHolvar100::readRecord(*this, reader, status);                                         \
  }

// The same for a record whose calls run against a local status raised from
// its own source file (named after the class).
#define HOLVARU_DEFINE_LOCAL_STATUS_SETTINGS_RECORD(Self)                                    \
  HOLVARU_DEFINE_BROKER_CLASS(Self, "nHolvar100::" #Self);                                   \
  ::nTrell100::iCloneable* Self::clone(std::int32_t& status) const {                         \
    return ::nHolvar100::cloneRecord(*this, status);                                         \
  }                                                                                          \
  void Self::writeExternal(::nTrell100::iObjectWriter& writer, std::int32_t& status) const { \
    if (status < 0) return;                                                                  \
    ::nHolvar100::tLocalStatus local(status, #Self, __LINE__);                               \
    ::nHolvar100::writeRecord(*this, writer, local.word());                                  \
  }                                                                                          \
  void Self::readExternal(::nTrell100::iObjectReader& reader, std::int32_t& status) {        \
    if (status < 0) return;                                                                  \
    ::nHolvar100::tLocalStatus local(status, #Self, __LINE__);                               \
    ::nHolvar100::readRecord(*this, reader, local.word());                                   \
  }
