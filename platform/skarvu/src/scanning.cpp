// Synchronous-scanning stand-in: a logging master and accessory sequence.
#include "nSkarv100/scanning.h"

#include <map>

#include "nTrell100/interfaceClass.h"
#include "skarvuControl/scanning.h"

TRELL_DEFINE_INTERFACE(nSkarv100::iSynchronousScanningMaster, "nSkarv100::iSynchronousScanningMaster");
TRELL_DEFINE_INTERFACE(nSkarv100::iAccessoryControlOperationSequence, "nSkarv100::iAccessoryControlOperationSequence");

namespace {

struct tMasterState {
  std::vector<std::string> log;
  std::vector<nSkarv100::iSynchronousScanningProtocol*> protocols;
  nTrell100::tGUID device{};
};
struct tSequenceState {
  std::vector<std::string> log;
  std::uint32_t primitiveID = 0;
};

struct tRegistry {
  std::map<const nSkarv100::iSynchronousScanningMaster*, tMasterState> masters;
  std::map<const nSkarv100::iAccessoryControlOperationSequence*, tSequenceState> sequences;
  std::uint32_t sequencesMade = 0;
  std::int32_t sequenceFault = 0;
};

tRegistry& registry() {
  static tRegistry r;
  return r;
}

std::string narrow(const char16_t* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return out;
}

constexpr std::uint32_t kSequencePrimitiveBase = 0x5C000000u;

}  // namespace

namespace nSkarv100 {

const nTrell100::tClassID& tSynchronousScanningMaster::classID() noexcept {
  static const nTrell100::tClassID id{"nSkarv100::tSynchronousScanningMaster"};
  return id;
}

tSynchronousScanningMaster::tSynchronousScanningMaster() { registry().masters[this]; }
tSynchronousScanningMaster::~tSynchronousScanningMaster() { registry().masters.erase(this); }

void tSynchronousScanningMaster::initialize(const nTrell100::tGUID& device, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tMasterState& state = registry().masters[this];
  state.device = device;
  state.log.emplace_back("initialize(guid)");
}

void tSynchronousScanningMaster::setAccessoryAdvanceOutputTermID(nArbo200::tAttributeID id,
                                                                 nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  registry().masters[this].log.push_back("setAccessoryAdvanceOutputTermID(" + std::to_string(id) + ")");
}

void tSynchronousScanningMaster::setAccessoryAdvancePulsePolarityID(nArbo200::tAttributeID id,
                                                                    nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  registry().masters[this].log.push_back("setAccessoryAdvancePulsePolarityID(" + std::to_string(id) + ")");
}

void tSynchronousScanningMaster::setCommModeAdvancePinName(std::uint32_t mode, const char16_t* pin,
                                                           nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  registry().masters[this].log.push_back("setCommModeAdvancePinName(" + std::to_string(mode) + ", " + narrow(pin) +
                                         ")");
}

void tSynchronousScanningMaster::setCommModeSyncPinName(std::uint32_t mode, const char16_t* pin,
                                                        nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  registry().masters[this].log.push_back("setCommModeSyncPinName(" + std::to_string(mode) + ", " + narrow(pin) + ")");
}

void tSynchronousScanningMaster::setCommModeTrackHoldPinName(std::uint32_t mode, const char16_t* pin,
                                                             nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  registry().masters[this].log.push_back("setCommModeTrackHoldPinName(" + std::to_string(mode) + ", " + narrow(pin) +
                                         ")");
}

void tSynchronousScanningMaster::setScanningProtocolPtrVtr(
    const nArbo200::tVector<iSynchronousScanningProtocol*>& protocols, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tMasterState& state = registry().masters[this];
  state.protocols.clear();
  for (iSynchronousScanningProtocol* protocol : protocols)
    if (protocol != nullptr) state.protocols.push_back(protocol);
  state.log.push_back("setScanningProtocolPtrVtr(" + std::to_string(state.protocols.size()) + " of " +
                      std::to_string(protocols.size()) + ")");
}

std::uint32_t tSynchronousScanningMaster::getScanningProtocolCount(nWenda100::tStatus2& status) {
  if (status.isFatal()) return 0;
  return static_cast<std::uint32_t>(registry().masters[this].protocols.size());
}

iSynchronousScanningProtocol* tSynchronousScanningMaster::getScanningProtocol(std::uint32_t index,
                                                                              nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const auto& protocols = registry().masters[this].protocols;
  return index < protocols.size() ? protocols[index] : nullptr;
}

const nTrell100::tClassID& tAccessoryControlOperationSequence::classID() noexcept {
  static const nTrell100::tClassID id{"nSkarv100::tAccessoryControlOperationSequence"};
  return id;
}

tAccessoryControlOperationSequence::tAccessoryControlOperationSequence(nWenda100::tStatus2& status) {
  tRegistry& r = registry();
  r.sequences[this].primitiveID = kSequencePrimitiveBase + ++r.sequencesMade;
  if (r.sequenceFault != 0) {
    if (status.getCode() >= 0)
      status._allocateImplementationObject(r.sequenceFault, "skarvu", "tAccessoryControlOperationSequence", 1, nullptr);
    r.sequenceFault = 0;
  }
}

tAccessoryControlOperationSequence::~tAccessoryControlOperationSequence() { registry().sequences.erase(this); }

namespace {

void addOwn(const iAccessoryControlOperationSequence* self, const char* name, std::uint32_t code,
            iAccessoryControlOperationSequence::tAdder& adder, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tSequenceState& state = registry().sequences[self];
  state.log.emplace_back(name);
  adder.addItem({state.primitiveID, code}, status);
}

}  // namespace

void tAccessoryControlOperationSequence::addTriggerRoutingCommitOperations(tAdder& adder, nWenda100::tStatus2& status) {
  addOwn(this, "addTriggerRoutingCommitOperations", 1, adder, status);
}
void tAccessoryControlOperationSequence::addScanningCommitOperations(tAdder& adder, nWenda100::tStatus2& status) {
  addOwn(this, "addScanningCommitOperations", 2, adder, status);
}
void tAccessoryControlOperationSequence::addPreScanningStartOperations(tAdder& adder, nWenda100::tStatus2& status) {
  addOwn(this, "addPreScanningStartOperations", 3, adder, status);
}
void tAccessoryControlOperationSequence::addScanningStartOperations(tAdder& adder, nWenda100::tStatus2& status) {
  addOwn(this, "addScanningStartOperations", 4, adder, status);
}
void tAccessoryControlOperationSequence::addScanningStopOperations(tAdder& adder, nWenda100::tStatus2& status) {
  addOwn(this, "addScanningStopOperations", 5, adder, status);
}
void tAccessoryControlOperationSequence::addPostScanningStopOperations(tAdder& adder, nWenda100::tStatus2& status) {
  addOwn(this, "addPostScanningStopOperations", 6, adder, status);
}
void tAccessoryControlOperationSequence::addScanningUncommitOperations(tAdder& adder, nWenda100::tStatus2& status) {
  addOwn(this, "addScanningUncommitOperations", 7, adder, status);
}
void tAccessoryControlOperationSequence::addTriggerRoutingUncommitOperations(tAdder& adder,
                                                                             nWenda100::tStatus2& status) {
  addOwn(this, "addTriggerRoutingUncommitOperations", 8, adder, status);
}

void tAccessoryControlOperationSequence::clear(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  registry().sequences[this].log.emplace_back("clear");
}

}  // namespace nSkarv100

