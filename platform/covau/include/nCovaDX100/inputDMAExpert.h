/*
 * Declares the interface through which an input DMA expert is set up, asked for its answers and
 * made to contribute control operations and terminals. A caller gets an expert from
 * tDMAExpertFactory, hands it the task facade through slot 44 and passes settings one slot at a
 * time. The phase methods then add their operations to the caller's adder, and the inherited
 * provider part adds the terminal. Errors travel in the status that each slot takes as its last
 * argument, so a run of calls can share one status and be checked at the end.
 */
#pragma once
// The DMA library's input DMA expert (its numbered slots as an AI device expert calls them, its control
// operations by phase and its terminal provider part) and the factory that makes and destroys it.
#include <cstdint>

#include "nArbo200/deviceExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nCaddo200/terminal.h"
#include "nCovaDR100/dmaConfigParamBlock.h"
#include "nCovaDX100/dmaExpertFactory.h"
#include "nPavo100/controlOperation.h"
#include "nTrell100/guid.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nCovaDX100 {

// Every slot does nothing while the status is negative. The slot numbers are
// the library's; the names say what the caller hands over.
class iInputDMADataTransferExpert : public virtual nCaddo200::iTerminalProviderExpert {
 public:
  // The class ID and the cast chain let code holding another interface of the expert reach this
  // one; the chain has to name the direct base.
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iInputDMADataTransferExpert, nCaddo200::iTerminalProviderExpert);
  using tAdder = nArbo200::iItemAdder<nPavo100::tControlOperation>;

  // The four phase methods append to the adder and run nothing themselves. The recording expert
  // adds one operation per phase, made of its primitive ID and a phase code, so slot 44 has to
  // come first for the ID to be a real one.
  virtual void addCommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;    // 0
  virtual void addStartControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;     // 1
  virtual void addStopControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;      // 2
  virtual void addUncommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;  // 3
  // The ID comes from the facade given in slot 44; before that the recording expert answers
  // 0xFFFFFFFF.
  virtual std::uint32_t getPrimitiveID(nWenda100::tStatus2& status) = 0;                      // 4
  virtual void setDeviceGUID(const nTrell100::tGUID& guid, nWenda100::tStatus2& status) = 0;  // 6
  // Hands over many numbered attributes at once. The block holds at most 16, and its order matters
  // to a reader of the call log, which keeps it.
  virtual void setConfigParamBlock(const nCovaDR100::tDMAConfigParamBlock& block,
                                   nWenda100::tStatus2& status) = 0;                               // 8
  virtual void setScanSize(std::uint32_t size, nWenda100::tStatus2& status) = 0;                   // 10
  virtual void setContinuous(std::uint32_t continuous, nWenda100::tStatus2& status) = 0;           // 12
  virtual void setSamplesPerChannel(std::uint64_t samples, nWenda100::tStatus2& status) = 0;       // 14
  virtual void setSampleRate(double rate, nWenda100::tStatus2& status) = 0;                        // 16
  virtual void setBufferSize(std::uint32_t samples, nWenda100::tStatus2& status) = 0;              // 17
  // The answer has 64 bits while slot 17 takes 32, so handing it back there narrows it. On a
  // failed status the recording expert answers 0.
  virtual std::uint64_t getBufferSize(nWenda100::tStatus2& status) = 0;                            // 18
  virtual void setTransferBlockSize(std::uint32_t samples, nWenda100::tStatus2& status) = 0;       // 22
  virtual void setTransferBlockEnabled(std::uint32_t enabled, nWenda100::tStatus2& status) = 0;    // 28
  virtual void setUseHostBuffer(std::uint32_t use, nWenda100::tStatus2& status) = 0;               // 38
  virtual std::uint32_t getTransferWord42(nWenda100::tStatus2& status) = 0;                        // 42
  virtual std::uint32_t getTransferWord43(nWenda100::tStatus2& status) = 0;                        // 43
  // The recording expert keeps the facade's address and uses it again when destroyed, so the
  // facade must outlive the expert.
  virtual void initialize(nArbo200::iTaskFacade& facade, nWenda100::tStatus2& status) = 0;         // 44
  virtual void configure(nWenda100::tStatus2& status) = 0;                                         // 45
  virtual void release(nWenda100::tStatus2& status) = 0;                                           // 46
  virtual void setOverwrite(std::uint32_t overwrite, nWenda100::tStatus2& status) = 0;             // 48
  virtual void setPreTriggerSamples(std::uint64_t samples, nWenda100::tStatus2& status) = 0;       // 50
  // The one setting here that takes its integer by reference; the recording expert reads it during
  // the call and keeps no reference.
  virtual void setReferenceTrigger(const std::uint32_t& code, nWenda100::tStatus2& status) = 0;    // 52
  virtual void setTransferWord53(std::uint32_t value, nWenda100::tStatus2& status) = 0;            // 53
  virtual void setWaitMode(std::uint32_t mode, nWenda100::tStatus2& status) = 0;                   // 54
  virtual void setSleepTime(std::uint32_t milliseconds, nWenda100::tStatus2& status) = 0;          // 55
  virtual void setValueOf6283(std::uint32_t value, nWenda100::tStatus2& status) = 0;               // 57
  virtual void setEndpoint(std::uint32_t endpoint, nWenda100::tStatus2& status) = 0;               // 58
  virtual void setTransferWord59(std::uint32_t value, nWenda100::tStatus2& status) = 0;            // 59
  virtual void setValueOf10894(std::uint32_t value, nWenda100::tStatus2& status) = 0;              // 60
  virtual void setValueOf12288(std::uint32_t value, nWenda100::tStatus2& status) = 0;              // 61
  virtual void setBytesPerSample(std::uint32_t bytes, nWenda100::tStatus2& status) = 0;            // 62
  virtual void setDMAMode(std::uint32_t mode, nWenda100::tStatus2& status) = 0;                    // 63
  virtual void setTransferWord64(std::uint32_t value, nWenda100::tStatus2& status) = 0;            // 64
  virtual void setOnBoardTransferEnabled(std::uint32_t enabled, nWenda100::tStatus2& status) = 0;  // 65
  virtual void setNetworkValue(std::uint32_t value, nWenda100::tStatus2& status) = 0;              // 66
  virtual void setTransferWord67(std::uint32_t value, nWenda100::tStatus2& status) = 0;            // 67
  virtual void setFamilyTransferWord(std::uint32_t value, nWenda100::tStatus2& status) = 0;        // 69
  virtual void setTransferWord70(std::uint32_t value, nWenda100::tStatus2& status) = 0;            // 70
};

}  // namespace nCovaDX100
