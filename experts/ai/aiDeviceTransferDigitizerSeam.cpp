// Placeholder bodies of the two digitizer calls the transfer decision makes,
// until the digitizer's own file defines them: no channel, no sample bytes.
#include "experts/ai/aiDigitizerSubExpert.h"

namespace nHoldex100 {

std::uint32_t tAIDigitizerSubExpert::sumSampleSizes(std::uint32_t, std::uint32_t, nWenda100::tStatus2&) { return 0; }
void tAIDigitizerSubExpert::propagateTaskValues(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                                std::uint32_t, std::uint32_t, nWenda100::tStatus2&) {}

}  // namespace nHoldex100
