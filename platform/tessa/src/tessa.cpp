// Configuration-explorer services stand-in: initialise and get-configuration
// hand out a reference-counted services object.
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "tessa/tessa.h"
#include "tessaControl/control.h"

#define TESSA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct tState {
  std::mutex mutex;
  HRESULT initializeResult = S_OK;
  std::uint32_t initializeCalls = 0;
  std::uint32_t lastInitializeFlags = 0;
  HRESULT getConfigurationResult = S_OK;
  HRESULT registrationResult = S_OK;
  bool noObject = false;
  HRESULT queryResult = S_OK;
  std::vector<tessaControl::tRequest> requests;
};

tState& state() {
  static auto* s = new tState();
  return *s;
}

std::atomic<std::int64_t> gLiveObjects{0};
std::atomic<std::int32_t> gReferences{0};

class tServices final : public IUnknown {
 public:
  tServices() noexcept { ++gLiveObjects; }
  ~tServices() { --gLiveObjects; }
  tServices(const tServices&) = delete;
  tServices& operator=(const tServices&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) noexcept override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_ITessaConfiguration)) return E_NOINTERFACE;
    HRESULT result;
    {
      std::lock_guard lock(state().mutex);
      result = iid == IID_ITessaConfiguration ? state().queryResult : S_OK;
    }
    if (FAILED(result)) return result;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
  }
  DWORD AddRef() noexcept override {
    ++gReferences;
    return ++_references;
  }
  DWORD Release() noexcept override {
    --gReferences;
    const DWORD left = --_references;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<DWORD> _references{0};
};

std::u16string wideAt(const unsigned char* request, std::size_t offset, bool& present) {
  const char16_t* text = nullptr;
  std::memcpy(&text, request + offset, sizeof text);
  present = text != nullptr;
  return present ? std::u16string(text) : std::u16string();
}

std::uint32_t u32At(const unsigned char* request, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, request + offset, sizeof value);
  return value;
}

constexpr std::size_t kRequestSize = 88;
constexpr std::uint32_t kRegistrationKind = 2;

HRESULT getConfiguration(const void* request, IUnknown** services) noexcept {
  if (services == nullptr || request == nullptr) return E_POINTER;
  *services = nullptr;
  const auto* bytes = static_cast<const unsigned char*>(request);
  if (u32At(bytes, 0) < kRequestSize) return E_INVALIDARG;
  tessaControl::tRequest seen;
  seen.size = u32At(bytes, 0);
  seen.kind = u32At(bytes, 4);
  seen.flags = u32At(bytes, 0x10);
  seen.name = wideAt(bytes, 0x08, seen.hasName);
  seen.productName = wideAt(bytes, 0x28, seen.hasProductName);
  seen.otherFieldsZero = true;
  for (std::size_t i = 0x14; i < kRequestSize; ++i)
    if ((i < 0x28 || i >= 0x30) && bytes[i] != 0) seen.otherFieldsZero = false;
  HRESULT result;
  bool noObject;
  {
    std::lock_guard lock(state().mutex);
    try {
      state().requests.push_back(seen);
    } catch (...) {
      return E_FAIL;
    }
    result = seen.kind == kRegistrationKind ? state().registrationResult : state().getConfigurationResult;
    noObject = state().noObject;
  }
  if (FAILED(result) || noObject) return result;
  auto* object = new (std::nothrow) tServices();
  if (object == nullptr) return E_FAIL;
  object->AddRef();
  *services = object;
  return result;
}

}  // namespace

TESSA_EXPORT HRESULT tessaInitialize(std::uint32_t flags) {
  std::lock_guard lock(state().mutex);
  ++state().initializeCalls;
  state().lastInitializeFlags = flags;
  return state().initializeResult;
}

TESSA_EXPORT HRESULT tessaFinalize() { return S_OK; }

TESSA_EXPORT HRESULT tessaGetConfiguration(const void* request, IUnknown** services) {
  return getConfiguration(request, services);
}

TESSA_EXPORT HRESULT tessaGetConfigurationEx(const void* request, IUnknown** services) {
  return getConfiguration(request, services);
}

namespace tessaControl {
void reset() {
  std::lock_guard lock(state().mutex);
  state().initializeResult = S_OK;
  state().initializeCalls = 0;
  state().lastInitializeFlags = 0;
  state().getConfigurationResult = S_OK;
  state().registrationResult = S_OK;
  state().noObject = false;
  state().queryResult = S_OK;
  state().requests.clear();
}
void setInitializeResult(HRESULT result) {
  std::lock_guard lock(state().mutex);
  state().initializeResult = result;
}
std::uint32_t initializeCalls() {
  std::lock_guard lock(state().mutex);
  return state().initializeCalls;
}
std::uint32_t lastInitializeFlags() {
  std::lock_guard lock(state().mutex);
  return state().lastInitializeFlags;
}
void setGetConfigurationResult(HRESULT result) {
  std::lock_guard lock(state().mutex);
  state().getConfigurationResult = result;
}
void setRegistrationResult(HRESULT result) {
  std::lock_guard lock(state().mutex);
  state().registrationResult = result;
}
void setHandOutNoObject(bool none) {
  std::lock_guard lock(state().mutex);
  state().noObject = none;
}
void setQueryInterfaceResult(HRESULT result) {
  std::lock_guard lock(state().mutex);
  state().queryResult = result;
}
std::vector<tRequest> requests() {
  std::lock_guard lock(state().mutex);
  return state().requests;
}
std::int64_t liveServicesObjects() { return gLiveObjects.load(); }
std::int32_t servicesReferences() { return gReferences.load(); }
}  // namespace tessaControl
