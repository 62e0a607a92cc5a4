// Simulated HID devices: overlapped device files, the HID class library and
// the scripted digital-sensor firmware behind them.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>

#include "boskuControl/clock.h"
#include "win32/com.h"
#include "win32/file.h"
#include "win32/hid.h"
#include "win32/kernel.h"
#include "win32Control/hid.h"

struct tHidPreparsedData {
  USHORT input = 0;
  USHORT output = 0;
  bool failCapabilities = false;
};

namespace {

using namespace win32Control;

struct tReply {
  std::vector<std::uint8_t> bytes;
  bool oversized = false;
  bool late = false;
  std::int32_t latencyMs = 0;
};

struct tPending {
  OVERLAPPED* overlapped = nullptr;
  bool read = false;
  std::uint8_t* buffer = nullptr;
  DWORD length = 0;
  bool cancelled = false;
  bool stalled = false;
};

struct tDeviceState {
  tSimulatedHIDDevice device;
  std::deque<tReply> replies;
};

struct tHandle {
  std::string path;
  std::vector<tPending> pending;
};

std::recursive_mutex gMutex;
std::map<std::string, tDeviceState>& devices() {
  static std::map<std::string, tDeviceState> map;
  return map;
}
std::set<tHandle*>& handles() {
  static std::set<tHandle*> set;
  return set;
}
std::int64_t gLivePreparsed = 0;
std::int64_t gLiveTaskMemory = 0;

BOOL fail(LONG error) noexcept {
  SetLastError(static_cast<DWORD>(error));
  return FALSE;
}

tHandle* handleOf(HANDLE h) {
  auto* handle = static_cast<tHandle*>(h);
  return handles().count(handle) != 0 ? handle : nullptr;
}

tDeviceState* stateOf(const tHandle& handle) {
  auto it = devices().find(handle.path);
  return it != devices().end() ? &it->second : nullptr;
}

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 2 && at + i < b.size(); ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const tHIDFault* findFault(const tSimulatedHIDDevice& d, std::uint32_t command) {
  for (const tHIDFault& f : d.faults)
    if ((f.command == 0 || f.command == command) && (f.transaction == 0 || f.transaction == d.transactions)) return &f;
  return nullptr;
}

template <class T>
T nextWord(const std::vector<T>& words, std::size_t& next) {
  if (words.empty()) return 0;
  const T word = words[std::min(next, words.size() - 1)];
  if (next < words.size()) ++next;
  return word;
}

// A read-memory request's payload: the count (or the fault's count), then
// the bytes, the information block's where the range overlaps it.
void memoryPayload(const tSimulatedHIDDevice& d, const std::vector<std::uint8_t>& request, const tHIDFault* fault,
                   std::vector<std::uint8_t>& payload) {
  const std::uint32_t address = request.size() >= 16 ? le32(request.data() + 12) : 0;
  const std::uint16_t count = request.size() >= 18 ? le16(request.data() + 16) : 0;
  payload.assign(2u + count, 0);
  put16(payload, 0,
        fault != nullptr && fault->kind == tHIDFaultKind::kMemoryCount ? static_cast<std::uint32_t>(fault->value)
                                                                       : count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = address + i;
    if (at >= kHIDInfoBlockAddress && at < kHIDInfoBlockAddress + d.infoBlock.size())
      payload[2 + i] = d.infoBlock[at - kHIDInfoBlockAddress];
  }
}

// The firmware's payload for a command; gives the reply's status.
std::int32_t commandPayload(tSimulatedHIDDevice& d, const std::vector<std::uint8_t>& request, std::uint32_t command,
                            const tHIDFault* fault, std::vector<std::uint8_t>& payload) {
  switch (command) {
    case kHIDEcho:
      if (request.size() >= 12) payload.assign(request.begin() + 8, request.begin() + 12);
      if (d.corruptEcho && !payload.empty()) ++payload.back();
      return 0;
    case kHIDFirmwareVersion:
    case kHIDSecondaryVersion:
      payload.resize(4);
      put32(payload, 0, command == kHIDFirmwareVersion ? d.firmwareVersion : d.secondaryVersion);
      return 0;
    case kHIDReadMemory:
      memoryPayload(d, request, fault, payload);
      return 0;
    case kHIDInitialize1:
      payload.assign(1, 0);
      return 0;
    case kHIDInitialize2:
      payload.assign(3, 0);
      return 0;
    case kHIDThermocouple:
      payload.resize(4);
      put32(payload, 0, nextWord(d.thermocoupleWords, d.nextThermocoupleWord));
      return 0;
    case kHIDColdJunction:
      payload.resize(2);
      put16(payload, 0, nextWord(d.coldJunctionWords, d.nextColdJunctionWord));
      return 0;
    default:
      return -1;  // not a command of this firmware
  }
}

// The reply report: header, payload, status; a message the report cannot
// hold is cut at the report's end.
tReply framedReply(std::uint16_t reportLength, std::uint32_t command, const std::vector<std::uint8_t>& payload,
                   std::int32_t status) {
  const std::size_t length = 12 + payload.size();
  tReply reply;
  reply.bytes.assign(std::max<std::size_t>(reportLength, length), 0);
  reply.bytes[0] = 0xD5;
  put16(reply.bytes, 2, static_cast<std::uint32_t>(length));
  put32(reply.bytes, 4, command);
  std::copy(payload.begin(), payload.end(), reply.bytes.begin() + 8);
  put32(reply.bytes, length - 4, static_cast<std::uint32_t>(status));
  reply.bytes.resize(reportLength);
  return reply;
}

// Spoils a framed reply as the fault says; length is the message's length.
void applyReplyFault(tReply& reply, const tHIDFault& fault, std::uint32_t command, std::size_t length) {
  switch (fault.kind) {
    case tHIDFaultKind::kLateReply:
      reply.late = true;
      break;
    case tHIDFaultKind::kShortReport:
      reply.bytes.resize(fault.value > 0
                             ? std::min<std::size_t>(static_cast<std::size_t>(fault.value), reply.bytes.size())
                             : reply.bytes.size() - 1);
      break;
    case tHIDFaultKind::kOversizedReport:
      reply.bytes.resize(reply.bytes.size() + 1, 0);
      reply.oversized = true;
      break;
    case tHIDFaultKind::kWrongReportID:
      reply.bytes[0] = 0xD4;
      break;
    case tHIDFaultKind::kWrongLength:
      put16(reply.bytes, 2, static_cast<std::uint32_t>(length + 1));
      break;
    case tHIDFaultKind::kWrongCommand:
      put32(reply.bytes, 4, command + 1);
      break;
    case tHIDFaultKind::kLatency:
      reply.latencyMs = fault.value;
      break;
    default:
      break;
  }
}

// The firmware's answer to one request; false when the device went away.
// written becomes the bytes the write takes, kStalled for one that never ends.
constexpr DWORD kStalled = 0xFFFFFFFFu;
bool answer(tDeviceState& state, const std::vector<std::uint8_t>& request, DWORD& written) {
  tSimulatedHIDDevice& d = state.device;
  ++d.transactions;
  written = static_cast<DWORD>(request.size());
  const std::uint32_t command = request.size() >= 8 ? le32(request.data() + 4) : 0;
  const tHIDFault* fault = findFault(d, command);
  if (fault != nullptr && fault->kind == tHIDFaultKind::kRemove) {
    d.present = false;
    return false;
  }
  if (fault != nullptr && fault->kind == tHIDFaultKind::kStalledWrite) {
    written = kStalled;
    return true;
  }
  if (fault != nullptr && fault->kind == tHIDFaultKind::kShortWrite) {
    written = std::min(static_cast<DWORD>(std::max(fault->value, 0)), written - 1);
    return true;
  }
  d.requests.push_back(request);
  if (fault != nullptr && fault->kind == tHIDFaultKind::kNoReply) return true;
  if (!d.scriptedReplies.empty()) {
    tReply scripted;
    scripted.bytes = std::move(d.scriptedReplies.front());
    d.scriptedReplies.erase(d.scriptedReplies.begin());
    scripted.oversized = scripted.bytes.size() > d.inputReportLength;
    state.replies.push_back(std::move(scripted));
    return true;
  }
  std::vector<std::uint8_t> payload;
  std::int32_t status = commandPayload(d, request, command, fault, payload);
  if (fault != nullptr && fault->kind == tHIDFaultKind::kStatus) status = fault->value;
  tReply reply = framedReply(d.inputReportLength, command, payload, status);
  if (fault != nullptr) applyReplyFault(reply, *fault, command, 12 + payload.size());
  state.replies.push_back(std::move(reply));
  return true;
}

tPending* pendingOf(tHandle& handle, OVERLAPPED* overlapped) {
  for (tPending& p : handle.pending)
    if (p.overlapped == overlapped) return &p;
  return nullptr;
}

void forget(tHandle& handle, OVERLAPPED* overlapped) {
  std::erase_if(handle.pending, [&](const tPending& p) { return p.overlapped == overlapped; });
}

}  // namespace

HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode, void*, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) noexcept {
  std::lock_guard lock(gMutex);
  auto it = path != nullptr ? devices().find(path) : devices().end();
  if (it == devices().end() || !it->second.device.present) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  tSimulatedHIDDevice& d = it->second.device;
  if (d.openError != 0) {
    SetLastError(d.openError);
    return INVALID_HANDLE_VALUE;
  }
  // Held by another process, or already open here: both refuse a second open.
  if (d.heldElsewhere || d.openHandles != 0) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return INVALID_HANDLE_VALUE;
  }
  auto* handle = new (std::nothrow) tHandle{path, {}};
  if (handle == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  handles().insert(handle);
  d.opens.push_back({desiredAccess, shareMode, creationDisposition, flagsAndAttributes});
  ++d.openHandles;
  it->second.replies.clear();
  return handle;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               OVERLAPPED* overlapped) noexcept {
  std::lock_guard lock(gMutex);
  tHandle* handle = handleOf(file);
  if (handle == nullptr || buffer == nullptr || overlapped == nullptr) return fail(ERROR_INVALID_PARAMETER);
  tDeviceState* state = stateOf(*handle);
  if (state == nullptr || !state->device.present) return fail(ERROR_DEVICE_NOT_CONNECTED);
  if (bytesToWrite != state->device.outputReportLength) return fail(ERROR_INVALID_PARAMETER);
  if (bytesWritten != nullptr) *bytesWritten = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  DWORD written = 0;
  if (!answer(*state, std::vector<std::uint8_t>(bytes, bytes + bytesToWrite), written))
    return fail(ERROR_DEVICE_NOT_CONNECTED);
  forget(*handle, overlapped);
  handle->pending.push_back(
      {overlapped, false, nullptr, written == kStalled ? 0 : written, false, written == kStalled});
  return fail(ERROR_IO_PENDING);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped) noexcept {
  std::lock_guard lock(gMutex);
  tHandle* handle = handleOf(file);
  if (handle == nullptr || buffer == nullptr || overlapped == nullptr) return fail(ERROR_INVALID_PARAMETER);
  tDeviceState* state = stateOf(*handle);
  if (state == nullptr || !state->device.present) return fail(ERROR_DEVICE_NOT_CONNECTED);
  if (bytesRead != nullptr) *bytesRead = 0;
  forget(*handle, overlapped);
  handle->pending.push_back({overlapped, true, static_cast<std::uint8_t*>(buffer), bytesToRead, false, false});
  return fail(ERROR_IO_PENDING);
}

