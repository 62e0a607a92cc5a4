#pragma once
#include "nFerro100/configurationObject.h"

// The one storage of the stand-in's configuration objects.
namespace nFerro100::ferrouDetail {
ItessaStorage* configurationStorage() noexcept;
}
