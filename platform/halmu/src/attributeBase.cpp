// Expert-layer stand-in: the value-type independent part of attributes.
#include <atomic>
#include <mutex>
#include <vector>

#include "arbo200Status.h"
#include "attributeEvents.h"
#include "bosku/allocator.h"
#include "nArbo200/iAttribute.h"
#include "nArbo200/iTaskFacade.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nArbo200::iAttribute, "nArbo200::iAttribute");
TRELL_DEFINE_INTERFACE(nArbo200::tAttributeBase, "nArbo200::tAttributeBase");

namespace nArbo200 {

void* tAttributeBase::operator new(std::size_t size) noexcept { return bskAllocate(size); }
void tAttributeBase::operator delete(void* block) noexcept { bskFree(block); }

void tAttributeBase::_invokeRetrievalStrategy(nWenda100::tStatus2& status) {
  if (status.isFatal() || _retrieval == nullptr) return;
  nDetail::noteAttributeEvent(halmuControl::tAttributeEvent::kRefresh, _id);
  _retrieval->retrieve(*this, status);
}

bool tAttributeBase::changeAllowed(nWenda100::tStatus2& status) const {
  if (_owner == nullptr) return true;
  const std::uint32_t blocked = _owner->isChangeBlocked(status);
  if (status.isFatal()) return false;
  if (blocked == 0) return true;
  nWenda100::tStatus2Description description;
  nWenda100::tStatus2 local;
  description.addReportItem(kReportAttribute, nWenda100::tPropertyIDReportable(_id), local);
  nDetail::raiseAttribute(status, kAttributeChangeBlocked, nDetail::kLineChangeBlocked, &description);
  return false;
}

namespace nDetail {
namespace {
struct tEventLog {
  std::atomic<bool> on{false};
  std::mutex lock;
  std::vector<halmuControl::tAttributeEventRecord> events;
};
tEventLog& eventLog() {
  static tEventLog log;
  return log;
}
}  // namespace

void noteAttributeEvent(halmuControl::tAttributeEvent event, std::uint32_t attributeID) noexcept {
  tEventLog& log = eventLog();
  if (!log.on.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> guard(log.lock);
  log.events.push_back({event, attributeID});
}
}  // namespace nDetail

}  // namespace nArbo200

namespace halmuControl {

void recordAttributeEvents(bool on) {
  auto& log = nArbo200::nDetail::eventLog();
  std::lock_guard<std::mutex> guard(log.lock);
  log.events.clear();
  log.on.store(on);
}

std::vector<tAttributeEventRecord> attributeEvents() {
  auto& log = nArbo200::nDetail::eventLog();
  std::lock_guard<std::mutex> guard(log.lock);
  return log.events;
}

}  // namespace halmuControl
