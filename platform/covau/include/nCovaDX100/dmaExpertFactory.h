#pragma once
// nCovaDX100's DMA expert factory: it makes the experts of both sides, the
// input one an AI device streams from and the output one an output task
// streams into.
#include <cstdint>

#include "nWenda100/status.h"

namespace nCovaDX100 {

class iInputDMADataTransferExpert;
class iOutputDMADataTransferExpert;

class tDMAExpertFactory {
 public:
  static constexpr std::uint32_t kDefaultAllocationFlags = 0;
  // Null on a negative status or a failure (its code in the status).
  static iInputDMADataTransferExpert* createInputExpert(nWenda100::tStatus2& status,
                                                        std::uint32_t flags = kDefaultAllocationFlags);
  // Null allowed; gives the expert's primitive ID back to its facade.
  static void destroyInputExpert(iInputDMADataTransferExpert* expert) noexcept;
  // Null and -50352 when it cannot be made (or the stand-in is made to fail).
  static iOutputDMADataTransferExpert* createOutputExpert(nWenda100::tStatus2& status, std::uint32_t flags);
};

}  // namespace nCovaDX100
