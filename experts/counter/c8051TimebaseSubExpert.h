/*
 * Holds one device's timebase facts in a single object that is filled at construction and then
 * only read. The experts reach the descriptions, terminal utilities, attribute manager and master
 * frequency through its accessors and so work from the same values.
 */
#pragma once
// tC8051TimebaseSubExpert: what the counter experts share about the C8051 timebase (master frequency, tick
// limit and count, the descriptions it came from), built by the counter device expert.
#include <cstdint>

#include "nRilo220/terminalUtilities.h"
#include "nTrell100/guid.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

// A forward declaration is enough, since the manager is handled here as a pointer and never
// dereferenced.
class tC8051CounterAttributeManager;

class tC8051TimebaseSubExpert {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  // A counter's 16 bits: ticks run to 65535, so 65536 of them fit.
  static constexpr std::uint64_t kTickCount = 65536;

  // Nothing is checked or looked up: pointers are stored as given, so a null passed in comes back
  // from the matching accessor.
  tC8051TimebaseSubExpert(const nTrell100::tGUID& device, nRilo220::iTerminalUtilities* utilities,
                          const nHolvar100::tDigitalDescription* digital,
                          const nHolvar100::tTimebaseDescription* timebase, tC8051CounterAttributeManager* manager,
                          double masterFrequency, std::uint64_t tickLimit) noexcept
      : _device(device),
        _utilities(utilities),
        _digital(digital),
        _timebase(timebase),
        _manager(manager),
        _masterFrequency(masterFrequency),
        _tickLimit(tickLimit) {}
  // Not copyable, so sharing means passing a pointer or reference to the one instance.
  tC8051TimebaseSubExpert(const tC8051TimebaseSubExpert&) = delete;
  tC8051TimebaseSubExpert& operator=(const tC8051TimebaseSubExpert&) = delete;

  const nTrell100::tGUID& device() const noexcept { return _device; }
  nRilo220::iTerminalUtilities* terminalUtilities() const noexcept { return _utilities; }
  const nHolvar100::tDigitalDescription* digitalDescription() const noexcept { return _digital; }
  const nHolvar100::tTimebaseDescription* timebaseDescription() const noexcept { return _timebase; }
  tC8051CounterAttributeManager* attributeManager() const noexcept { return _manager; }
  double masterFrequency() const noexcept { return _masterFrequency; }
  std::uint64_t tickLimit() const noexcept { return _tickLimit; }
  // Fixed at 65536 whatever limit the constructor was given; tickLimit() is the value that can
  // vary between instances.
  std::uint64_t tickCount() const noexcept { return kTickCount; }

 private:
  // The GUID is copied, so the caller's need not outlive this object.
  nTrell100::tGUID _device;
  // This pointer and the three after it are borrowed: nothing here frees them, and what they point
  // to must outlive this object.
  nRilo220::iTerminalUtilities* _utilities;
  const nHolvar100::tDigitalDescription* _digital;
  const nHolvar100::tTimebaseDescription* _timebase;
  tC8051CounterAttributeManager* _manager;
  double _masterFrequency;
  std::uint64_t _tickLimit;
};

}  // namespace nHoldex100
