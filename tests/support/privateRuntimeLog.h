#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// What the call log (gantuControl/callLog.h) holds while a runtime manager
// brings its private runtime up and takes it down, so the EEPROM, TEDS and
// driver-client tests spell the order once.
namespace holvaruTest {

// One primitive of the runtime: its ID, supervisor class and record class,
// added under the environment {2, 0, environmentHost}.
struct tLoggedPrimitive {
  std::uint32_t id;
  std::string supervisorClass;
  std::string recordClass;
};

inline void append(std::vector<std::string>& log, std::initializer_list<std::string> entries) {
  log.insert(log.end(), entries);
}

// Runtime and change list created, the primitives added, the list applied
// and the primitives brought up (reserve, commit).
inline std::vector<std::string> runtimeBroughtUp(const std::string& host, const std::string& environmentHost,
                                                 const std::vector<tLoggedPrimitive>& primitives) {
  std::vector<std::string> log{"runtime.create " + host, "changeList.create"};
  for (const auto& p : primitives) {
    append(log, {"runtime.newPrimitiveID " + std::to_string(p.id), "changeList.add " + std::to_string(p.id) + " " +
                                                                       p.supervisorClass + " " + p.recordClass +
                                                                       " env 2,0," + environmentHost});
  }
  append(log, {"runtime.apply", "changeList.finish", "runtime.reserve", "runtime.commit"});
  return log;
}

// A started primitive stopped, then the committed runtime taken down the way
// the EEPROM runtime manager does it.
inline std::vector<std::string> eepromRuntimeTakenDown(std::uint32_t primitive, std::vector<std::uint32_t> removed) {
  std::vector<std::string> log{"runtime.control " + std::to_string(primitive) + " 4", "runtime.state 4",
                               "runtime.uncommit", "runtime.unreserve"};
  for (std::uint32_t id : removed) log.push_back("runtime.remove " + std::to_string(id));
  append(log, {"runtime.destroy", "changeList.destroy"});
  return log;
}

// The same the way the TEDS runtime manager does it on a running runtime,
// the driver told in between.
inline std::vector<std::string> tedsRuntimeTakenDown(std::uint32_t primitive, std::vector<std::uint32_t> removed) {
  std::vector<std::string> log{"runtime.control " + std::to_string(primitive) + " 4",
                               "runtime.state 3",
                               "runtime.uncommit",
                               "driver.control 6",
                               "runtime.state 2",
                               "runtime.unreserve"};
  for (std::uint32_t id : removed) log.push_back("runtime.remove " + std::to_string(id));
  append(log, {"changeList.destroy", "runtime.destroy"});
  return log;
}

inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> log;
  for (const auto& part : parts) log.insert(log.end(), part.begin(), part.end());
  return log;
}

inline const tLoggedPrimitive kEEPROMPrimitive{1, "nHolvar100::tEmbeddedEEPROMSupervisor",
                                               "nHolvar100::tEEPROMSettings"};

}  // namespace holvaruTest
