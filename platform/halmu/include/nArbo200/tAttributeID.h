#pragma once
#include <cstdint>

#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/safeVector.h"

namespace nArbo200 {

using tAttributeID = std::uint32_t;

// Value states of an attribute. The module tests them with the helpers of
// iAttribute, never with a generic "is set".
inline constexpr std::uint32_t kValueStateDefault = 0;      // a default was stored
inline constexpr std::uint32_t kValueStateUserSet = 1;      // set through the host
inline constexpr std::uint32_t kValueStateExpertSet = 2;    // set by an expert
inline constexpr std::uint32_t kValueStateConstructed = 3;  // nothing stored yet

// The status word is the verified mark.
inline constexpr std::uint32_t kNotVerified = 0;
inline constexpr std::uint32_t kVerified = 1;

// Codes the attribute layer raises.
inline constexpr std::int32_t kOutOfMemory = -50352;
inline constexpr std::int32_t kInvalidArgument = -50150;
inline constexpr std::int32_t kNullPointer = -50004;
inline constexpr std::int32_t kWrongObjectClass = -89000;
inline constexpr std::int32_t kInvalidAttributeValue = -200077;
inline constexpr std::int32_t kAttributeChangeBlocked = -200557;

// Report items of the attribute layer's descriptions.
inline constexpr std::int32_t kReportAllowedValues = 19;
inline constexpr std::int32_t kReportValue = 36;
inline constexpr std::int32_t kReportAttribute = 43;
inline constexpr std::int32_t kReportMaximum = 115;
inline constexpr std::int32_t kReportMinimum = 116;

using tString = nZundes100::tCaseInsensitiveBasicString;
// List values live in platform memory and carry an allocation-failure flag,
// which the attribute turns into kOutOfMemory.
template <class T>
using tVector = nHolvar100::tSafeVector<T>;

}  // namespace nArbo200
