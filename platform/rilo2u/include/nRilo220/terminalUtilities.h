#pragma once
// Terminal utilities of one host's devices: compose, qualify, parse and
// compare terminal names, made and freed by their factory.
#include <cstdint>
#include <string>

#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"

namespace nRilo220 {

using tString = nZundes100::tCaseInsensitiveBasicString;

// Terminal names of one host's devices. A full name is "/<device>/<local>";
// any other name is a local name on the default device. Every operation does
// nothing while the status is negative.
class iTerminalUtilities {
 public:
  virtual ~iTerminalUtilities() = default;
  // "/<device's name>/<local>".
  virtual void composeTerminalName(const nTrell100::tGUID& device, const std::string& localName, tString& fullName,
                                   nWenda100::tStatus2& status) = 0;
  // The full name of a terminal, local names taken on the default device.
  virtual void getFullyQualifiedName(const tString& terminal, const nTrell100::tGUID& defaultDevice, tString& fullName,
                                     nWenda100::tStatus2& status) = 0;
  // Splits a name into its device and local part, local names on the given device.
  virtual void parseTerminalNameOnDevice(const tString& name, const nTrell100::tGUID& defaultDevice,
                                         nTrell100::tGUID& device, std::string& localName,
                                         nWenda100::tStatus2& status) = 0;
  // Splits a full name; anything else fails.
  virtual void parseTerminalName(const tString& fullName, nTrell100::tGUID& device, std::string& localName,
                                 nWenda100::tStatus2& status) = 0;
  // Non-zero when both name the same terminal; an empty name matches nothing.
  virtual std::uint32_t isSameTerminal(const tString& a, const tString& b, const nTrell100::tGUID& defaultDevice,
                                       nWenda100::tStatus2& status) = 0;

  // The returning form of getFullyQualifiedName.
  tString getFullTerminalName(const nTrell100::tGUID& device, const tString& terminal, nWenda100::tStatus2& status) {
    tString fullName;
    getFullyQualifiedName(terminal, device, fullName, status);
    return fullName;
  }
};

// Makes and frees the terminal utilities of a task on a host.
class tTerminalUtilitiesFactory {
 public:
  static iTerminalUtilities* create(std::uint32_t taskNumber, const tString& hostName, nWenda100::tStatus2& status);
  static void destroy(iTerminalUtilities* utilities) noexcept;
};

}  // namespace nRilo220
