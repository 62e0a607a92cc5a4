/*
 * Gives the analog-output experts compile-time names for the numeric attribute IDs they work with,
 * and for the enumeration codes they compare coerced values with. The channel expert constructs
 * each of its attributes with one of these IDs; the same ID is then the key for queries and the
 * property named in conflict descriptions. A changed number therefore affects registration, lookup
 * and error text together. The order of the entries has no meaning, and since they are inline
 * constexpr, including the header in several sources still gives one entity per name.
 */
#pragma once
// Attribute IDs and enumeration values of the analog-output experts: the
// channel attributes and the codes their checks compare with.
#include <cstdint>

#include "nArbo200/tAttributeID.h"

namespace nHoldex100 {

using nArbo200::tAttributeID;

// Channel attributes.
inline constexpr tAttributeID kAttrAOOnboardOnly = 6202;
inline constexpr tAttributeID kAttrAOOption307 = 307;
inline constexpr tAttributeID kAttrAODACRangeHigh = 6190;
inline constexpr tAttributeID kAttrAODACRangeLow = 6189;
inline constexpr tAttributeID kAttrAOTerminalConfiguration = 6286;
inline constexpr tAttributeID kAttrAOChannelType = 6271;
inline constexpr tAttributeID kAttrAOOutputType = 4360;
inline constexpr tAttributeID kAttrAOVoltageUnits = 4484;
inline constexpr tAttributeID kAttrAOOutputMaximum = 4486;
inline constexpr tAttributeID kAttrAOOutputMinimum = 4487;
inline constexpr tAttributeID kAttrAOCurrentUnits = 4361;
inline constexpr tAttributeID kAttrAOTransferMechanism = 308;
inline constexpr tAttributeID kAttrAOTransferCondition = 6204;
// Registered for each channel, but the channel answers a query for it only on USB-family devices;
// elsewhere the query moves on to the parent expert.
inline constexpr tAttributeID kAttrAOFamilyTransfer10895 = 10895;
inline constexpr tAttributeID kAttrAOFamilyTransfer12289 = 12289;
inline constexpr tAttributeID kAttrAO6287 = 6287;
inline constexpr tAttributeID kAttrAOGroundingAllowed = 6192;
inline constexpr tAttributeID kAttrAOReferenceGrounded = 304;
inline constexpr tAttributeID kAttrAOReferenceSourceName = 8786;
inline constexpr tAttributeID kAttrAOReferenceSource = 306;
inline constexpr tAttributeID kAttrAOReferenceValue = 6194;
inline constexpr tAttributeID kAttrAOOffsetSourceName = 8788;
inline constexpr tAttributeID kAttrAOOffsetSource = 8787;
inline constexpr tAttributeID kAttrAOOffsetValue = 8789;
inline constexpr tAttributeID kAttrAODeviceScalingCoefficients = 6449;
inline constexpr tAttributeID kAttrAO6438 = 6438;
inline constexpr tAttributeID kAttrAOResolutionUnits = 6187;
inline constexpr tAttributeID kAttrAOResolution = 6188;
inline constexpr tAttributeID kAttrAOPhysicalChannelName = 6389;
inline constexpr tAttributeID kAttrAO11976 = 11976;

// Source selection: an external terminal.
inline constexpr std::int32_t kSourceExternal = 10167;

// Transfer mechanisms that attribute 6287 excludes.
inline constexpr std::int32_t kTransferInterrupts = 10204;
inline constexpr std::int32_t kTransferDMA = 10054;
inline constexpr std::int32_t kTransferUSBBulk = 12590;
// Not one of the excluded mechanisms: restrictedMechanism() tests the three codes above. It is the
// one mechanism the immediate transfer accepts, and the buffered transfer refuses it.
inline constexpr std::int32_t kTransferProgrammedIO = 10264;

}  // namespace nHoldex100
