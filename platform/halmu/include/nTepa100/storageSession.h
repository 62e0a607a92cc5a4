#pragma once
// Configuration storage sessions, by URL, and the locked reader of what the
// host stored about each device.
#include <cstdint>
#include <string>

#include "nTrell100/guid.h"
#include "nWenda100/status.h"

// Configuration storage sessions: what the host stored about each device.
namespace nTepa100 {

// An open session; only the storage library looks inside.
class iStorageSession {
 protected:
  ~iStorageSession() = default;
};

// Where a configuration storage lives.
class tURL {
 public:
  tURL() = default;
  explicit tURL(std::u16string text) : _text(std::move(text)) {}
  const std::u16string& getText() const noexcept { return _text; }

 private:
  std::u16string _text;
};

class tStorageSessionBuilderAndBroker {
 public:
  // A session on the storage at url; every one is released again.
  static iStorageSession* getSession(const tURL& url, nWenda100::tStatus2& status) noexcept;
  static void releaseSession(iStorageSession* session, nWenda100::tStatus2& status) noexcept;
};

// Reads one device's stored attributes while holding the session's lock.
// Each read does nothing while status is failing and gives 0 or leaves out.
class tStorageSessionReaderWithLock {
 public:
  tStorageSessionReaderWithLock(iStorageSession* session, nWenda100::tStatus2& status) noexcept;
  ~tStorageSessionReaderWithLock();
  tStorageSessionReaderWithLock(const tStorageSessionReaderWithLock&) = delete;
  tStorageSessionReaderWithLock& operator=(const tStorageSessionReaderWithLock&) = delete;

  bool isSimulated(const nTrell100::tGUID& device, nWenda100::tStatus2& status) noexcept;
  std::uint32_t getAttributeU32(const nTrell100::tGUID& device, std::uint32_t attributeID,
                                nWenda100::tStatus2& status) noexcept;
  void getAttributeString(const nTrell100::tGUID& device, std::uint32_t attributeID, std::u16string& out,
                          nWenda100::tStatus2& status) noexcept;

 private:
  iStorageSession* _session = nullptr;
};

}  // namespace nTepa100
