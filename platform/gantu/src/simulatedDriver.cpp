#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "bosku/allocator.h"
#include "callLogWriter.h"
#include "gantuControl/cSeeding.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"
#include "nPavo120/driverProxy.h"
#include "simStatus.h"

namespace gantuControl {

namespace {

constexpr char kFile[] = "tSimulatedDriver";

struct tRegistry {
  std::mutex mutex;
  std::vector<std::weak_ptr<tDriverSimulation>> simulations;
  std::vector<std::shared_ptr<tDriverSimulation>> seeded;  // kept for C programs
};
tRegistry& registry() {
  static auto* r = new tRegistry();
  return *r;
}

class tSimulatedDriver final : public nPavo100::iDriver {
 public:
  explicit tSimulatedDriver(std::shared_ptr<tDriverSimulation> simulation) : _simulation(std::move(simulation)) {
    if (_simulation != nullptr) _simulation->driverMade();
  }
  ~tSimulatedDriver() override { _simulation->driverGone(); }
  tSimulatedDriver(const tSimulatedDriver&) = delete;
  tSimulatedDriver& operator=(const tSimulatedDriver&) = delete;

  nPavo100::iDriver* clone(nWenda100::tStatus2& status) const override {
    if (status.isFatal()) return nullptr;
    if (_simulation->script.failClone != 0) {
      simRaise(status, _simulation->script.failClone, kFile);
      return nullptr;
    }
    return new (std::nothrow) tSimulatedDriver(_simulation);
  }

  void control(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock* in,
               nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    tDriverControl seen;
    seen.code = code;
    seen.hadIn = in != nullptr;
    if (in != nullptr && in->getSize() > 0) seen.in.assign(in->getBytes(), in->getBytes() + in->getSize());
    seen.hadOut = out != nullptr;
    seen.outSize = out != nullptr ? out->getSize() : 0;
    _simulation->record(std::move(seen));
    logCall("driver.control " + std::to_string(code));

    const tDriverScript& script = _simulation->script;
    if (auto failing = script.failingControls.find(code); failing != script.failingControls.end()) {
      simRaise(status, failing->second, kFile);
      return;
    }
    std::vector<std::uint8_t> reply;
    if (code == kDriverControlGetProductNumber) {
      reply.resize(4);
      std::memcpy(reply.data(), &script.productNumber, 4);
    } else if (code == kDriverControlGetSimulated) {
      reply.resize(4);
      std::memcpy(reply.data(), &script.simulated, 4);
    } else if (auto scripted = script.replies.find(code); scripted != script.replies.end()) {
      reply = scripted->second;
    }
    if (reply.empty()) return;
    if (out == nullptr || out->getSize() < reply.size() || out->getBytes() == nullptr) {
      simRaise(status, kDriverReplyTooLarge, kFile);
      return;
    }
    std::memcpy(out->getBytes(), reply.data(), reply.size());
  }

  const nTrell100::tGUID& getDeviceGUID(nWenda100::tStatus2&) const override { return _simulation->script.deviceGUID; }
  const char* getHostName(nWenda100::tStatus2&) const override { return _simulation->script.hostName.c_str(); }

 private:
  std::shared_ptr<tDriverSimulation> _simulation;
};

}  // namespace

nPavo100::iDriver* tDriverSimulation::createDriver() {
  // The simulation owns itself through the drivers' shared pointers.
  auto self = _self.lock();
  if (self == nullptr) return nullptr;
  return new tSimulatedDriver(std::move(self));
}

std::vector<std::uint32_t> tDriverSimulation::controlCodes() const {
  std::vector<std::uint32_t> codes;
  for (const auto& c : _controls) codes.push_back(c.code);
  return codes;
}

std::shared_ptr<tDriverSimulation> makeDriverSimulation(tDriverScript script) {
  auto simulation = std::make_shared<tDriverSimulation>();
  simulation->script = std::move(script);
  simulation->_self = simulation;
  std::lock_guard lock(registry().mutex);
  auto& all = registry().simulations;
  std::erase_if(all, [](const auto& entry) { return entry.expired(); });
  all.push_back(simulation);
  return simulation;
}

std::shared_ptr<tDriverSimulation> findDriverSimulation(const nTrell100::tGUID& device) {
  std::lock_guard lock(registry().mutex);
  auto& all = registry().simulations;
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (auto simulation = it->lock(); simulation != nullptr && simulation->script.deviceGUID == device)
      return simulation;
  return nullptr;
}

}  // namespace gantuControl

