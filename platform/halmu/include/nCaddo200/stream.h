#pragma once
// nCaddo200's stream descriptions: iStreamWithProperties (what the stream
// layer knows of one stream), iStreamAdder and iStreamProvider.

#include <cstdint>

#include "nTrell100/class.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCaddo200 {

// One stream as the host's stream layer sees it. Slots 1, 5 and 6 carry
// host values the module returns as they stand.
class iStreamWithProperties : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iStreamWithProperties, nTrell100::tObject);
  virtual nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) = 0;  // 0
  virtual std::uint32_t slot1() const noexcept = 0;
  // Slot 2: the runtime stream's tObject part, null when there is none.
  virtual nTrell100::tObject* getStream() const noexcept = 0;
  virtual std::uint32_t getStreamIdentifier() const noexcept = 0;  // 3
  virtual std::uint32_t getBytesPerSample() const noexcept = 0;    // 4
  virtual std::uint32_t slot5() const noexcept = 0;
  virtual double slot6() const noexcept = 0;
};

// The framework's collector of a provider's streams.
class iStreamAdder {
 public:
  virtual void slot0(nWenda100::tStatus2& status) = 0;
  // Slot 1: one stream, not owned.
  virtual void addStream(iStreamWithProperties* stream, nWenda100::tStatus2& status) = 0;

 protected:
  ~iStreamAdder() = default;
};

class iStreamProvider : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iStreamProvider, nTrell100::tObject);
  // Slot 0: every stream to the adder; provided is set to 1.
  virtual void enumerateStreams(iStreamAdder& adder, std::uint32_t& provided, nWenda100::tStatus2& status) = 0;
};

}  // namespace nCaddo200
