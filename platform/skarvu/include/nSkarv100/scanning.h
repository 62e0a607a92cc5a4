#pragma once
// Synchronous scanning nSkarv100: the master that drives a scanning accessory for a device's channels, and
// the accessory control-operation sequence an AI device expert splices into its phases.
#include <cstddef>
#include <cstdint>
#include <new>

#include "bosku/allocator.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tAttributeID.h"
#include "nPavo100/controlOperation.h"
#include "nSkarv100/protocols.h"
#include "nTrell100/guid.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nSkarv100 {

class iSynchronousScanningMaster : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iSynchronousScanningMaster, nTrell100::tObject);
  virtual void initialize(const nTrell100::tGUID& device, nWenda100::tStatus2& status) = 0;  // slot 0
  virtual void setAccessoryAdvanceOutputTermID(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual void setAccessoryAdvancePulsePolarityID(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual void setCommModeAdvancePinName(std::uint32_t mode, const char16_t* pin, nWenda100::tStatus2& status) = 0;
  virtual void setCommModeSyncPinName(std::uint32_t mode, const char16_t* pin, nWenda100::tStatus2& status) = 0;
  virtual void setCommModeTrackHoldPinName(std::uint32_t mode, const char16_t* pin, nWenda100::tStatus2& status) = 0;
  // The channels' protocols in scan order; null entries (channels without
  // one) are skipped, the others become the master's protocol list.
  virtual void setScanningProtocolPtrVtr(const nArbo200::tVector<iSynchronousScanningProtocol*>& protocols,
                                         nWenda100::tStatus2& status) = 0;
  // The protocol list, in the order it was handed.
  virtual std::uint32_t getScanningProtocolCount(nWenda100::tStatus2& status) = 0;
  // Null past the end.
  virtual iSynchronousScanningProtocol* getScanningProtocol(std::uint32_t index, nWenda100::tStatus2& status) = 0;
};

// Made with the platform allocator, as the module makes its own objects.
class tSynchronousScanningMaster : public virtual iSynchronousScanningMaster {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tSynchronousScanningMaster, iSynchronousScanningMaster);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bskAllocate(size); }
  static void operator delete(void* block) noexcept { bskFree(block); }
  tSynchronousScanningMaster();
  ~tSynchronousScanningMaster() override;
  tSynchronousScanningMaster(const tSynchronousScanningMaster&) = delete;
  tSynchronousScanningMaster& operator=(const tSynchronousScanningMaster&) = delete;

  void initialize(const nTrell100::tGUID& device, nWenda100::tStatus2& status) override;
  void setAccessoryAdvanceOutputTermID(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void setAccessoryAdvancePulsePolarityID(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void setCommModeAdvancePinName(std::uint32_t mode, const char16_t* pin, nWenda100::tStatus2& status) override;
  void setCommModeSyncPinName(std::uint32_t mode, const char16_t* pin, nWenda100::tStatus2& status) override;
  void setCommModeTrackHoldPinName(std::uint32_t mode, const char16_t* pin, nWenda100::tStatus2& status) override;
  void setScanningProtocolPtrVtr(const nArbo200::tVector<iSynchronousScanningProtocol*>& protocols,
                                 nWenda100::tStatus2& status) override;
  std::uint32_t getScanningProtocolCount(nWenda100::tStatus2& status) override;
  iSynchronousScanningProtocol* getScanningProtocol(std::uint32_t index, nWenda100::tStatus2& status) override;
};

class iAccessoryControlOperationSequence : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iAccessoryControlOperationSequence, nTrell100::tObject);
  using tAdder = nArbo200::iItemAdder<nPavo100::tControlOperation>;
  virtual void addTriggerRoutingCommitOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addScanningCommitOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addPreScanningStartOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addScanningStartOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addScanningStopOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addPostScanningStopOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addScanningUncommitOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addTriggerRoutingUncommitOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
};

// Each add… call adds one operation of the sequence's own, {0x5C000000 + the
// sequence's number, k} with k = 1 to 8 in the order declared above.
class tAccessoryControlOperationSequence : public virtual iAccessoryControlOperationSequence {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tAccessoryControlOperationSequence, iAccessoryControlOperationSequence);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bskAllocate(size); }
  static void operator delete(void* block) noexcept { bskFree(block); }
  explicit tAccessoryControlOperationSequence(nWenda100::tStatus2& status);
  ~tAccessoryControlOperationSequence() override;
  tAccessoryControlOperationSequence(const tAccessoryControlOperationSequence&) = delete;
  tAccessoryControlOperationSequence& operator=(const tAccessoryControlOperationSequence&) = delete;

  void addTriggerRoutingCommitOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addScanningCommitOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addPreScanningStartOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addScanningStartOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addScanningStopOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addPostScanningStopOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addScanningUncommitOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  void addTriggerRoutingUncommitOperations(tAdder& adder, nWenda100::tStatus2& status) override;
  // Forgets what the accessories asked for at the last compile.
  void clear(nWenda100::tStatus2& status);
};

}  // namespace nSkarv100
