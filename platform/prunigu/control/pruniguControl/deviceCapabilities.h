#pragma once
// Test controls of the static digital device library: create a
// capabilities class by name and initialise it, as the library does.
#include "nKivax000/deviceCapabilities.h"

// Test controls of the static digital device library.
namespace pruniguControl {

// Creates a capabilities class by name and initialises it, as the library
// does; null (and the status) when either fails. Free it with destroy.
nKivax000::iKivdxDeviceCapabilities* createCapabilities(const char* className, nArbo200::iTaskFacade& taskFacade,
                                                        nFerro100::ItessaObject* configuration,
                                                        nWenda100::tStatus2& status);
void destroyCapabilities(nKivax000::iKivdxDeviceCapabilities* capabilities) noexcept;

}  // namespace pruniguControl
