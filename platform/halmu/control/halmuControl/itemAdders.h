#pragma once
#include <cstdint>
#include <vector>

#include "nArbo200/deviceExperts.h"
#include "nArbo200/iItemAdder.h"

// Test controls: item adders that record, and the host's collection of
// control phases. Never included by the module.
namespace halmuControl {

inline constexpr std::int32_t kItemAdderFull = -50352;

// Keeps every item; after failAfter(n) the (n+1)-th add raises -50352.
template <class T>
class tRecordingItemAdder final : public nArbo200::iItemAdder<T> {
 public:
  void addItem(const T& item, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    if (_limit >= 0 && static_cast<std::int64_t>(_items.size()) >= _limit) {
      if (status.getCode() >= 0)
        status._allocateImplementationObject(kItemAdderFull, "halmu", "tItemAdder", 0, nullptr);
      return;
    }
    _items.push_back(item);
  }
  void failAfter(std::int64_t count) noexcept { _limit = count; }
  const std::vector<T>& items() const noexcept { return _items; }

 private:
  std::vector<T> _items;
  std::int64_t _limit = -1;
};

enum class tControlPhase : std::uint32_t { kCommit, kStart, kStop, kUncommit };
struct tCollectedControl {
  tControlPhase phase;
  nPavo100::tControlOperation operation;
};

// Asks each provider for its commit, start, stop and uncommit controls, in
// that order of phases, as the host does.
std::vector<tCollectedControl> collectControlPhases(const std::vector<nArbo200::iControlProviderExpert*>& providers,
                                                    nWenda100::tStatus2& status);

}  // namespace halmuControl
