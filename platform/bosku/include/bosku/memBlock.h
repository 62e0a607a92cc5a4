#pragma once
#include <cstddef>
#include <cstdint>

// A reference to one block of platform memory; the holder frees it.
class tMemBlockReferenceBase {
 public:
  tMemBlockReferenceBase() noexcept = default;
  ~tMemBlockReferenceBase();
  tMemBlockReferenceBase(const tMemBlockReferenceBase&) = delete;
  tMemBlockReferenceBase& operator=(const tMemBlockReferenceBase&) = delete;

  // Frees any block held, then allocates size bytes; -50352 when it cannot.
  void allocate(std::size_t size, std::int32_t& status) noexcept { allocate(size, 1, status); }
  // The same at an address that is a multiple of alignment (a power of two).
  void allocate(std::size_t size, std::size_t alignment, std::int32_t& status) noexcept;
  void* getPointer() const noexcept { return _block; }
  std::size_t getBlockSize() const noexcept { return _size; }
  void free() noexcept;

 private:
  void* _block = nullptr;
  std::size_t _size = 0;
};
