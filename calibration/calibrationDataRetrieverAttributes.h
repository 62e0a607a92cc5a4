#pragma once
// How the calibration data retrievers read a channel's attribute: asked through the channel expert,
// of one kind, refreshed through its retrieval strategy, then its coerced value.
#include <cstdint>

#include "nArbo200/channelExperts.h"
#include "nArbo200/tAttribute.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100::nRetrieverDetail {

// The attribute of kind T, or null; the query's own failure stays in status.
template <class T>
nArbo200::tAttribute<T>* findChannelAttribute(nArbo200::iChannelExpert* channel, std::uint32_t id,
                                              nWenda100::tStatus2& status) {
  if (status.isFatal() || channel == nullptr) return nullptr;
  nArbo200::iAttribute* attribute = channel->queryChannelAttributePtr(id, status);
  return attribute != nullptr ? nTrell100::cast<nArbo200::tAttribute<T>>(attribute) : nullptr;
}

// The refreshed value: a missing channel -50004, a missing attribute or one of
// another kind -89000; false and value untouched on any failure.
// The same read without the copy (a string's would allocate): null on any
// failure, else the refreshed coerced value, valid while the attribute is.
template <class T>
const T* refreshedChannelAttribute(nArbo200::iChannelExpert* channel, std::uint32_t id, nWenda100::tStatus2& status,
                                   const char* file, std::uint32_t line) {
  if (status.isFatal()) return nullptr;
  if (channel == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, file, line);
    return nullptr;
  }
  nArbo200::tAttribute<T>* attribute = findChannelAttribute<T>(channel, id, status);
  if (status.isFatal()) return nullptr;
  if (attribute == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, file, line);
    return nullptr;
  }
  const T& coerced = attribute->getCoercedValue(status);
  return status.isFatal() ? nullptr : &coerced;
}

template <class T>
bool readChannelAttribute(nArbo200::iChannelExpert* channel, std::uint32_t id, T& value, nWenda100::tStatus2& status,
                          const char* file, std::uint32_t line) {
  const T* coerced = refreshedChannelAttribute<T>(channel, id, status, file, line);
  if (coerced == nullptr) return false;
  value = *coerced;
  return true;
}

}  // namespace nHoldex100::nRetrieverDetail
