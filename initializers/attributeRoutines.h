#pragma once
#include <cstdint>

#include "nArbo200/iAttribute.h"
#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/ranges.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

// The routines the generated bodies call for their steps. Each does nothing
// while the status is negative; the fetching ones then return null without
// asking the provider. An attribute of another kind than the step's raises
// kWrongObjectClass and is left untouched.

nArbo200::iAttribute* initializeU32Default(nArbo200::iAttributeProvider& provider, nArbo200::tAttributeID id,
                                           std::uint32_t value, nWenda100::tStatus2& status);
nArbo200::iAttribute* initialize64BitDefault(nArbo200::iAttributeProvider& provider, nArbo200::tAttributeID id,
                                             std::uint64_t value, nWenda100::tStatus2& status);
nArbo200::iAttribute* initializeEmptyStringList(nArbo200::iAttributeProvider& provider, nArbo200::tAttributeID id,
                                                nWenda100::tStatus2& status);
nArbo200::iAttribute* initializeF64WithContinuousRange(nArbo200::iAttributeProvider& provider,
                                                       nArbo200::tAttributeID id, double value,
                                                       const nArbo200::tContinuousRangeFlyweight<double>& record,
                                                       nWenda100::tStatus2& status);
nArbo200::iAttribute* initializeI32WithDiscreteRange(nArbo200::iAttributeProvider& provider, nArbo200::tAttributeID id,
                                                     std::int32_t value,
                                                     const nArbo200::tDiscreteRangeFlyweight<std::int32_t>& record,
                                                     nWenda100::tStatus2& status);
nArbo200::iAttribute* initializeU32WithDiscreteRange(nArbo200::iAttributeProvider& provider, nArbo200::tAttributeID id,
                                                     std::uint32_t value,
                                                     const nArbo200::tDiscreteRangeFlyweight<std::uint32_t>& record,
                                                     nWenda100::tStatus2& status);

// On an attribute already fetched.
void setWideStringDefault(nArbo200::tAttribute<nArbo200::tString>& attribute, const char16_t* text,
                          nWenda100::tStatus2& status);
// Always the list [""], whatever element is named.
void setStringListDefault(nArbo200::tAttribute<nArbo200::tVector<nArbo200::tString>>& attribute,
                          const char16_t* element, nWenda100::tStatus2& status);
// Stores the default, tells the observer, and puts every field back when
// the status is negative afterwards. Leaves the range alone.
void setObservableI32Default(nArbo200::tAttributeObservable<std::int32_t>& attribute, const std::int32_t& value,
                             nWenda100::tStatus2& status);

}  // namespace nHoldex100
