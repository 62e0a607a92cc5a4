#pragma once
// The driver client and initializer of products that are recognised but no longer supported: verify and
// start fail with one clear error that carries the documentation key.

#include "nPavo100/driverClientInterfaces.h"
#include "nPavo120/driverClient.h"
#include "runtime/core/broker.h"

namespace nHolvar100 {

// Driver client of products that are recognised but no longer supported:
// verify and start fail with -209852 and the documentation key, so the user
// gets one clear error.
class tEOLDriverClient : public virtual nPavo120::iDriverClient {
 public:
  HOLVARU_BROKER_CLASS(tEOLDriverClient, nPavo120::iDriverClient);

  void attach(nPavo100::iDriver* driver, nWenda100::tStatus2& status) override;
  void verify(nWenda100::tStatus2& status) override;
  void start(nWenda100::tStatus2& status) override;
  nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) override;
};

class tEOLDriverInitializer : public virtual nPavo100::iDriverInitializer {
 public:
  HOLVARU_BROKER_CLASS(tEOLDriverInitializer, nPavo100::iDriverInitializer);

  void initialize(nWenda100::tStatus2& status) override;
};

}  // namespace nHolvar100
