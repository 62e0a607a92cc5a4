#pragma once
#include "nFerro100/configurationObject.h"

// The one storage of the stand-in's configuration objects.
namespace nFerro100::detail {
ItessaStorage* configurationStorage() noexcept;
}
