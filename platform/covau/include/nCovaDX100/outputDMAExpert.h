/*
 * Declares the interface of the output side, where settings, answers and phase operations are
 * reached through methods named by slot number. The caller hands over the task with slot 44,
 * passes settings through the single-value slots and the parameter block, and closes the
 * configuration with slot 45. Slots 0 to 3 add the control operations of the phases to the
 * caller's adder, and the expert supplies its terminals itself.
 */
#pragma once
// nCovaDX100's output DMA transfer expert and its factory: the buffered side
// of an output task, driven through numbered slots.
#include <cstdint>

#include "nArbo200/iItemAdder.h"
#include "nArbo200/iTaskFacade.h"
#include "nCaddo200/terminal.h"
#include "nCovaDR100/dmaConfigParamBlock.h"
#include "nCovaDX100/dmaExpertFactory.h"
#include "nPavo100/controlOperation.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nCovaDX100 {

// Slots are named by number, as the module drives them; each does nothing
// while the status is negative.
class iOutputDMADataTransferExpert {
 public:
  // The factory declares a destroy function for input experts only; an output expert is deleted
  // through this destructor.
  virtual ~iOutputDMADataTransferExpert() = default;
  using tAdder = nArbo200::iItemAdder<nPavo100::tControlOperation>;
  // Control operations of the phases: 0 commit, 1 start, 2 stop, 3 uncommit.
  virtual void slot0(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void slot1(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void slot2(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void slot3(tAdder& adder, nWenda100::tStatus2& status) = 0;
  // Tests choose this answer with scriptSlots, whose slot42 and slot43 values serve both sides.
  virtual std::uint32_t slot4(nWenda100::tStatus2& status) = 0;  // the data primitive ID
  virtual void slot6(const nTrell100::tGUID& device, nWenda100::tStatus2& status) = 0;
  // The same block type as on the input side, so its limit of 16 settings applies here as well.
  virtual void slot8(const nCovaDR100::tDMAConfigParamBlock& block, nWenda100::tStatus2& status) = 0;
  // The number in a name is the slot, not the place in this list: there are gaps, and slots 19, 68
  // and 72 have no counterpart in the input interface.
  virtual void slot10(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot12(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  // 64 bits wide, unlike the other integer settings here.
  virtual void slot14(std::uint64_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot16(double rate, nWenda100::tStatus2& status) = 0;
  virtual void slot17(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot19(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot22(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot28(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t slot42(nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t slot43(nWenda100::tStatus2& status) = 0;
  // Passed by reference, so a task must exist before this call; null cannot be expressed.
  virtual void slot44(nArbo200::iTaskFacade& taskFacade, nWenda100::tStatus2& status) = 0;  // the task
  virtual void slot45(nWenda100::tStatus2& status) = 0;                                     // configuration complete
  virtual void slot46(nWenda100::tStatus2& status) = 0;  // gives up a configured transfer
  virtual void slot48(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  // Takes 32 bits, where slot 50 of the input side takes 64; a shared caller has to mind the
  // narrower range.
  virtual void slot50(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  // Taken by value here, by const reference on the input side.
  virtual void slot52(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot53(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot55(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot57(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot58(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot60(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot61(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot62(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot63(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot64(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot65(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot66(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot67(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot68(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  virtual void slot72(std::uint32_t v, nWenda100::tStatus2& status) = 0;
  // Its own terminal provider.
  virtual void addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                            nWenda100::tStatus2& status) = 0;
};

}  // namespace nCovaDX100
