#include <cstring>
#include <new>
#include <string>

#include "callLogWriter.h"
#include "gantuControl/simulatedDriver.h"
#include "simStatus.h"

namespace gantuControl {

namespace {

constexpr char kFile[] = "tSimulatedDriver";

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
  return simulation;
}

}  // namespace gantuControl
