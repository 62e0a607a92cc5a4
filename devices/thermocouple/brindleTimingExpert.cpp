/*
 * Registers three timing attributes in a map, has the AI timing initializer set them up for the
 * device, and then answers lookups and the export from that map. initialize must come first, since
 * it gives the map its facade and hash.
 */
#include "devices/thermocouple/brindleTimingExpert.h"

#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"

namespace nHoldex100 {

namespace {
const tBrindleTimingExpertAttributeHash kHash;
}

HOLVARU_DEFINE_BROKER_CLASS(tBrindleTimingExpert, "nHoldex100::tBrindleTimingExpert");

// The numbers are the IDs under which the attributes are later found through getAttributePtr.
tBrindleTimingExpert::tBrindleTimingExpert() noexcept
    : _samplesPerChannel(4880), _sampleMode(4864), _sampleTiming(4935) {}

void tBrindleTimingExpert::initialize(nArbo200::iTaskFacade& facade, const nHolvar100::tDeviceDescription& device,
                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _taskFacade = &facade;
  _attributes.initialize(&facade, kHash, status);
  // Registered by ascending ID, 4864, 4880, 4935, which is not the order of the members.
  nArbo200::iAttribute* const order[] = {&_sampleMode, &_samplesPerChannel, &_sampleTiming};
  // After a fatal status the remaining attributes are not added and the initializer below is
  // skipped.
  for (nArbo200::iAttribute* attribute : order)
    if (status.isNotFatal()) _attributes.addAttribute(*attribute, status);
  if (status.isNotFatal()) initializeAITimingAttributes(device, _attributes, status);
}

nTrell100::tObject* tBrindleTimingExpert::queryExpertInterface(const nTrell100::tClassID&, nWenda100::tStatus2&) {
  return nullptr;
}

// Finds nothing by name, even for an ID that the overload without a name would find; status stays
// as it was.
nArbo200::iAttribute* tBrindleTimingExpert::getAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                            nWenda100::tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tBrindleTimingExpert::getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) {
  return _attributes.getAttributePtr(id, status);
}

nTrell100::tObject* tBrindleTimingExpert::queryReserved(nWenda100::tStatus2&) { return nullptr; }

void tBrindleTimingExpert::notifyReserved(nWenda100::tStatus2&) {}

void tBrindleTimingExpert::exportTimingAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) {
  _attributes.exportAttributes(writer, status);
}

}  // namespace nHoldex100
