/*
 * Keeps the life cycle of a timebase resolver record in free functions, so that several
 * measurement bases can share it. A record is reset and pointed at a counter, filled from the
 * user's rate, divisor and prescaler, then added to the task or updated there, and at the end
 * removed. The caller owns the record, its ID and the added flag, and must pass the same flag to
 * the storing and releasing steps, since it decides what each of them does.
 */
#include "experts/counter/c8051TimebaseResolverRecord.h"

#include "nPavo100/environmentID.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nWenda100::tStatus2;

constexpr char kResolverSupervisor[] = "nHolvar100::tC8051TimebaseResolverSupervisor";

}  // namespace

void resetTimebaseResolver(nHolvar100::tC8051TimebaseResolverSettings& resolver, std::uint32_t resolverID,
                           std::uint32_t counter, std::uint32_t target, const nHolvar100::tDeviceDescription* record,
                           tStatus2& status) {
  auto& block = resolver.parameters;
  block.counterIndex = counter;
  block.highTime = block.lowTime = block.minimum = block.maximum = 0.0;
  block.timebaseRateSpecified = block.prescalerSpecified = block.masterTimebaseDivisorSpecified = 0;
  std::int32_t code = 0;
  resolver.setRuntimePrimitiveID(resolverID, code);
  // On a refused ID the function stops here: the timebase fields are already cleared, but the
  // target, product number and mode keep their earlier values.
  if (code < 0) return (void)nHolvar100::storeStatus(status, code);
  block.targetPrimitiveID = static_cast<std::int32_t>(target);
  block.productNumber = record != nullptr ? record->productNumber : 0;
  block.resolverMode = 1;
}

bool timebaseMisspecified(const tC8051TimebaseAttributes& timebase, bool ticks, double master) {
  const bool rateGiven = timebase.rate.isUserSet();
  const bool divisorGiven = timebase.divisor.isUserSet();
  const bool prescalerGiven = timebase.prescaler.isUserSet();
  // Ticks need a rate, or a divisor and prescaler together; a divisor alone still counts as
  // missing. When the units are not ticks, nothing is required.
  const bool missing = ticks && !rateGiven && !(divisorGiven && prescalerGiven);
  // The product is tested when all three are given. With a master rate of 80,000,000, prescaler 8,
  // rate 100,000 and divisor 100 agree; divisor 50 gives 40,000,000 and is reported. The
  // comparison is exact, with no tolerance.
  const bool inconsistent = rateGiven && divisorGiven && prescalerGiven &&
                            static_cast<double>(timebase.prescaler.getDesiredValue()) *
                                    timebase.rate.getDesiredValue() *
                                    static_cast<double>(timebase.divisor.getDesiredValue()) !=
                                master;
  return missing || inconsistent;
}

void describeTimebase(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description,
                      const tC8051TimebaseAttributes& timebase, const nArbo200::tAttributeID (&ids)[3],
                      double masterRate) {
  // The ids must come in the order rate, divisor, prescaler, because each is paired by position
  // with its value. The values reported are the coerced ones, not those the user asked for.
  description.addPropertyIDItem(kTagAttributeID, ids[0]);
  nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagAttributeValue, timebase.rate.coerced(), description,
                                                 description.ownStatus());
  description.addPropertyIDItem(kTagAttributeID, ids[1]);
  description.addIntegerItem(kTagAttributeValue, timebase.divisor.coerced());
  description.addPropertyIDItem(kTagAttributeID, ids[2]);
  description.addIntegerItem(kTagAttributeValue, timebase.prescaler.coerced());
  description.addPropertyIDItem(kTagAttributeID, 5269);
  nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagAttributeValue, masterRate, description, description.ownStatus());
}

void fillTimebaseResolver(nHolvar100::tC8051TimebaseResolverParameters& block,
                          const tC8051TimebaseAttributes& timebase) {
  block.timebaseRateSpecified = timebase.rate.isUserSet() ? 1 : 0;
  // The value is copied even when the user did not set it; the flag beside it tells the two cases
  // apart.
  block.timebaseRate = timebase.rate.getDesiredValue();
  block.prescalerSpecified = timebase.prescaler.isUserSet() ? 1 : 0;
  block.prescaler = timebase.prescaler.getDesiredValue();
  block.masterTimebaseDivisorSpecified = timebase.divisor.isUserSet() ? 1 : 0;
  block.masterTimebaseDivisor = timebase.divisor.getDesiredValue();
}

void storeTimebaseResolver(nArbo200::iTaskFacade* facade, nHolvar100::tC8051TimebaseResolverSettings& resolver,
                           std::uint32_t& added, tStatus2& status) {
  const nPavo100::tEnvironmentID environment(1, 0);
  if (added != 0) return facade->updateSettings(resolver, environment, 1, status);
  facade->addSettings(resolver, kResolverSupervisor, environment, status);
  // The flag is raised after a successful add and not before, so a failed add is tried again as an
  // add and release does not try to remove a record that was never stored.
  if (status.isNotFatal()) added = 1;
}

void releaseTimebaseResolver(nArbo200::iTaskFacade* facade, std::uint32_t resolverID, std::uint32_t added) {
  if (facade == nullptr) return;
  tStatus2 local;
  if (added != 0) facade->removeSettings(resolverID, nPavo100::tEnvironmentID(1, 0), local);
  if (resolverID != nArbo200::kInvalidPrimitiveID) {
    // A second status keeps a failed removal from carrying over into the release of the ID. The
    // record goes first because it is removed by that same ID.
    tStatus2 release;
    facade->releasePrimitiveID(resolverID, release);
  }
}

}  // namespace nHoldex100
