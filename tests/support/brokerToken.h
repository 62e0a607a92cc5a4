#pragma once
// token(name), the class object a host names an interface or class by, for tests that ask a module
// object for an interface.

#include <gtest/gtest.h>

#include "nTrell100/class.h"

namespace holvaruTest {

// The class object a host names an interface or class by.
inline const nTrell100::tClass& token(const char* name) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName(name);
  EXPECT_NE(cls, nullptr) << name;
  return *cls;
}

}  // namespace holvaruTest
