// The stream-layer stand-in: flavors and their casts, the terminal's fields
// and the default continuous buffer size.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "halmuControl/streams.h"
#include "nCaddo200/streamFlavor.h"
#include "nCaddo200/terminal.h"

namespace {

using nCaddo200::iBufferInputStreamFlavor;
using nCaddo200::tStreamFlavorFactory;

TEST(StreamFlavors, FactoryMakesBothKindsAndTheBufferCastCanBeRefusedOnce) {
  // Flavors made elsewhere may be alive, so the counts are compared with this baseline and not
  // with zero.
  const int live = halmuControl::liveStreamFlavors();
  nWenda100::tStatus2 status;
  nCaddo200::iStreamFlavor* input = tStreamFlavorFactory::createInputStreamFlavor(status);
  nCaddo200::iStreamFlavor* buffer = tStreamFlavorFactory::createBufferInputStreamFlavor(status);
  // The refusal attaches to the flavor created next: buffer, created before this call, still
  // casts, and refusing does not.
  halmuControl::failNextBufferFlavorCast();
  nCaddo200::iStreamFlavor* refusing = tStreamFlavorFactory::createBufferInputStreamFlavor(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(halmuControl::liveStreamFlavors(), live + 3);
  EXPECT_EQ(nTrell100::cast<iBufferInputStreamFlavor>(input), nullptr);
  EXPECT_NE(nTrell100::cast<iBufferInputStreamFlavor>(buffer), nullptr);
  EXPECT_EQ(nTrell100::cast<iBufferInputStreamFlavor>(refusing), nullptr);
  // Only the buffer interface is refused; the cast to the base interface still gives the same
  // object.
  EXPECT_EQ(nTrell100::cast<nCaddo200::iStreamFlavor>(refusing), refusing);
  EXPECT_EQ(buffer->kind(), nCaddo200::tStreamFlavorKind::kBufferInput);
  EXPECT_EQ(input->kind(), nCaddo200::tStreamFlavorKind::kInput);
  tStreamFlavorFactory::destroyStreamFlavor(input, status);
  tStreamFlavorFactory::destroyStreamFlavor(buffer, status);
  tStreamFlavorFactory::destroyStreamFlavor(refusing, status);
  // Destroying null is allowed and must not change the live count.
  tStreamFlavorFactory::destroyStreamFlavor(nullptr, status);
  EXPECT_EQ(halmuControl::liveStreamFlavors(), live);

  nWenda100::tStatus2 failed;
  // With an error already in the status the factory returns null and creates nothing, so there is
  // no flavor to destroy.
  failed._allocateImplementationObject(-1, "test", "test", 1, nullptr);
  EXPECT_EQ(tStreamFlavorFactory::createInputStreamFlavor(failed), nullptr);
  EXPECT_EQ(halmuControl::liveStreamFlavors(), live);
}

TEST(StreamFlavors, TerminalCopyKeepsItsValues) {
  nCaddo200::tTerminal terminal;
  nWenda100::tStatus2 status;
  // A terminal that has been given no flavor reports null.
  EXPECT_EQ(terminal.flavor(), nullptr);
  terminal.setEnvironment(nPavo100::tEnvironmentID(2, 0), status);
  terminal.setRawDataWidth(8, status);
  terminal.setPrimitiveID(7, status);
  const nCaddo200::tTerminal copy = terminal;
  EXPECT_TRUE(copy.environment() == nPavo100::tEnvironmentID(2, 0));
  EXPECT_EQ(copy.rawDataWidth(), 8u);
  EXPECT_EQ(copy.primitiveID(), 7u);
}

// The upper bound of a step belongs to the smaller size: 100.0 gives 1000 but 100.5 gives 10000.
// Zero, negative rates and NaN fall to the smallest size, and 1e300 stays at the largest, 1000000.
TEST(StreamFlavors, DefaultContinuousBufferSizeByRate) {
  const std::pair<double, std::uint64_t> cases[] = {
      {-1.0, 1000},      {0.0, 1000},   {100.0, 1000},  {100.5, 10000},   {1000.0, 10000},      {10000.0, 10000},
      {10000.5, 100000}, {1e6, 100000}, {2e6, 1000000}, {1e300, 1000000}, {std::nan(""), 1000},
  };
  for (const auto& [rate, size] : cases) EXPECT_EQ(nCaddo200::getDefaultContinuousBufferSize(rate), size) << rate;
}

}  // namespace
