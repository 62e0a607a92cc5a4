// The stream-layer stand-in: flavors and their casts, the terminal's fields
// and the default continuous buffer size.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "halmuControl/streams.h"
#include "nCaddo200/terminal.h"

namespace {

using nCaddo200::iBufferInputStreamFlavor;
using nCaddo200::tStreamFlavorFactory;

TEST(StreamFlavors, FactoryMakesBothKindsAndTheBufferCastCanBeRefusedOnce) {
  const std::int64_t live = halmuControl::liveStreamFlavors();
  nWenda100::tStatus2 status;
  nCaddo200::iStreamFlavor* input = tStreamFlavorFactory::createInputStreamFlavor(status);
  nCaddo200::iStreamFlavor* buffer = tStreamFlavorFactory::createBufferInputStreamFlavor(status);
  halmuControl::failNextBufferFlavorCast();
  nCaddo200::iStreamFlavor* refusing = tStreamFlavorFactory::createBufferInputStreamFlavor(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(halmuControl::liveStreamFlavors(), live + 3);
  EXPECT_EQ(nTrell100::cast<iBufferInputStreamFlavor>(input), nullptr);
  EXPECT_NE(nTrell100::cast<iBufferInputStreamFlavor>(buffer), nullptr);
  EXPECT_EQ(nTrell100::cast<iBufferInputStreamFlavor>(refusing), nullptr);
  EXPECT_EQ(nTrell100::cast<nCaddo200::iStreamFlavor>(refusing), refusing);
  tStreamFlavorFactory::destroyStreamFlavor(input);
  tStreamFlavorFactory::destroyStreamFlavor(buffer);
  tStreamFlavorFactory::destroyStreamFlavor(refusing);
  tStreamFlavorFactory::destroyStreamFlavor(nullptr);
  EXPECT_EQ(halmuControl::liveStreamFlavors(), live);

  nWenda100::tStatus2 failed;
  failed._allocateImplementationObject(-1, "test", "test", 1, nullptr);
  EXPECT_EQ(tStreamFlavorFactory::createInputStreamFlavor(failed), nullptr);
  EXPECT_EQ(halmuControl::liveStreamFlavors(), live);
}

TEST(StreamFlavors, TerminalKeepsItsFourValues) {
  nCaddo200::tTerminal terminal;
  EXPECT_EQ(terminal.getStreamFlavorPtr(), nullptr);
  terminal.setEnvironment(nPavo100::tEnvironmentID(2, 0));
  terminal.setRawDataWidth(8);
  terminal.setPrimitiveID(7);
  const nCaddo200::tTerminal copy = terminal;
  EXPECT_TRUE(copy.getEnvironment() == nPavo100::tEnvironmentID(2, 0));
  EXPECT_EQ(copy.getRawDataWidth(), 8u);
  EXPECT_EQ(copy.getPrimitiveID(), 7u);
}

TEST(StreamFlavors, DefaultContinuousBufferSizeByRate) {
  const std::pair<double, std::uint64_t> cases[] = {
      {-1.0, 1000},      {0.0, 1000},   {100.0, 1000},  {100.5, 10000},   {1000.0, 10000},      {10000.0, 10000},
      {10000.5, 100000}, {1e6, 100000}, {2e6, 1000000}, {1e300, 1000000}, {std::nan(""), 1000},
  };
  for (const auto& [rate, size] : cases) EXPECT_EQ(nCaddo200::getDefaultContinuousBufferSize(rate), size) << rate;
}

}  // namespace
