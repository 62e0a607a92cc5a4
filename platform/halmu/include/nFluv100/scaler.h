#pragma once
// The stream runtime's scalers: iScaler turns a block of raw codes into f64
// values; the scaling context gives each data specification its raw block.

#include <array>
#include <cstddef>
#include <cstdint>

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCaddo200 {
class tInputDataSpecification;
}

namespace nFluv100 {

// Raw codes as the data specification's format code reads them: 3 u16,
// 4 i16, 5 u32, 6 i32.
inline constexpr std::uint32_t kFormatU16 = 3;
inline constexpr std::uint32_t kFormatI16 = 4;
inline constexpr std::uint32_t kFormatU32 = 5;
inline constexpr std::uint32_t kFormatI32 = 6;
// Scaled samples as f64.
inline constexpr std::uint32_t kFormatF64 = 2;

struct tRawBlock {
  const void* codes;  // count codes, in the format their data stage names
  std::size_t count;
};

// Where a scaler finds the raw codes of a data specification.
class iScalingContext {
 public:
  virtual const tRawBlock* findRawBlock(const nCaddo200::tInputDataSpecification& specification) const noexcept = 0;

 protected:
  ~iScalingContext() = default;
};

// Made by an input expression's createScaler; the caller owns it and
// deletes it through slot 0 (a reference-counted one through release).
class iScaler {
 public:
  virtual ~iScaler() = default;
  // Slot 1: the first count values of the chain into out; a chain whose raw
  // block holds fewer codes gives -50150 and writes nothing.
  virtual void scale(double* out, std::size_t count, nWenda100::tStatus2& status) = 0;

  // The stream runtime's face (names and the byte strides are ours). The
  // format of the scaled samples (kFormatF64 unless a scaler says otherwise)
  // and the width of one scaled sample in a format (0: not supported).
  virtual std::uint32_t getFormat(nWenda100::tStatus2&) const { return kFormatF64; }
  virtual std::size_t getScaledDataWidth(std::uint32_t format) const noexcept {
    return format == kFormatF64 ? sizeof(double) : 0;
  }
  // count samples from in to out, each stride bytes after the last. A
  // chain scaler reads its context instead: -50150.
  virtual void scale(const void* in, std::ptrdiff_t inStride, void* out, std::ptrdiff_t outStride, std::size_t count,
                     std::uint32_t format, nWenda100::tStatus2& status);
  virtual void addReference() noexcept {}
  // Gives one reference back; a scaler without counting is deleted.
  virtual void release() noexcept { delete this; }
  // A scaler that wraps another (it owns it): -50150 for the others.
  virtual void setInnerScaler(iScaler* inner, nWenda100::tStatus2& status);
  virtual iScaler* getInnerScaler() const noexcept { return nullptr; }
  // The broker object of an externalizable scaler (made by class name,
  // streamed with the task), null for the others. Such a scaler answers
  // cast<iScaler> through its object (castAsScaler in its cast chain).
  virtual nTrell100::tObject* getScalerObject() noexcept { return nullptr; }

  static const nTrell100::tClassID& classID() noexcept;
};

// For the cast chain of an externalizable scaler: the iScaler part when id
// asks for it.
inline void* castAsScaler(iScaler* self, const nTrell100::tClassID& id) noexcept {
  return &id == &iScaler::classID() ? self : nullptr;
}

// Counts its references from 1; the last release deletes it.
class tReferenceCountingScaler : public iScaler {
 public:
  void addReference() noexcept override { ++_references; }
  void release() noexcept override {
    if (--_references == 0) delete this;
  }
  std::uint32_t references() const noexcept { return _references; }

 private:
  std::uint32_t _references = 1;
};

// The base of the scalers that turn a stream's samples into f64 values.
class tAnalogScaler : public tReferenceCountingScaler {};

// The raw side of a scaler that writes records of T into a stream's raw
// buffer: which channel of the stream it serves and how wide its record is
// (this bookkeeping is ours).
template <class T>
class tRawBufferScaler {
 public:
  explicit tRawBufferScaler(std::size_t rawRecordElements = 1) noexcept : _rawRecordElements(rawRecordElements) {}
  void setChannel(std::uint32_t channel) noexcept { _channel = channel; }
  std::uint32_t channel() const noexcept { return _channel; }
  std::size_t rawRecordWidth() const noexcept { return _rawRecordElements * sizeof(T); }

 protected:
  ~tRawBufferScaler() = default;

 private:
  std::uint32_t _channel = 0;
  std::size_t _rawRecordElements;
};

// The 8 bytes of one raw record, 255 where a channel's data lies.
using tStreamDataMaskBytes = std::array<std::uint8_t, 8>;

// The masks a stream scaler applies to the raw data (ours: one word for the
// raw words it reads, or the bytes of a channel's raw record).
class iStreamDataMask : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iStreamDataMask, nTrell100::tObject);
  virtual std::uint32_t getStreamDataMask(nWenda100::tStatus2&) { return 0; }
  // Marks channel's bytes in mask; 1 when this scaler serves channel, else 0.
  virtual std::uint32_t markStreamDataMask(std::uint32_t, tStreamDataMaskBytes&, nWenda100::tStatus2&) { return 0; }
};

}  // namespace nFluv100
