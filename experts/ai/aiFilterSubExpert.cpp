#include "experts/ai/aiFilterSubExpert.h"

namespace nHoldex100 {

tAIFilterSubExpert::tAIFilterSubExpert() noexcept : _enable(kAttrAILowpassEnable), _cutoff(kAttrAILowpassCutoff) {}
tAIFilterSubExpert::~tAIFilterSubExpert() = default;

void tAIFilterSubExpert::initialize(tPlexAttributeMap&, const nHolvar100::tDeviceDescription*, nWenda100::tStatus2&) {}
void tAIFilterSubExpert::verifyAcrossChannels(std::uint32_t, std::uint32_t&, std::uint32_t&, nWenda100::tStatus2&) {}
void tAIFilterSubExpert::getFilterSettings(std::uint32_t&, std::uint32_t&, nWenda100::tStatus2&) {}

}  // namespace nHoldex100
