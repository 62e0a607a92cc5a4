#include <gtest/gtest.h>

#include <string>

#include "runtime/client/networkVersion.h"
#include "runtime/core/broker.h"

namespace nHolvar100 {
namespace {

TEST(NetworkVersion, AnswersVersionAndProductName) {
  std::int32_t status = 0;
  std::uint32_t version = 0, word = 0;
  tNetworkVersion& instance = tNetworkVersion::instance();
  EXPECT_EQ(&instance, &tNetworkVersion::instance());
  instance.getVersion(version, status);
  instance.getVersionWord(word, status);
  EXPECT_EQ(version, 0x1260C000u);
  EXPECT_EQ(word, 0x1260C000u);
  std::string name;
  instance.getProductName(name, status);
  EXPECT_EQ(name, "QV-DAQ");
  EXPECT_EQ(status, 0);

  std::int32_t error = -3;
  std::uint32_t untouched = 77;
  instance.getVersion(untouched, error);
  EXPECT_EQ(untouched, 77u);

  std::int32_t created = 0;
  auto* byName = createByName<nSabloRPCServer100::iNetworkVersion>("nHolvar100::tNetworkVersion", created);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->getClass()->getName(), std::string("nHolvar100::tNetworkVersion"));
  byName->getClass()->deleteInstance(byName->___VlkGetTObject(), created);
}

}  // namespace
}  // namespace nHolvar100
