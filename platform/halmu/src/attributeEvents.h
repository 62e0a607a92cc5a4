#pragma once
#include <cstdint>

#include "halmuControl/attributes.h"

namespace nArbo200::nDetail {

// Cheap when recording is off: one load.
void noteAttributeEvent(halmuControl::tAttributeEvent event, std::uint32_t attributeID) noexcept;

}  // namespace nArbo200::nDetail
