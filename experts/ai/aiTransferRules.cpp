#include "experts/ai/aiTransferRules.h"

namespace nHoldex100 {

void updateDeviceTerminal(nCaddo200::tTerminal& terminal, std::uint32_t& terminalChanged,
                          const nPavo100::tEnvironmentID& environment, std::uint32_t rawDataWidth,
                          std::uint32_t primitiveID, nCaddo200::iStreamFlavor* flavor) {
  if (terminalChanged == 0 && terminal.getEnvironment() == environment &&
      terminal.getRawDataWidth() == rawDataWidth && terminal.getPrimitiveID() == primitiveID &&
      terminal.getStreamFlavorPtr() == flavor)
    return;
  terminalChanged = 1;
  terminal.setEnvironment(environment);
  terminal.setRawDataWidth(rawDataWidth);
  terminal.setPrimitiveID(primitiveID);
  terminal.setStreamFlavorPtr(flavor);
}

std::int32_t selectFIFOTransferMode(std::uint32_t& value6283, std::uint32_t capField9) noexcept {
  if (value6283 == kRequest12546) return 3;
  if (value6283 == kRequest12577) return 4;
  if ((value6283 == kRequest10237 || value6283 == kRequest10238) && capField9 != 0) return 1;
  value6283 = kRequest10241;
  return 0;
}

std::uint32_t fifoThresholdWords(std::uint32_t& value8972, std::uint32_t bytesPerSample) noexcept {
  // A zero width would divide by zero below; such a record has no FIFO samples to count.
  if (bytesPerSample == 0) return 0;
  const std::uint32_t words = ((value8972 + 1u) * bytesPerSample) >> 2;
  value8972 = (words * 4u) / bytesPerSample;
  return words;
}

}  // namespace nHoldex100
