// The simulated network connection handler, which accepts every control.
#include <memory>

#include "simulatedSupervisor.h"

namespace gantuControl {

namespace {

class tNetworkConnectionHandler final : public tSupervisor {
  void handle(std::uint32_t, tBlocks&) override {}
};

[[maybe_unused]] const bool kRegistered =
    registerSupervisor("nHolvar100::tNetworkConnectionHandlerSupervisor", tSupervisorKind::kNetworkConnectionHandler,
                       [](const nPavo100::iPrimitiveSettings&) -> std::unique_ptr<tSupervisor> {
                         return std::make_unique<tNetworkConnectionHandler>();
                       });

}  // namespace

}  // namespace gantuControl