BOOL GetOverlappedResultEx(HANDLE file, OVERLAPPED* overlapped, DWORD* bytesTransferred, DWORD milliseconds,
                           BOOL) noexcept {
  std::lock_guard lock(gMutex);
  tHandle* handle = handleOf(file);
  if (handle == nullptr || bytesTransferred == nullptr) return fail(ERROR_INVALID_PARAMETER);
  tPending* p = pendingOf(*handle, overlapped);
  if (p == nullptr) return fail(ERROR_INVALID_PARAMETER);
  tDeviceState* state = stateOf(*handle);
  if (state != nullptr) state->device.waitBounds.push_back(milliseconds);
  *bytesTransferred = 0;
  if (p->cancelled) {
    forget(*handle, overlapped);
    return fail(ERROR_OPERATION_ABORTED);
  }
  if (state == nullptr || !state->device.present) {
    forget(*handle, overlapped);
    return fail(ERROR_DEVICE_NOT_CONNECTED);
  }
  if (!p->read && p->stalled) return fail(milliseconds == INFINITE ? ERROR_IO_INCOMPLETE : WAIT_TIMEOUT);
  if (!p->read) {
    *bytesTransferred = p->length;
    forget(*handle, overlapped);
    return TRUE;
  }
  auto& replies = state->replies;
  if (replies.empty()) return fail(milliseconds == INFINITE ? ERROR_IO_INCOMPLETE : WAIT_TIMEOUT);
  tReply& reply = replies.front();
  // The wait lasts until the reply or the bound, on the platform's fake clock.
  if (reply.latencyMs > 0) {
    const DWORD waited = std::min(static_cast<DWORD>(reply.latencyMs), milliseconds);
    if (waited != INFINITE) boskuControl::advanceClock(std::uint64_t{waited} * 1000u);
  }
  if (reply.late || (reply.latencyMs > 0 && static_cast<DWORD>(reply.latencyMs) > milliseconds)) {
    // It arrives after this wait: the next read finds it.
    reply.late = false;
    reply.latencyMs = 0;
    return fail(WAIT_TIMEOUT);
  }
  if (reply.oversized || reply.bytes.size() > p->length) {
    replies.pop_front();
    forget(*handle, overlapped);
    return fail(ERROR_INSUFFICIENT_BUFFER);
  }
  if (!reply.bytes.empty()) std::memcpy(p->buffer, reply.bytes.data(), reply.bytes.size());
  *bytesTransferred = static_cast<DWORD>(reply.bytes.size());
  replies.pop_front();
  forget(*handle, overlapped);
  return TRUE;
}

