#pragma once
#include <cstddef>
#include <cstdint>

#include "nArbo200/attributeStrategies.h"
#include "nArbo200/tAttributeID.h"
#include "nTrell100/interfaces.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nArbo200 {

class iTaskFacade;

enum class tRangeForm : std::uint32_t { kNone = 0, kDiscrete = 1, kContinuous = 2 };

// One attribute of an expert, as the maps and the host see it.
class iAttribute : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iAttribute, nTrell100::tObject);

  virtual tAttributeID getID() const noexcept = 0;
  virtual void setID(tAttributeID id) noexcept = 0;
  // The object consulted before a change is accepted (the task facade).
  virtual void setOwner(iTaskFacade* owner) noexcept = 0;
  virtual iTaskFacade* owner() const noexcept = 0;

  virtual std::uint32_t valueState() const noexcept = 0;
  virtual void setValueState(std::uint32_t state) noexcept = 0;
  virtual std::uint32_t statusWord() const noexcept = 0;
  virtual void setStatusWord(std::uint32_t word) noexcept = 0;
  bool isVerified() const noexcept { return statusWord() == kVerified; }
  void markVerified() noexcept { setStatusWord(kVerified); }
  void clearVerified() noexcept { setStatusWord(kNotVerified); }

  // The three tests the experts make of the value state.
  bool isAtDefault() const noexcept { return valueState() == kValueStateDefault; }
  bool isUserSet() const noexcept { return valueState() == kValueStateUserSet; }
  bool hasLeftDefault() const noexcept { return valueState() != kValueStateDefault; }

  virtual iAttributeCommittalStrategy* committalStrategy() const noexcept = 0;
  virtual void setCommittalStrategy(iAttributeCommittalStrategy* strategy) noexcept = 0;
  virtual iAttributeRetrievalStrategy* retrievalStrategy() const noexcept = 0;
  virtual void setRetrievalStrategy(iAttributeRetrievalStrategy* strategy) noexcept = 0;

  // Runs the retrieval strategy, when there is one.
  virtual void refresh(nWenda100::tStatus2& status) = 0;
  // Writes the user's value record (only in value state 1).
  virtual void exportUserDesiredValue(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) const = 0;
  // kOutOfMemory when a string or list value lost an allocation.
  virtual void verifyAllocation(nWenda100::tStatus2& status) const = 0;
  // The host's set with the current desired value (value state 1).
  virtual void reapplyDesiredValue(nWenda100::tStatus2& status) = 0;
  // False for an attribute of another class.
  virtual bool desiredEquals(const iAttribute& other) const noexcept = 0;
  // A copy of the same class, owned by the caller (delete); null on failure.
  virtual iAttribute* clone(nWenda100::tStatus2& status) const = 0;
  // Initializer stores of a default into any 32-bit kind, or into a u64 or
  // the bits of an f64: value state 0, status word 0, the three values.
  // Another kind gives kWrongObjectClass.
  virtual void storeDefaultBits32(std::uint32_t bits, nWenda100::tStatus2& status) = 0;
  virtual void storeDefaultBits64(std::uint64_t bits, nWenda100::tStatus2& status) = 0;

  // For inspection: the range record and object as stored, and the form.
  virtual const void* rangeRecordAddress() const noexcept = 0;
  virtual const void* rangeObjectAddress() const noexcept = 0;
  virtual tRangeForm rangeForm() const noexcept = 0;

 protected:
  iAttribute() = default;
  iAttribute(const iAttribute&) = default;
  iAttribute& operator=(const iAttribute&) = default;
};

// The fields every attribute has whatever its value type.
class tAttributeBase : public virtual iAttribute {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tAttributeBase, iAttribute);

  // Attributes are expert members or copies made by the layer; copies come
  // from the platform allocator and are null when it fails.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  tAttributeID getID() const noexcept override { return _id; }
  void setID(tAttributeID id) noexcept override { _id = id; }
  void setOwner(iTaskFacade* owner) noexcept override { _owner = owner; }
  iTaskFacade* owner() const noexcept override { return _owner; }
  std::uint32_t valueState() const noexcept override { return _valueState; }
  void setValueState(std::uint32_t state) noexcept override { _valueState = state; }
  std::uint32_t statusWord() const noexcept override { return _statusWord; }
  void setStatusWord(std::uint32_t word) noexcept override { _statusWord = word; }
  iAttributeCommittalStrategy* committalStrategy() const noexcept override { return _committal; }
  void setCommittalStrategy(iAttributeCommittalStrategy* strategy) noexcept override { _committal = strategy; }
  iAttributeRetrievalStrategy* retrievalStrategy() const noexcept override { return _retrieval; }
  void setRetrievalStrategy(iAttributeRetrievalStrategy* strategy) noexcept override { _retrieval = strategy; }

  void refresh(nWenda100::tStatus2& status) override { _invokeRetrievalStrategy(status); }
  void _invokeRetrievalStrategy(nWenda100::tStatus2& status);

 protected:
  explicit tAttributeBase(tAttributeID id) noexcept : _id(id) {}
  tAttributeBase(const tAttributeBase&) = default;
  tAttributeBase& operator=(const tAttributeBase&) = default;

  // Lock check of the set paths: -200557 with the ID when the owner blocks
  // changes. Returns false when the set must not go on.
  bool changeAllowed(nWenda100::tStatus2& status) const;

  std::uint32_t _statusWord = kNotVerified;
  std::uint32_t _valueState = kValueStateConstructed;

 private:
  tAttributeID _id = 0;
  iTaskFacade* _owner = nullptr;
  iAttributeCommittalStrategy* _committal = nullptr;
  iAttributeRetrievalStrategy* _retrieval = nullptr;
};

}  // namespace nArbo200
