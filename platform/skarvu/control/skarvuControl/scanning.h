#pragma once
// Test controls of the synchronous-scanning stand-in's master and accessory sequence: the calls each one
// received as text, in order, the master's protocol list and each sequence's own primitive ID. Never
// included by the module.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nSkarv100/scanning.h"

namespace skarvuControl {

// "initialize(guid)", "setAccessoryAdvanceOutputTermID(6381)",
// "setCommModeAdvancePinName(0, AIHoldComplete)", "setScanningProtocolPtrVtr(2 of 3)";
// empty for an object that is not alive.
std::vector<std::string> logOf(const nSkarv100::iSynchronousScanningMaster* master);
// The non-null protocols of the last setScanningProtocolPtrVtr.
std::vector<nSkarv100::iSynchronousScanningProtocol*> protocolsOf(const nSkarv100::iSynchronousScanningMaster* master);
nTrell100::tGUID deviceOf(const nSkarv100::iSynchronousScanningMaster* master);
std::size_t liveMasters();

// "addScanningCommitOperations", "clear", ...
std::vector<std::string> logOf(const nSkarv100::iAccessoryControlOperationSequence* sequence);
std::uint32_t primitiveIDOf(const nSkarv100::iAccessoryControlOperationSequence* sequence);
std::size_t liveSequences();
// The next sequence constructed raises code (once).
void failNextSequence(std::int32_t code) noexcept;

}  // namespace skarvuControl
