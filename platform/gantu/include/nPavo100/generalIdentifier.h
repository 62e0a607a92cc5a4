#pragma once
// tGeneralIdentifier, the device resource a runtime primitive serves (GUID, name, number, chainable) with
// its inline stream part; a value type in platform memory with an allocation-failure flag.

#include <cstdint>

#include "nPavo100/platformString.h"
#include "nTrell100/guid.h"
#include "nTrell100/interfaces.h"

namespace nPavo100 {

// Names the device resource a runtime primitive serves: {device GUID, narrow
// resource name, number}, optionally chained to a next identifier. A value
// type in platform memory; a copy that cannot be allocated keeps what it
// held and sets a flag the owner asks with allocationFailed().
class tGeneralIdentifier {
 public:
  tGeneralIdentifier() noexcept = default;
  tGeneralIdentifier(const nTrell100::tGUID& guid, const char* name, std::int32_t number) noexcept;
  tGeneralIdentifier(const tGeneralIdentifier& other) noexcept;
  tGeneralIdentifier(tGeneralIdentifier&& other) noexcept;
  tGeneralIdentifier& operator=(const tGeneralIdentifier& other) noexcept;
  tGeneralIdentifier& operator=(tGeneralIdentifier&& other) noexcept;
  ~tGeneralIdentifier();

  const nTrell100::tGUID& getGUID() const noexcept { return _guid; }
  const char* getName() const noexcept { return _name.c_str(); }
  std::int32_t getNumber() const noexcept { return _number; }
  const tGeneralIdentifier* getNext() const noexcept { return _next; }
  // True for a default-constructed identifier.
  bool isEmpty() const noexcept;

  // Chains a copy of next (and its own chain) after this identifier,
  // replacing the chain it had.
  void setNext(const tGeneralIdentifier& next) noexcept;
  void clearNext() noexcept;

  // A failed allocation in this identifier or anywhere in its chain.
  bool allocationFailed() const noexcept;
  void clearAllocationFailed() noexcept;

  // Inline stream part (no class tag): for each link the GUID, the name,
  // the number and a U8 that says whether a next link follows.
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const;
  // Replaces the content with the chain in the stream; a failed allocation
  // gives kOutOfMemory.
  void readExternal(nTrell100::iObjectReader& reader, std::int32_t& status);

  friend bool operator==(const tGeneralIdentifier& a, const tGeneralIdentifier& b) noexcept;

 private:
  void copyLinkFrom(const tGeneralIdentifier& other) noexcept;

  nTrell100::tGUID _guid;
  tPlatformString _name;
  std::int32_t _number = 0;
  tGeneralIdentifier* _next = nullptr;
  bool _failed = false;
};

}  // namespace nPavo100
