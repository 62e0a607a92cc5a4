#pragma once
#include <gtest/gtest.h>

#include "ferrouControl/configurationObjects.h"

// Base of tests that hand configuration objects to the module: starts from
// an empty configuration and fails the test when it ends holding anything
// but the fixture's references, or after a release too many or a late use.
class tConfigurationObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { ferrouControl::clearConfigurationObjects(); }
  void TearDown() override {
    for (const auto& problem : ferrouControl::unbalancedReferences()) ADD_FAILURE() << problem;
    ferrouControl::clearConfigurationObjects();
  }

  static nTrell100::tGUID guid(std::uint32_t n) {
    nTrell100::tGUID g;
    g.data1 = n;
    g.data4[7] = 0x5A;
    return g;
  }
};
