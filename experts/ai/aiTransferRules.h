#pragma once
// Rules of the AI device expert's data transfer that need none of its members: the terminal's change
// detection, the FIFO mode and threshold words, the DMA checks, the immediate wait mode and sample period.
#include <cstdint>
#include <string>

#include "bosku/time.h"
#include "experts/framework/f64k.h"

#include "nTrell100/guid.h"
#include "nWenda100/status.h"

#include "nCaddo200/terminal.h"
#include "nPavo100/environmentID.h"

namespace nHoldex100 {

// The values of attribute 6283 that the transfer tells apart.
inline constexpr std::uint32_t kRequest12546 = 12546;
inline constexpr std::uint32_t kRequest12577 = 12577;
inline constexpr std::uint32_t kRequest10237 = 10237;
inline constexpr std::uint32_t kRequest10238 = 10238;
inline constexpr std::uint32_t kRequest10241 = 10241;

// While terminalChanged is 0 and the terminal already holds the four values,
// nothing changes; otherwise terminalChanged becomes 1 and the terminal takes
// them. The terminal adder clears the flag again. Nothing on a negative status.
void updateDeviceTerminal(nCaddo200::tTerminal& terminal, std::uint32_t& terminalChanged,
                          const nPavo100::tEnvironmentID& environment, std::uint32_t rawDataWidth,
                          std::uint32_t primitiveID, const nCaddo200::iStreamFlavor* flavor,
                          nWenda100::tStatus2& status);

// The FIFO record's transfer mode for a 6283 value; a value the FIFO cannot
// honour is replaced by 10241 (mode 0).
std::int32_t selectFIFOTransferMode(std::uint32_t& value6283, std::uint32_t capField9) noexcept;

// The FIFO threshold in 32-bit words for a threshold of value8972 samples,
// computed in u32 arithmetic; value8972 becomes the samples those words hold.
// Without a sample width there are no words and the value stays.
std::uint32_t fifoThresholdWords(std::uint32_t& value8972, std::uint32_t bytesPerSample) noexcept;

// Codes of the DMA transfer's checks.
inline constexpr std::int32_t kRequestNeedsPretrigger = -200864;
inline constexpr std::int32_t kFiniteAcquisitionExceedsFIFO = -200865;
inline constexpr std::int32_t kBufferNotMultipleOfTransferBlock = -200877;

// With 6283 = 12546 the device streams out of its FIFO: pre-trigger samples
// are needed (-200864) and a finite acquisition must fit the FIFO (-200865).
// False, with the error, when either fails.
bool checkRequest12546(const nTrell100::tGUID& device, std::uint64_t preTriggerSamples, std::uint32_t scanSize,
                       std::uint64_t samplesPerChannel, std::uint32_t scanEntries, std::uint32_t fifoSizeBytes,
                       nWenda100::tStatus2& status);

// A transfer block (8980's value, 0: none) must divide the buffer size
// (-200877) and fit 32 bits (-50175). False, with the error, when not.
bool checkTransferBlock(std::uint64_t value8980, std::uint64_t bufferSize, nWenda100::tStatus2& status);

// The immediate record's wait mode from attribute 8754: a value the user set
// maps 12523 -> 2, 12524 -> 1, 12525 -> 3, anything else -50003 (0 returned);
// left at its default, 1 for a task that is not hardware-timed single point
// and 2 for one that is, value8754 then becoming 12524 or 12523.
std::uint32_t selectImmediateWaitMode(std::uint32_t& value8754, bool userSet, bool hwTimedSinglePoint,
                                      nWenda100::tStatus2& status);

// The immediate record's sample period: 0 for timing type 10390 (on demand),
// else 1 / rate, an unset rate raising -213706.
tSSTimeAbsolute immediateSamplePeriod(std::uint32_t timingType, const f64k& rate, nWenda100::tStatus2& status);

}  // namespace nHoldex100
