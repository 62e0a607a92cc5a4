#pragma once
// tC8051BaseApplicationExpert: what the counter device and channel experts ask of a channel's application
// expert, in its slot order; the modes' experts derive from it.
#include <cstdint>

#include "nArbo200/iAttribute.h"
#include "nArbo200/iItemAdder.h"
#include "nPavo100/controlOperation.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

class tC8051BaseApplicationExpert {
 public:
  using tAdder = nArbo200::iItemAdder<nPavo100::tControlOperation>;
  using tVisitor = void (*)(nArbo200::iAttribute& attribute, void* context, nWenda100::tStatus2& status);

  tC8051BaseApplicationExpert() noexcept = default;
  tC8051BaseApplicationExpert(const tC8051BaseApplicationExpert&) = delete;
  tC8051BaseApplicationExpert& operator=(const tC8051BaseApplicationExpert&) = delete;
  virtual ~tC8051BaseApplicationExpert() = default;

  virtual void prepareSettings(nWenda100::tStatus2&) {}
  virtual void compile(nWenda100::tStatus2& status) = 0;
  virtual nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID&, nWenda100::tStatus2&) {
    return nullptr;
  }
  virtual void addCommitOperation(tAdder& adder, nWenda100::tStatus2& status) {
    if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 1}, status);
  }
  virtual void addArmOperation(tAdder&, nWenda100::tStatus2&) {}
  virtual void addDisarmOperation(tAdder&, nWenda100::tStatus2&) {}
  virtual void addUncommitOperation(tAdder& adder, nWenda100::tStatus2& status) {
    if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 4}, status);
  }
  virtual void verifyOutputTerminal(nWenda100::tStatus2& status) = 0;
  virtual void verifyPauseTrigger(nWenda100::tStatus2& status) = 0;
  virtual void bind(nWenda100::tStatus2& status) = 0;
  virtual void verify(nWenda100::tStatus2& status) = 0;
  virtual nArbo200::iAttribute* findAttribute(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual void forEachAttribute(tVisitor visitor, void* context, nWenda100::tStatus2& status) = 0;

  std::uint32_t runtimePrimitiveID() const noexcept { return _primitiveID; }

 protected:
  std::uint32_t _primitiveID = 0xFFFFFFFFu;
};

}  // namespace nHoldex100
