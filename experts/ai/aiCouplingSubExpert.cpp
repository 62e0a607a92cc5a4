#include "experts/ai/aiCouplingSubExpert.h"

namespace nHoldex100 {

tAICouplingSubExpert::tAICouplingSubExpert() noexcept : _coupling(kAttrAICoupling) {}
tAICouplingSubExpert::~tAICouplingSubExpert() = default;

void tAICouplingSubExpert::initialize(tPlexAttributeMap&, const nHolvar100::tDeviceDescription*, nWenda100::tStatus2&) {
}
void tAICouplingSubExpert::verify(std::uint32_t&, const nHolvar100::tAIExcitationOption*, nWenda100::tStatus2&) {}

}  // namespace nHoldex100
