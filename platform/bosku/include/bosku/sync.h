#pragma once
// Lock objects of the platform abstraction: an iSync is opened with syncOpen (recursive on request),
// acquired and released by its holder, and closed with syncClose.

#include <cstdint>

// Lock objects. A lock opened with recursive set may be acquired again by its
// holder.
class iSync {
 public:
  struct tParam {
    std::uint32_t kind = 1;
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    void* reserved3 = nullptr;
    void* reserved4 = nullptr;
  };
  virtual void acquire(std::uint32_t timeoutMs, std::int32_t* status) = 0;
  virtual void release(std::int32_t* status) = 0;

 protected:
  ~iSync() = default;
};

iSync* syncOpen(const iSync::tParam& param, std::int32_t* status) noexcept;
void syncClose(iSync* sync, std::int32_t* status) noexcept;
