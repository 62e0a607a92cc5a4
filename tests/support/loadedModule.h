#pragma once
// tLoadedModuleTest, a fixture base that loads the real libholvaru.so once for its suite, and tObjectPtr,
// a broker object deleted through its class: for the tests that reach the module as the host does.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "nTrell100/class.h"
#include "win32/loader.h"

namespace holvaruTest {

// Deletes a broker object through its class.
struct tClassDeleter {
  void operator()(nTrell100::tObject* object) const {
    std::int32_t status = 0;
    if (object != nullptr) object->getClass()->deleteInstance(object, status);
  }
};
using tObjectPtr = std::unique_ptr<nTrell100::tObject, tClassDeleter>;

// Over another fixture base where a suite needs that base's own set-up too.
template <class tBase>
class tLoadedModuleTestOn : public tBase {
 protected:
  // NOLINTBEGIN(readability-identifier-naming): GoogleTest's names, unseen over a dependent base
  static void SetUpTestSuite() { gModule = LoadLibraryA(HOLVARU_MODULE_PATH); }
  static void TearDownTestSuite() {
    if (gModule != nullptr) FreeLibrary(gModule);
    gModule = nullptr;
  }
  // NOLINTEND(readability-identifier-naming)

  static inline HMODULE gModule = nullptr;
};
using tLoadedModuleTest = tLoadedModuleTestOn<::testing::Test>;

}  // namespace holvaruTest
