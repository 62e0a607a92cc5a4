/*
 * Holds at most one platform block, giving back the old one before asking for the next.
 */
#include "bosku/memBlock.h"

#include "bosku/allocator.h"
#include "boskuControl/control.h"

tMemBlockReferenceBase::~tMemBlockReferenceBase() { free(); }

void tMemBlockReferenceBase::allocate(std::size_t size, std::size_t alignment, std::int32_t& status) noexcept {
  // On a status that is already negative the block held so far is kept.
  if (status < 0) return;
  free();
  boskuControl::noteBlockAlignment(alignment);
  _block = bskAllocateAligned(size, alignment);
  if (_block == nullptr) {
    status = -50352;
    return;
  }
  _size = size;
}

void tMemBlockReferenceBase::free() noexcept {
  bskFree(_block);
  _block = nullptr;
  _size = 0;
}
