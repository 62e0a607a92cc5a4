#pragma once
#include <cstddef>

// Platform allocator: every allocation of the module goes through here, so a
// test can fail any one of them. Returns null on failure; never throws.
void* bskAllocate(std::size_t size) noexcept;
void bskFree(void* block) noexcept;
// The same at an address that is a multiple of alignment (a power of two);
// freed with bskFree.
void* bskAllocateAligned(std::size_t size, std::size_t alignment) noexcept;
