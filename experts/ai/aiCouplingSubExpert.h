#pragma once
// tAICouplingSubExpert: an AI channel's input coupling (100), turned into the AC flag of its front-end
// settings; refuses DC coupling with current excitation where the converter cannot do both.

#include <cstdint>

#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nZundra100 {
enum class tCoupling : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100 {

inline constexpr std::uint32_t kAttrAICoupling = 100;
inline constexpr std::uint32_t kAttrAIExcitationSource = 6132;
inline constexpr std::uint32_t kAttrAIExcitationValue = 6133;

class tAICouplingSubExpert {
 public:
  tAICouplingSubExpert() noexcept;
  tAICouplingSubExpert(const tAICouplingSubExpert&) = delete;
  tAICouplingSubExpert& operator=(const tAICouplingSubExpert&) = delete;
  virtual ~tAICouplingSubExpert();

  void initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status);
  // sharedOption: the task's excitation option, or null.
  void verify(std::uint32_t& acFlag, const nHolvar100::tAIExcitationOption* sharedOption, nWenda100::tStatus2& status);

  nArbo200::tAttributeEnum<nZundra100::tCoupling>& couplingAttribute() noexcept { return _coupling; }

 private:
  void raiseDCWithCurrent(const nHolvar100::tAIExcitationOption& option, nWenda100::tStatus2& status);

  const nHolvar100::tDeviceDescription* _device = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tCoupling> _coupling;
};

}  // namespace nHoldex100
