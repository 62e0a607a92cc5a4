#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nDova100/value.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nFerro100 {
class tMHWConfiguration;
}

// Internal to the attribute reflector: the state of one query and what its
// group files (attributeReflector*.cpp) share. Nothing else includes it.
namespace nHolvar100::nAttributeReflector {

using nWenda100::tStatus2;
inline constexpr char kSource[] = "tAttributeReflector";

// One query: the record, where to write and whether a group took the ID.
struct tQuery {
  const tDeviceDescription& record;
  const nTrell100::tGUID& device;
  const nFerro100::tMHWConfiguration* configuration;
  std::uint32_t id;
  std::u16string_view channel;
  nDova100::iValue& out;
  tStatus2& status;
  bool answered = false;
  tCaseInsensitiveBasicString channelCopy;

  // The channel name, terminated, for the table searches; null (and
  // kOutOfMemory) when it cannot be copied.
  const char16_t* channelText() {
    if (channelCopy.size() != channel.size() && !channelCopy.assign(channel)) {
      storeStatus(status, kOutOfMemory);
      return nullptr;
    }
    return channelCopy.c_str();
  }

  void answer(const nDova100::tValue& value) {
    out.assign(value, status);
    answered = true;
  }
  void answerU32(std::uint32_t value) { answer(nDova100::tValue(value)); }
  void answerI32(std::int32_t value) { answer(nDova100::tValue(value)); }
  void answerF64(double value) { answer(nDova100::tValue(value)); }
  template <class T>
  void answerList(const tSafeVector<T>& list) {
    if (list.allocationFailed()) {
      storeStatus(status, kOutOfMemory);
      answered = true;
      return;
    }
    answer(nDova100::tValue(list.data(), list.size()));
  }
  // The ID is this group's, answered without a value.
  void claim() { answered = true; }
  void raise(std::int32_t code, std::uint32_t line) { raiseStatus(status, code, kSource, line); }

  bool busIs(const char (&tag)[5]) const { return tagEquals(record.busTag, tag); }
  bool familyCodeIs(std::uint32_t code) const { return record.family != nullptr && record.family->familyCode == code; }
  bool hasRouteRegistrar() const {
    return record.channels != nullptr && record.channels->routeRegistrarClass != nullptr &&
           record.channels->routeRegistrarClass[0] != '\0';
  }
};

// A group's handler: answers (or claims) the query's ID when it is its own.
using tGroup = void (*)(tQuery&);

// Runs the parts of one group in turn until one takes the ID.
template <std::size_t N>
void answerByParts(tQuery& q, const tGroup (&parts)[N]) {
  for (tGroup part : parts) {
    if (q.answered || q.status.isFatal()) return;
    part(q);
  }
}

inline bool listHas(const std::uint32_t* codes, std::uint32_t end, std::uint32_t code) {
  for (; codes != nullptr && *codes != end; ++codes) {
    if (*codes == code) return true;
  }
  return false;
}

inline bool someEntrySupports(tEntryList entries, std::uint32_t usage) {
  for (; entries != nullptr && *entries != nullptr; ++entries) {
    if (listHas((*entries)->usageCodes, kUsageCodeEnd, usage)) return true;
  }
  return false;
}

// The frequency divided by each divisor of the list, smallest quotient
// (the frequency itself when the list is empty or for " lct" devices).
inline double smallestQuotient(const tQuery& q) {
  const tTimebaseDescription& timebase = *q.record.timebase;
  double smallest = timebase.masterFrequency;
  if (q.busIs(kBusTagLCT)) return smallest;
  for (const std::uint32_t* d = timebase.divisors; d != nullptr && *d != 0; ++d) {
    const double quotient = timebase.masterFrequency / static_cast<double>(*d);
    if (quotient < smallest) smallest = quotient;
  }
  return smallest;
}

inline void appendSampleModes(tSafeVector<std::int32_t>& list, std::uint32_t hardwareTimed) {
  list.push_back(kSampleModeFinite);
  list.push_back(kSampleModeContinuous);
  if (hardwareTimed != 0) list.push_back(kSampleModeHardwareTimedSinglePoint);
}

// attributeReflectorAI.cpp: the named channel in the first AI list, the
// internal list, then the second AI list (kDeviceAttributeNotSupported when
// none has it).
const tPhysicalChannelEntry* findAIChannel(tQuery& q);

// attributeReflectorRanges.cpp: the AI attributes that are range lists.
void answerAIRanges(tQuery& q);

// The groups, in the order the reflector asks them; each needs its part of
// the record (AI, AO, digital), the others take any record.
bool isDeviceAttribute(std::uint32_t id);
void answerDevice(tQuery& q);
void answerAI(tQuery& q);
void answerAO(tQuery& q);
void answerDigital(tQuery& q);
void answerCounter(tQuery& q);
void answerDeviceValue(tQuery& q);

}  // namespace nHolvar100::nAttributeReflector
