#include "runtime/client/networkVersion.h"

#include "runtime/core/status.h"
#include "runtime/core/version.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tNetworkVersion, "nHolvar100::tNetworkVersion");

namespace {
tNetworkVersion gNetworkVersion;
}

tNetworkVersion& tNetworkVersion::instance() noexcept { return gNetworkVersion; }

void tNetworkVersion::getVersion(std::uint32_t& out, std::int32_t& status) {
  if (status < 0) return;
  out = kCurrentVersion;
}

void tNetworkVersion::getVersionWord(std::uint32_t& out, std::int32_t& status) { getVersion(out, status); }

void tNetworkVersion::getProductName(std::string& out, std::int32_t& status) {
  if (status < 0) return;
  try {
    out = "QV-DAQ";
  } catch (...) {
    storeStatus(status, kOutOfMemory);
  }
}

}  // namespace nHolvar100
