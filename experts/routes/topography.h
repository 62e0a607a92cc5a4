#pragma once
// The four topography classes: one inflated topography per class, shared
// and reference-counted under the class's own lock.
#include <atomic>
#include <cstdint>

#include "bosku/sync.h"
#include "nRilo230/topography.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

// What all instances of one topography class share: the lock, the count of
// acquires not yet released and the one inflated topography.
struct tTopographyShared {
  std::int32_t openStatus = 0;
  iSync* lock = nullptr;
  std::atomic<const nRilo210::tTopographyInformation*> topography{nullptr};
  void* context = nullptr;
  std::uint64_t count = 0;
};

// The reference counting of a topography class over its shared state and
// compressed data (index into kTopographyData).
class tTopographyBase : public nRilo230::iReferenceCountingTopography {
 public:
  const nRilo210::tTopographyInformation* getTopography() const override;
  void acquire(nWenda100::tStatus2& status) override;
  void release(nWenda100::tStatus2& status) override;
  void writeExternal(nTrell100::iObjectWriter&, std::int32_t&) const override {}
  void readExternal(nTrell100::iObjectReader&, std::int32_t&) override {}

  // Opens and closes a class's lock at load and unload.
  static void open(tTopographyShared& shared) noexcept;
  static void close(tTopographyShared& shared) noexcept;

 protected:
  tTopographyBase(tTopographyShared& shared, unsigned dataIndex) noexcept : _shared(shared), _dataIndex(dataIndex) {}

 private:
  tTopographyShared& _shared;
  unsigned _dataIndex;
};

}  // namespace nHoldex100

#define HOLVARU_DECLARE_TOPOGRAPHY(ns)                                           \
  namespace ns {                                                                 \
  class tTopography final : public ::nHoldex100::tTopographyBase {               \
   public:                                                                       \
    HOLVARU_BROKER_CLASS(tTopography, ::nRilo230::iReferenceCountingTopography); \
    tTopography() noexcept;                                                      \
    ::nTrell100::iCloneable* clone(std::int32_t& status) const override;         \
  };                                                                             \
  }

HOLVARU_DECLARE_TOPOGRAPHY(nembeddedL50x)
HOLVARU_DECLARE_TOPOGRAPHY(nnetworkEmbedded)
HOLVARU_DECLARE_TOPOGRAPHY(nNoSYNBEmbedded)
HOLVARU_DECLARE_TOPOGRAPHY(nQLK_Embedded)
