#pragma once
// The stream runtime's scalers: iScaler turns a block of raw codes into f64
// values; the scaling context gives each data specification its raw block.

#include <cstddef>
#include <cstdint>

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

struct tRawBlock {
  const void* codes;  // count codes of the specification's format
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
// deletes it through slot 0.
class iScaler {
 public:
  virtual ~iScaler() = default;
  // Slot 1: the first count values of the chain into out; a chain whose raw
  // block holds fewer codes gives -50150 and writes nothing.
  virtual void scale(double* out, std::size_t count, nWenda100::tStatus2& status) = 0;
};

}  // namespace nFluv100