namespace skarvuControl {

std::vector<std::string> logOf(const nSkarv100::iSynchronousScanningMaster* master) {
  const auto found = registry().masters.find(master);
  return found != registry().masters.end() ? found->second.log : std::vector<std::string>{};
}

std::vector<nSkarv100::iSynchronousScanningProtocol*> protocolsOf(const nSkarv100::iSynchronousScanningMaster* master) {
  const auto found = registry().masters.find(master);
  return found != registry().masters.end() ? found->second.protocols
                                           : std::vector<nSkarv100::iSynchronousScanningProtocol*>{};
}

nTrell100::tGUID deviceOf(const nSkarv100::iSynchronousScanningMaster* master) {
  const auto found = registry().masters.find(master);
  return found != registry().masters.end() ? found->second.device : nTrell100::tGUID{};
}

std::size_t liveMasters() { return registry().masters.size(); }

std::vector<std::string> logOf(const nSkarv100::iAccessoryControlOperationSequence* sequence) {
  const auto found = registry().sequences.find(sequence);
  return found != registry().sequences.end() ? found->second.log : std::vector<std::string>{};
}

std::uint32_t primitiveIDOf(const nSkarv100::iAccessoryControlOperationSequence* sequence) {
  const auto found = registry().sequences.find(sequence);
  return found != registry().sequences.end() ? found->second.primitiveID : 0;
}

std::size_t liveSequences() { return registry().sequences.size(); }

void failNextSequence(std::int32_t code) noexcept { registry().sequenceFault = code; }

}  // namespace skarvuControl
