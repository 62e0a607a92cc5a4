#pragma once
// tNetworkVersion, the network device server's version queries answered with the module's version and
// product name; one instance built at load (instance()) that every driver client hands out.

#include <cstdint>
#include <string>

#include "nSabloRPCServer100/networkVersion.h"
#include "runtime/core/broker.h"

namespace nHolvar100 {

// Answers the network device server's version queries with the module's
// version word and product name.
class tNetworkVersion final : public virtual nSabloRPCServer100::iNetworkVersion {
 public:
  HOLVARU_BROKER_CLASS(tNetworkVersion, nSabloRPCServer100::iNetworkVersion);

  void getVersion(std::uint32_t& out, std::int32_t& status) override;
  void getVersionWord(std::uint32_t& out, std::int32_t& status) override;
  void getProductName(std::string& out, std::int32_t& status) override;

  // The one instance built at load, which every driver client hands out.
  static tNetworkVersion& instance() noexcept;
};

}  // namespace nHolvar100
