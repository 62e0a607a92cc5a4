// The configuration-explorer services are installed on this test machine:
// the process's loader finds them in the build's library folder before any
// test runs (tests of a missing installation use a fresh loader state).
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/tessaServices.h"
#include "win32Control/control.h"

namespace nHolvar100 {
namespace {

class tTessaInstalled final : public ::testing::Environment {
 public:
  void SetUp() override {
    win32Control::registrySetString(
        win32Control::tView::k64, "Software\\Qorvane\\Haldor", "SelfRegisteredTessaPath",
        std::u16string(HOLVARU_LIBRARY_DIR, &HOLVARU_LIBRARY_DIR[sizeof HOLVARU_LIBRARY_DIR - 1]));
    loadTessaLibraries();
    win32Control::registryReset();
  }
};
[[maybe_unused]] ::testing::Environment* const gTessaInstalled =
    ::testing::AddGlobalTestEnvironment(new tTessaInstalled);

}  // namespace
}  // namespace nHolvar100
