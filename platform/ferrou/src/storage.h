#pragma once
// The one storage of the stand-in's configuration objects, shared by the object and configuration sources
// of libferrou.so.

#include "nFerro100/configurationObject.h"

namespace nFerro100::ferrouDetail {
ItessaStorage* configurationStorage() noexcept;
}
