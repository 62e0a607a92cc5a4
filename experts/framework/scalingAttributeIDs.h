#pragma once
#include "nArbo200/tAttributeID.h"

// Attribute IDs of the scaling channel experts' limits and custom scales.
namespace nHoldex100 {

inline constexpr nArbo200::tAttributeID kAttrAIMaximum = 6109;
inline constexpr nArbo200::tAttributeID kAttrAIMinimum = 6110;
inline constexpr nArbo200::tAttributeID kAttrAICustomScaleName = 6112;
inline constexpr nArbo200::tAttributeID kAttrAOMaximum = 4486;
inline constexpr nArbo200::tAttributeID kAttrAOMinimum = 4487;
inline constexpr nArbo200::tAttributeID kAttrAOCustomScaleName = 4488;

}  // namespace nHoldex100
