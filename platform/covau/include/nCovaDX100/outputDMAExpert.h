#pragma once
// nCovaDX100's output DMA transfer expert and its factory: the buffered side
// of an output task, driven through numbered slots.
#include <cstdint>

#include "nArbo200/iTaskFacade.h"
#include "nWenda100/status.h"

namespace nCovaDX100 {

// Slots are named by number, as the module drives them; each does nothing
// while the status is negative.
class iOutputDMADataTransferExpert {
 public:
  virtual ~iOutputDMADataTransferExpert() = default;
  virtual void slot44(nArbo200::iTaskFacade& taskFacade, nWenda100::tStatus2& status) = 0;  // the task
  virtual void slot46(nWenda100::tStatus2& status) = 0;  // gives up a configured transfer
};

class tDMAExpertFactory {
 public:
  // Null and -50352 when it cannot be made (or the stand-in is made to fail).
  static iOutputDMADataTransferExpert* createOutputExpert(nWenda100::tStatus2& status, std::uint32_t flags);
};

}  // namespace nCovaDX100
