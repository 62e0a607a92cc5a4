#pragma once
// Test controls of the configuration storage sessions: seed devices by URL,
// fail reads, read the call log. Never included by the module.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nTrell100/guid.h"

// Test controls of the configuration storage sessions. Never included by the module.
namespace halmuControl {

// Codes of the storage stand-in (ours).
inline constexpr std::int32_t kStorageNotFound = -88710;     // no storage at the URL
inline constexpr std::int32_t kStorageNoSuchValue = -88711;  // device or attribute not stored
inline constexpr std::int32_t kStorageNoSession = -88712;    // a null or released session

// The isSimulated read, for failStorageRead.
inline constexpr std::uint32_t kStorageSimulatedFlag = 0;

struct tStoredDevice {
  bool simulated = false;
  std::map<std::uint32_t, std::uint32_t> u32;
  std::map<std::uint32_t, std::u16string> strings;
};

void seedStorageDevice(const std::u16string& url, const nTrell100::tGUID& device, const tStoredDevice& stored);
// The next read of attributeID fails with code (component "halmu").
void failStorageRead(std::uint32_t attributeID, std::int32_t code);
// Every call in order: "getSession <url>", "release", "lock", "unlock",
// "isSimulated", "u32 <id>", "string <id>".
std::vector<std::string> storageCalls();
std::int64_t outstandingStorageSessions();
std::int64_t heldStorageLocks();
void resetStorage();

}  // namespace halmuControl
