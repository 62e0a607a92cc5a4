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
template <class T>
bool readChannelAttribute(nArbo200::iChannelExpert* channel, std::uint32_t id, T& value, nWenda100::tStatus2& status,
                          const char* file, std::uint32_t line) {
  if (status.isFatal()) return false;
  if (channel == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, file, line);
    return false;
  }
  nArbo200::tAttribute<T>* attribute = findChannelAttribute<T>(channel, id, status);
  if (status.isFatal()) return false;
  if (attribute == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, file, line);
    return false;
  }
  const T& coerced = attribute->getCoercedValue(status);
  if (status.isFatal()) return false;
  value = coerced;
  return true;
}

}  // namespace nHoldex100::nRetrieverDetail
