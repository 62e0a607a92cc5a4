/*
 * Declares a timing expert that owns its attributes as members and hands them out through one map.
 * Construction only ties each attribute to its ID; initialize has to follow before a lookup or an
 * export. The overrides without work here return null or do nothing.
 */
#pragma once
// tBrindleTimingExpert, the thermocouple device's timing expert: three
// attributes and no timing engine (every sample is read on demand).
#include <cstdint>

#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/timingExperts.h"
#include "nWenda100/status.h"
#include "nZundra100/aiTiming.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

class tBrindleTimingExpert : public virtual nArbo200::iTimingExpert {
 public:
  HOLVARU_BROKER_CLASS(tBrindleTimingExpert, nArbo200::iTimingExpert);
  tBrindleTimingExpert() noexcept;

  // Keeps the facade, registers 4864, 4880 and 4935 and runs the product's
  // AI timing initializer on them.
  void initialize(nArbo200::iTaskFacade& facade, const nHolvar100::tDeviceDescription& device,
                  nWenda100::tStatus2& status);

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                        nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryReserved(nWenda100::tStatus2& status) override;
  void notifyReserved(nWenda100::tStatus2& status) override;
  void exportTimingAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  // Null until initialize is called with a status that is not fatal. It is set before the
  // attributes are registered, so a facade here does not prove that initialize succeeded.
  nArbo200::iTaskFacade* taskFacade() const noexcept { return _taskFacade; }

 private:
  nArbo200::tAttribute<std::uint64_t> _samplesPerChannel;
  nArbo200::tAttributeEnum<nZundra100::tAcquisitionType> _sampleMode;
  nArbo200::tAttributeEnum<nZundra100::tSampleTimingType> _sampleTiming;
  // Declared after the attributes, so it is destroyed before them.
  tPlexAttributeMap _attributes;
  // Address of the facade given to initialize; this class does not delete it.
  nArbo200::iTaskFacade* _taskFacade = nullptr;
};

}  // namespace nHoldex100
