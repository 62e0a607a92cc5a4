#pragma once
// tC8051TimebaseResolverSupervisor: at commit it ranks the timebase settings that would serve a counter or
// analog-input task, lets the firmware take one, programs what depends on it and answers the value queries.

#include <cstdint>

#include "nPavo100/primitiveSupervisor.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/counter/c8051TimebaseCandidates.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHolvar100 {

class tC8051TimebaseResolverSupervisor final : public nPavo100::iPrimitiveSupervisor {
 public:
  HOLVARU_BROKER_CLASS(tC8051TimebaseResolverSupervisor, nPavo100::iPrimitiveSupervisor);

  tC8051TimebaseResolverSupervisor() noexcept = default;

  void initialize(const nPavo100::iPrimitiveSettings* settings, void* runtimeContext,
                  nWenda100::tStatus2& status) override;
  void applySettings(const nPavo100::iPrimitiveSettings* settings, nWenda100::tStatus2& status) override;
  void attach(nPavo100::iPrimitiveRuntime* runtime, nWenda100::tStatus2& status) override;
  void reset() override { _resolved = 0; }
  void commit(nWenda100::tStatus2& status) override;
  void uncommit(nWenda100::tStatus2& status) override;
  void phase6(nWenda100::tStatus2&) override {}
  void detach() override { _target = nullptr; }
  void control(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock* in,
               nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) override;
  void phase9(nWenda100::tStatus2&) override {}
  void phase10(nWenda100::tStatus2&) override {}

 private:
  // The ranked list to the firmware and its choice back, accepted only when
  // it names a setting that was sent.
  void exchange(const tCandidateList& ranked, tTimebaseCandidate& reply, nWenda100::tStatus2& status);
  void derive(const tTimebaseCandidate& reply, tC8051DerivedValues& derived, nWenda100::tStatus2& status);
  void writePulseTicks(double rate, tC8051DerivedValues& derived, nWenda100::tStatus2& status);
  void writeIntervals(double rate, tC8051DerivedValues& derived, nWenda100::tStatus2& status);

  tC8051TimebaseResolverSettings _settings;
  nPavo100::iPrimitiveControlTarget* _target = nullptr;
  tTimebaseCandidate _reply{1, 0, 1, 0.0};
  std::uint32_t _resolved = 0;
  const tDeviceDescription* _device = nullptr;
  double _masterRate = 0.0;
  double _masterPeriod = 0.0;
  tC8051DerivedValues _derived;
};

}  // namespace nHolvar100
