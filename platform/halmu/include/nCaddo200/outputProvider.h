#pragma once
// nCaddo200's output provider: the chain of output expressions a channel
// expert hands the task, through which written values reach the buffer.
#include <cstddef>
#include <cstdint>

#include "nFluv100/scaler.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCaddo200 {

// Frames of one output buffer: frame i starts at bytes + i x frameSize.
struct tOutputFrames {
  std::uint8_t* bytes = nullptr;
  std::size_t frameSize = 0;
  std::size_t frameCount = 0;
};

class iOutputExpression {
 public:
  virtual ~iOutputExpression() = default;
  // Slot 1: carries a block of values (changed in place) through this stage
  // and the ones after it; value i lands in frame i. An expression whose
  // updates are scaled at run time (createScaler) gives -50150.
  virtual void write(double* values, std::size_t count, tOutputFrames& frames, nWenda100::tStatus2& status) const;
  // The run-time scaler of an expression whose updates the stream scales
  // (the caller owns it); null, status untouched, for the others.
  virtual nFluv100::iScaler* createScaler(nWenda100::tStatus2&) const { return nullptr; }
};

class iOutputProviderExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iOutputProviderExpert, nTrell100::tObject);
  // Slot 0: the head of the channel's chain (not owned) and its flag.
  virtual const iOutputExpression* getScaledOutputExpression(std::uint32_t& flag, nWenda100::tStatus2& status) = 0;
};

}  // namespace nCaddo200
