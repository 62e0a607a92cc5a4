// Runtime handles of task facades: stable while the facade lives, unknown (null) before and after.
#include <gtest/gtest.h>

#include <memory>

#include "halmuControl/taskFacade.h"
#include "nArbo200/runtimeHandles.h"

namespace {

TEST(RuntimeHandles, AFacadeKeepsItsHandleUntilItIsGone) {
  EXPECT_EQ(nArbo200::runtimeHandleOf(nullptr), 0u);
  EXPECT_EQ(nArbo200::facadeFromHandle(0), nullptr);
  auto facade = std::make_unique<halmuControl::tFakeTaskFacade>();
  // A second live facade, needed to show that two facades do not share a handle.
  halmuControl::tFakeTaskFacade other;
  const std::uint64_t handle = nArbo200::runtimeHandleOf(facade.get());
  EXPECT_NE(handle, 0u);
  // Asking again gives the number already assigned, so a handle can be stored and compared.
  EXPECT_EQ(nArbo200::runtimeHandleOf(facade.get()), handle);
  EXPECT_NE(nArbo200::runtimeHandleOf(&other), handle);
  EXPECT_EQ(nArbo200::facadeFromHandle(handle), facade.get());
  EXPECT_EQ(nArbo200::facadeFromHandle(handle + 1000), nullptr);
  // After the reset the address is dangling, so the lookup has to forget the handle and return
  // null rather than the old pointer.
  facade.reset();
  EXPECT_EQ(nArbo200::facadeFromHandle(handle), nullptr);
}

TEST(RuntimeHandles, HostingNeedsAStoredRecordWithASupervisorClass) {
  halmuControl::tFakeTaskFacade facade;
  struct tNoRuntime final : nPavo100::iPrimitiveRuntime {
    nPavo100::iPrimitiveControlTarget* getControlTarget(std::uint32_t, nWenda100::tStatus2&) override {
      return nullptr;
    }
  } runtime;
  nWenda100::tStatus2 status;
  // No record was stored for this facade, so hosting fails with null and -50150.
  EXPECT_EQ(facade.hostSupervisor(1, {1, 0}, runtime, status), nullptr);
  EXPECT_EQ(status.getCode(), -50150);
}

}  // namespace
