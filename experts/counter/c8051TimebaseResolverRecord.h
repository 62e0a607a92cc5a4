#pragma once
// The timebase resolver record steps the counter output and timebase measurement bases share: its reset,
// the rate/divisor/prescaler check and report, its filling, adding or updating, and its removal.
#include <cstdint>

#include "experts/counter/c8051CounterAttributeManager.h"
#include "nArbo200/iTaskFacade.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/statusDescriptions.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {

// A level's timebase attributes.
struct tC8051TimebaseAttributes {
  nC8051CounterAttributeManager::tF64& rate;
  nC8051CounterAttributeManager::tU32& divisor;
  nC8051CounterAttributeManager::tU32& prescaler;
};

// Clears the timebase fields and points the record at the counter; the
// runtime ID's refusal is stored in the status.
void resetTimebaseResolver(nHolvar100::tC8051TimebaseResolverSettings& resolver, std::uint32_t resolverID,
                           std::uint32_t counter, std::uint32_t target, const nHolvar100::tDeviceDescription* record,
                           nWenda100::tStatus2& status);

// Ticks without a rate or a divisor and prescaler pair, or all three given
// and their product not the master rate.
bool timebaseMisspecified(const tC8051TimebaseAttributes& timebase, bool ticks, double master);

// The three attributes' IDs and values, then the master timebase rate's.
void describeTimebase(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description,
                      const tC8051TimebaseAttributes& timebase, const nArbo200::tAttributeID (&ids)[3],
                      double masterRate);

// The desired values, each with whether the user gave it.
void fillTimebaseResolver(nHolvar100::tC8051TimebaseResolverParameters& block,
                          const tC8051TimebaseAttributes& timebase);

// Updates the record when it was added, else adds it.
void storeTimebaseResolver(nArbo200::iTaskFacade* facade, nHolvar100::tC8051TimebaseResolverSettings& resolver,
                           std::uint32_t& added, nWenda100::tStatus2& status);

// Removes the record when it was added, then releases its ID; failures are
// dropped, as this runs at teardown.
void releaseTimebaseResolver(nArbo200::iTaskFacade* facade, std::uint32_t resolverID, std::uint32_t added);

}  // namespace nHoldex100