BOOL CancelIoEx(HANDLE file, OVERLAPPED* overlapped) noexcept {
  std::lock_guard lock(gMutex);
  tHandle* handle = handleOf(file);
  if (handle == nullptr) return fail(ERROR_INVALID_HANDLE);
  tPending* p = pendingOf(*handle, overlapped);
  if (p == nullptr) return fail(ERROR_NOT_FOUND);
  p->cancelled = true;
  p->buffer = nullptr;
  return TRUE;
}

BOOL CloseHandle(HANDLE object) noexcept {
  std::lock_guard lock(gMutex);
  tHandle* handle = handleOf(object);
  if (handle == nullptr) return fail(ERROR_INVALID_HANDLE);
  if (tDeviceState* state = stateOf(*handle)) {
    ++state->device.closes;
    --state->device.openHandles;
  }
  handles().erase(handle);
  delete handle;
  return TRUE;
}

BOOLEAN HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsedData) noexcept {
  std::lock_guard lock(gMutex);
  tHandle* handle = handleOf(device);
  tDeviceState* state = handle != nullptr ? stateOf(*handle) : nullptr;
  if (state == nullptr || preparsedData == nullptr || state->device.failPreparsedData) return FALSE;
  auto* data = new (std::nothrow) tHidPreparsedData{state->device.inputReportLength, state->device.outputReportLength,
                                                    state->device.failCapabilities};
  if (data == nullptr) return FALSE;
  ++gLivePreparsed;
  *preparsedData = data;
  return TRUE;
}

NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA preparsedData, HIDP_CAPS* capabilities) noexcept {
  if (preparsedData == nullptr || capabilities == nullptr || preparsedData->failCapabilities)
    return HIDP_STATUS_INVALID_PREPARSED_DATA;
  *capabilities = HIDP_CAPS{};
  capabilities->InputReportByteLength = preparsedData->input;
  capabilities->OutputReportByteLength = preparsedData->output;
  return HIDP_STATUS_SUCCESS;
}

BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsedData) noexcept {
  if (preparsedData == nullptr) return FALSE;
  std::lock_guard lock(gMutex);
  delete preparsedData;
  --gLivePreparsed;
  return TRUE;
}

void* CoTaskMemAlloc(std::size_t size) noexcept {
  void* block = ::operator new(size == 0 ? 1 : size, std::nothrow);
  std::lock_guard lock(gMutex);
  if (block != nullptr) ++gLiveTaskMemory;
  return block;
}

void CoTaskMemFree(void* block) noexcept {
  if (block == nullptr) return;
  ::operator delete(block);
  std::lock_guard lock(gMutex);
  --gLiveTaskMemory;
}

namespace win32Control {

tSimulatedHIDDevice& simulatedHIDDevice(const std::string& path) {
  std::lock_guard lock(gMutex);
  return devices()[path].device;
}

std::vector<std::string> simulatedHIDDevicePaths() {
  std::lock_guard lock(gMutex);
  std::vector<std::string> paths;
  for (const auto& [path, state] : devices()) paths.push_back(path);
  return paths;
}

void resetSimulatedHIDDevices() {
  std::lock_guard lock(gMutex);
  // Open handles stay valid; they just reach no device any more.
  devices().clear();
}

std::int64_t openDeviceHandles() {
  std::lock_guard lock(gMutex);
  return static_cast<std::int64_t>(handles().size());
}
std::int64_t livePreparsedData() {
  std::lock_guard lock(gMutex);
  return gLivePreparsed;
}
std::int64_t liveTaskMemory() {
  std::lock_guard lock(gMutex);
  return gLiveTaskMemory;
}

std::uint32_t requestCommand(const std::vector<std::uint8_t>& request) {
  return request.size() >= 8 ? le32(request.data() + 4) : 0;
}

}  // namespace win32Control
