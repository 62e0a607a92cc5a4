#include "nPavo100/generalIdentifier.h"

#include <new>
#include <string>
#include <utility>

#include "nPavo100/status.h"

namespace nPavo100 {

namespace {
tGeneralIdentifier* newLink() noexcept {
  void* memory = bskAllocate(sizeof(tGeneralIdentifier));
  return memory != nullptr ? new (memory) tGeneralIdentifier() : nullptr;
}
void deleteLink(tGeneralIdentifier* link) noexcept {
  link->~tGeneralIdentifier();
  bskFree(link);
}
}  // namespace

tGeneralIdentifier::tGeneralIdentifier(const nTrell100::tGUID& guid, const char* name, std::int32_t number) noexcept
    : _guid(guid), _number(number) {
  _name.assign(name);
}

tGeneralIdentifier::tGeneralIdentifier(const tGeneralIdentifier& other) noexcept { *this = other; }

tGeneralIdentifier::tGeneralIdentifier(tGeneralIdentifier&& other) noexcept
    : _guid(other._guid),
      _name(std::move(other._name)),
      _number(other._number),
      _next(std::exchange(other._next, nullptr)),
      _failed(std::exchange(other._failed, false)) {}

tGeneralIdentifier& tGeneralIdentifier::operator=(tGeneralIdentifier&& other) noexcept {
  if (this != &other) {
    clearNext();
    _guid = other._guid;
    _name = std::move(other._name);
    _number = other._number;
    _next = std::exchange(other._next, nullptr);
    _failed = std::exchange(other._failed, false);
  }
  return *this;
}

tGeneralIdentifier& tGeneralIdentifier::operator=(const tGeneralIdentifier& other) noexcept {
  if (this != &other) {
    copyLinkFrom(other);
    if (other._next != nullptr) {
      setNext(*other._next);
    } else {
      clearNext();
    }
  }
  return *this;
}

// Chains are torn down link by link, so a long chain read from a stream
// cannot exhaust the stack.
tGeneralIdentifier::~tGeneralIdentifier() { clearNext(); }

void tGeneralIdentifier::clearNext() noexcept {
  tGeneralIdentifier* link = std::exchange(_next, nullptr);
  while (link != nullptr) {
    tGeneralIdentifier* following = std::exchange(link->_next, nullptr);
    deleteLink(link);
    link = following;
  }
}

void tGeneralIdentifier::copyLinkFrom(const tGeneralIdentifier& other) noexcept {
  _guid = other._guid;
  _name = other._name;
  _number = other._number;
  // A good copy is as sound as its source; the name keeps its own flag.
  _failed = other._failed;
}

void tGeneralIdentifier::setNext(const tGeneralIdentifier& next) noexcept {
  // Build the copy first: next may be part of this chain.
  tGeneralIdentifier* head = nullptr;
  tGeneralIdentifier** tail = &head;
  for (const tGeneralIdentifier* from = &next; from != nullptr; from = from->_next) {
    tGeneralIdentifier* link = newLink();
    if (link == nullptr) {
      _failed = true;
      while (head != nullptr) {
        tGeneralIdentifier* following = std::exchange(head->_next, nullptr);
        deleteLink(head);
        head = following;
      }
      return;
    }
    link->copyLinkFrom(*from);
    *tail = link;
    tail = &link->_next;
  }
  clearNext();
  _next = head;
}

bool tGeneralIdentifier::isEmpty() const noexcept {
  return _guid == nTrell100::tGUID{} && _name.empty() && _number == 0 && _next == nullptr;
}

bool tGeneralIdentifier::allocationFailed() const noexcept {
  for (const tGeneralIdentifier* link = this; link != nullptr; link = link->_next) {
    if (link->_failed || link->_name.allocationFailed()) return true;
  }
  return false;
}

void tGeneralIdentifier::clearAllocationFailed() noexcept {
  for (tGeneralIdentifier* link = this; link != nullptr; link = link->_next) {
    link->_failed = false;
    link->_name.clearAllocationFailed();
  }
}

void tGeneralIdentifier::writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const {
  for (const tGeneralIdentifier* link = this; link != nullptr && status >= 0; link = link->_next) {
    writer.writeGUID(link->_guid, status);
    writer.writeString(link->_name.c_str(), static_cast<std::uint32_t>(link->_name.size()), status);
    writer.writeI32(link->_number, status);
    writer.writeU8(link->_next != nullptr ? 1 : 0, status);
  }
}

void tGeneralIdentifier::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  if (status < 0) return;
  clearNext();
  tGeneralIdentifier* link = this;
  for (;;) {
    link->_guid = reader.readGUID(status);
    const std::string name = reader.readString(status);
    link->_number = reader.readI32(status);
    const std::uint8_t more = reader.readU8(status);
    if (status < 0) return;
    if (!link->_name.assign(name.c_str(), name.size())) {
      mergeStatus(status, kOutOfMemory);
      return;
    }
    if (more == 0) return;
    if (more != 1) {
      mergeStatus(status, kInvalidArgument);
      return;
    }
    link->_next = newLink();
    if (link->_next == nullptr) {
      _failed = true;
      mergeStatus(status, kOutOfMemory);
      return;
    }
    link = link->_next;
  }
}

bool operator==(const tGeneralIdentifier& a, const tGeneralIdentifier& b) noexcept {
  const tGeneralIdentifier* x = &a;
  const tGeneralIdentifier* y = &b;
  for (; x != nullptr && y != nullptr; x = x->_next, y = y->_next) {
    if (!(x->_guid == y->_guid) || !(x->_name == y->_name) || x->_number != y->_number) return false;
  }
  return x == nullptr && y == nullptr;
}

}  // namespace nPavo100
