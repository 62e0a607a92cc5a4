#pragma once
// tSafeVector, the module's vector in platform memory: never throws, and a failed allocation sets a sticky
// flag the owner turns into kOutOfMemory. Containers that must report allocation failure use it.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "bosku/allocator.h"

namespace nHolvar100 {

// A vector in platform memory that never throws: a failed allocation leaves
// the contents as they were and sets a sticky flag that the owner turns into
// kOutOfMemory at its next checkpoint. Elements must copy and move without
// throwing (a nested tSafeVector flags its own failure instead).
template <class T>
class tSafeVector {
  static_assert(std::is_nothrow_move_constructible_v<T>);

 public:
  tSafeVector() noexcept = default;
  ~tSafeVector() { release(); }

  tSafeVector(const tSafeVector& other) noexcept { assign(other); }
  tSafeVector(tSafeVector&& other) noexcept
      : _data(std::exchange(other._data, nullptr)),
        _size(std::exchange(other._size, 0)),
        _capacity(std::exchange(other._capacity, 0)),
        _failed(std::exchange(other._failed, false)) {}
  tSafeVector& operator=(const tSafeVector& other) noexcept {
    if (this != &other) assign(other);
    return *this;
  }
  tSafeVector& operator=(tSafeVector&& other) noexcept {
    if (this != &other) {
      release();
      _data = std::exchange(other._data, nullptr);
      _size = std::exchange(other._size, 0);
      _capacity = std::exchange(other._capacity, 0);
      _failed = std::exchange(other._failed, false);
    }
    return *this;
  }

  // Replaces the contents with a copy of other's; on failure keeps the old
  // contents and sets the flag. The flag of other is carried over.
  bool assign(const tSafeVector& other) noexcept {
    if (this == &other) return true;
    if (other._size > _capacity) {
      T* fresh = allocate(other._size);
      if (fresh == nullptr) return fail();
      clear();
      bskFree(_data);
      _data = fresh;
      _capacity = other._size;
    } else {
      clear();
    }
    for (std::size_t i = 0; i < other._size; ++i) new (_data + i) T(other._data[i]);
    _size = other._size;
    _failed = _failed || other._failed;
    return true;
  }

  bool reserve(std::size_t capacity) noexcept {
    if (capacity <= _capacity) return true;
    T* fresh = allocate(capacity);
    if (fresh == nullptr) return fail();
    for (std::size_t i = 0; i < _size; ++i) {
      new (fresh + i) T(std::move(_data[i]));
      _data[i].~T();
    }
    bskFree(_data);
    _data = fresh;
    _capacity = capacity;
    return true;
  }

  bool push_back(const T& value) noexcept { return insert(_size, value); }
  bool push_back(T&& value) noexcept { return insert(_size, std::move(value)); }

  // Inserts at position (clamped to the end).
  template <class U>
  bool insert(std::size_t position, U&& value) noexcept {
    if (position > _size) position = _size;
    if (_size == _capacity && !reserve(_capacity == 0 ? 4 : grow())) return false;
    if (position == _size) {
      new (_data + _size) T(std::forward<U>(value));
    } else {
      new (_data + _size) T(std::move(_data[_size - 1]));
      for (std::size_t i = _size - 1; i > position; --i) _data[i] = std::move(_data[i - 1]);
      _data[position] = T(std::forward<U>(value));
    }
    ++_size;
    return true;
  }

  void erase(std::size_t position) noexcept {
    if (position >= _size) return;
    for (std::size_t i = position; i + 1 < _size; ++i) _data[i] = std::move(_data[i + 1]);
    _data[--_size].~T();
  }
  void pop_back() noexcept { erase(_size - 1); }

  void clear() noexcept {
    for (std::size_t i = 0; i < _size; ++i) _data[i].~T();
    _size = 0;
  }

  std::size_t size() const noexcept { return _size; }
  std::size_t capacity() const noexcept { return _capacity; }
  bool empty() const noexcept { return _size == 0; }
  T* data() noexcept { return _data; }
  const T* data() const noexcept { return _data; }
  T& operator[](std::size_t i) noexcept { return _data[i]; }
  const T& operator[](std::size_t i) const noexcept { return _data[i]; }
  T* begin() noexcept { return _data; }
  T* end() noexcept { return _data + _size; }
  const T* begin() const noexcept { return _data; }
  const T* end() const noexcept { return _data + _size; }
  T& back() noexcept { return _data[_size - 1]; }

  bool allocationFailed() const noexcept { return _failed; }
  void clearAllocationFailed() noexcept { _failed = false; }

 private:
  static T* allocate(std::size_t count) noexcept {
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(bskAllocate(count * sizeof(T)));
  }
  std::size_t grow() const noexcept { return _capacity > SIZE_MAX / 2 ? SIZE_MAX : _capacity * 2; }
  bool fail() noexcept {
    _failed = true;
    return false;
  }
  void release() noexcept {
    clear();
    bskFree(_data);
    _data = nullptr;
    _capacity = 0;
  }

  T* _data = nullptr;
  std::size_t _size = 0;
  std::size_t _capacity = 0;
  bool _failed = false;
};

}  // namespace nHolvar100
