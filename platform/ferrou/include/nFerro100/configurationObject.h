#pragma once
// ItessaObject and ItessaStorage, the reference-counted COM-style objects of the hardware configuration
// (a device, an accessory, the connection between them) and its storage, as experts read them.

#include <cstdint>

#include "nTrell100/guid.h"
#include "win32/com.h"

// Every call returns an HRESULT, negative on failure; an object handed out
// through an out pointer carries a reference the receiver releases.
namespace nFerro100 {

class ItessaStorage;

class ItessaObject : public IUnknown {
 public:
  // Slot 3: the object's own 16-byte identity.
  virtual HRESULT GetGUID(nTrell100::tGUID* guid) noexcept = 0;
  // Slot 5: whether the object answers to the identifier (answer 0 or not 0).
  virtual HRESULT QueryIdentifier(std::uint32_t kind, const nTrell100::tGUID* identifier,
                                  std::uint32_t* answer) noexcept = 0;
  // Slot 24.
  virtual HRESULT GetPropertyU32(std::uint32_t property, std::uint32_t* value) noexcept = 0;
  // Slot 29: a referenced object, or null.
  virtual HRESULT GetPropertyObject(std::uint32_t property, ItessaObject** object) noexcept = 0;
  // Slot 35: with capacity 0 the count only; otherwise up to capacity
  // referenced objects and their count.
  virtual HRESULT GetPropertyObjectList(std::uint32_t property, std::uint32_t capacity, ItessaObject** objects,
                                        std::uint32_t* count) noexcept = 0;
  // Slot 42: the storage the object lives in, with a reference.
  virtual HRESULT GetStorage(ItessaStorage** storage) noexcept = 0;

 protected:
  ~ItessaObject() = default;
};

class ItessaStorage : public IUnknown {
 public:
  // Slot 3: where the storage lives, a task-memory string the caller frees
  // with CoTaskMemFree.
  virtual HRESULT GetURL(char16_t** url) noexcept = 0;
  // Slot 22: the referenced object with that GUID.
  virtual HRESULT GetObjectByGUID(const nTrell100::tGUID* guid, ItessaObject** object) noexcept = 0;

 protected:
  ~ItessaStorage() = default;
};

}  // namespace nFerro100
