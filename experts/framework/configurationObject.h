#pragma once
#include <cstdint>
#include <utility>

#include "nFerro100/configurationObject.h"
#include "nWenda100/status.h"

// How experts hold and read the hardware configuration's objects: a holder
// that owns one reference, the rule that turns a call's HRESULT into a
// status code, and the 32-bit property read every expert uses.
namespace nHoldex100 {

// Property IDs of the configuration's objects.
inline constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
inline constexpr std::uint32_t kPropertyColdJunctionFlag = 0x58C00015u;
inline constexpr std::uint32_t kPropertyConnectorNumber = 0x58C00021u;
inline constexpr std::uint32_t kPropertySimulated = 0x58C00025u;
inline constexpr std::uint32_t kPropertyConnectionDevice = 0x20C0001Eu;
inline constexpr std::uint32_t kPropertyConnectionAccessory = 0x20C0001Fu;
inline constexpr std::uint32_t kPropertyConnectionObjectList = 0xEEC00020u;

// The configuration's "call failed" result, which has a status code of its own.
inline constexpr HRESULT kConfigurationCallFailedResult = static_cast<HRESULT>(0x80040309u);

// A failing result becomes the status code under the merge rule:
// kConfigurationCallFailedResult as kConfigurationCallFailed, any other as
// the result itself. Returns true when the result failed.
bool storeConfigurationResult(HRESULT result, std::int32_t& statusCode) noexcept;
bool storeConfigurationResult(HRESULT result, nWenda100::tStatus2& status) noexcept;

// Holds one reference to a configuration object (or the storage). Copies
// add a reference, destruction and reset release it. An object that arrives
// through an out pointer already carries its reference: receive() hands out
// the slot to fill, and the holder adopts what the call writes.
template <class T>
class tEZPtr {
 public:
  tEZPtr() noexcept = default;
  // Takes a reference of its own.
  explicit tEZPtr(T* object) noexcept : _object(object) {
    if (_object != nullptr) _object->AddRef();
  }
  tEZPtr(const tEZPtr& other) noexcept : tEZPtr(other._object) {}
  tEZPtr(tEZPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
  tEZPtr& operator=(const tEZPtr& other) noexcept {
    if (this != &other) {
      tEZPtr copy(other);
      swap(copy);
    }
    return *this;
  }
  tEZPtr& operator=(tEZPtr&& other) noexcept {
    tEZPtr moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~tEZPtr() { reset(); }

  void reset() noexcept {
    if (T* object = std::exchange(_object, nullptr)) object->Release();
  }
  // Releases what it held; the call fills the slot with a referenced object or null.
  T** receive() noexcept {
    reset();
    return &_object;
  }
  void swap(tEZPtr& other) noexcept { std::swap(_object, other._object); }

  T* get() const noexcept { return _object; }
  T* operator->() const noexcept { return _object; }
  explicit operator bool() const noexcept { return _object != nullptr; }

 private:
  T* _object = nullptr;
};

using ItessaObjectEZPtr = tEZPtr<nFerro100::ItessaObject>;
using ItessaStorageEZPtr = tEZPtr<nFerro100::ItessaStorage>;

// A u32 property of the object: 0 and no call while statusCode holds an
// error; a null object gives kNullPointer; a failed call stores its result
// by the rule above. 0 when the call wrote nothing.
std::uint32_t getObjectPropertyU32(ItessaObjectEZPtr& object, std::uint32_t property,
                                   std::int32_t& statusCode) noexcept;

}  // namespace nHoldex100