namespace nPavo120 {

namespace {

std::shared_ptr<gantuControl::tDriverSimulation> simulationFor(const nTrell100::tGUID& device,
                                                               nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto simulation = gantuControl::findDriverSimulation(device);
  if (simulation == nullptr) gantuControl::simRaise(status, gantuControl::kUnknownDevice, "tDriverProxy");
  return simulation;
}

}  // namespace

void* tDriverProxy::operator new(std::size_t size, const std::nothrow_t&) noexcept { return bskAllocate(size); }
void tDriverProxy::operator delete(void* block) noexcept { bskFree(block); }

nPavo100::iDriver* tDriverProxy::clone(nWenda100::tStatus2& status) const {
  auto simulation = simulationFor(_device, status);
  return simulation != nullptr ? simulation->createDriver() : nullptr;
}

void tDriverProxy::control(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock* in,
                           nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) {
  auto simulation = simulationFor(_device, status);
  if (simulation == nullptr) return;
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());
  if (driver != nullptr) driver->control(code, in, out, status);
}

const nTrell100::tGUID& tDriverProxy::getDeviceGUID(nWenda100::tStatus2&) const { return _device; }

const char* tDriverProxy::getHostName(nWenda100::tStatus2& status) const {
  auto simulation = simulationFor(_device, status);
  return simulation != nullptr ? simulation->script.hostName.c_str() : "";
}

void tDriverBroker::controlDriver(const nTrell100::tGUID&, std::uint32_t code, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  gantuControl::logCall("driverBroker.control " + std::to_string(code));
}

}  // namespace nPavo120

namespace {

nTrell100::tGUID toGUID(const std::uint8_t* bytes) {
  nTrell100::tGUID guid;
  std::memcpy(&guid, bytes, sizeof guid);
  return guid;
}

}  // namespace

extern "C" {

void gantuSeedDriver(const std::uint8_t guid[16], std::uint32_t productNumber, std::int32_t simulated) {
  gantuControl::tDriverScript script;
  script.deviceGUID = toGUID(guid);
  script.productNumber = productNumber;
  script.simulated = simulated;
  script.hostName = "";
  auto simulation = gantuControl::makeDriverSimulation(script);
  std::lock_guard lock(gantuControl::registry().mutex);
  gantuControl::registry().seeded.push_back(simulation);
}

void gantuSeedEEPROM(const std::uint8_t guid[16], const std::uint8_t* image, std::size_t size) {
  gantuControl::simulatedEEPROM(toGUID(guid)).image.assign(image, image + size);
}

std::size_t gantuReadEEPROM(const std::uint8_t guid[16], std::uint8_t* out, std::size_t capacity) {
  const auto& image = gantuControl::simulatedEEPROM(toGUID(guid)).image;
  std::memcpy(out, image.data(), capacity < image.size() ? capacity : image.size());
  return image.size();
}

std::size_t gantuRuntimeControlCodes(std::uint32_t* out, std::size_t capacity) {
  const auto controls = gantuControl::runtimeControls();
  for (std::size_t i = 0; i < controls.size() && i < capacity; ++i) out[i] = controls[i].code;
  return controls.size();
}

void gantuFailRuntimeControl(std::uint32_t code, std::int32_t status) {
  gantuControl::failRuntimeControl(code, status);
}

void gantuReset(void) {
  gantuControl::resetSimulatedRuntime();
  std::lock_guard lock(gantuControl::registry().mutex);
  gantuControl::registry().seeded.clear();
}
}
