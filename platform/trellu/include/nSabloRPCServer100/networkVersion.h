#pragma once
// iNetworkVersion, the network device server's version queries, which the module's tNetworkVersion
// answers; registered as an interface in trellu.

#include <cstdint>
#include <string>

#include "nTrell100/object.h"

namespace nSabloRPCServer100 {

// Version queries of the network device server.
class iNetworkVersion : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iNetworkVersion, nTrell100::tObject);
  virtual void getVersion(std::uint32_t& out, std::int32_t& status) = 0;
  virtual void getVersionWord(std::uint32_t& out, std::int32_t& status) = 0;
  virtual void getProductName(std::string& out, std::int32_t& status) = 0;
};

}  // namespace nSabloRPCServer100
