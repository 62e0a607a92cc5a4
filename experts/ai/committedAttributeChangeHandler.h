#pragma once
// nHoldex100::iCommittedAttributeChangeHandler: how a channel's terminal and
// interval sub-experts hand a range or input change made after commit to the
// digitizer that runs the task.
#include <cstdint>

#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/physicalValue.h"

namespace nHoldex100 {

class iCommittedAttributeChangeHandler {
 public:
  virtual ~iCommittedAttributeChangeHandler() = default;
  // The channel's newly selected input interval (a constant of the device table).
  virtual void onCommittedRangeChange(const nZundes100::tCaseInsensitiveBasicString& channelName,
                                      const nHolvar100::tPhysicalInterval* range, nWenda100::tStatus2& status) = 0;
  // The channel's new multiplexer inputs.
  virtual void onCommittedInputChange(const nZundes100::tCaseInsensitiveBasicString& channelName,
                                      std::uint32_t positiveInput, std::uint32_t negativeInput,
                                      nWenda100::tStatus2& status) = 0;

 protected:
  iCommittedAttributeChangeHandler() = default;
  iCommittedAttributeChangeHandler(const iCommittedAttributeChangeHandler&) = default;
  iCommittedAttributeChangeHandler& operator=(const iCommittedAttributeChangeHandler&) = default;
};

}  // namespace nHoldex100
