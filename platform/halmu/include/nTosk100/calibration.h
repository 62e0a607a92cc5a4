#pragma once
// The host's calibration interfaces: board temperature, a device's calibration manager (twelve operations
// in slot order) and the broker that hands one out and takes it back.

#include <cstdint>
#include <string>

#include "bosku/time.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nTosk100 {

// Board temperature for calibration.
class iCalibrationTemperature : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationTemperature, nTrell100::tObject);
  virtual double getTemperature(nWenda100::tStatus2& status) = 0;
};

// The host's view of a device's calibration manager. A kind is 0 for the
// self-calibration, 1 for the external calibration. Every operation does
// nothing while the status is an error.
class iCalibrationManager : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationManager, nTrell100::tObject);
  virtual void openSession(std::uint64_t reserved, std::uint32_t& handle, nWenda100::tStatus2& status) = 0;   // 0
  virtual void closeSession(std::uint64_t reserved, std::uint32_t& handle, nWenda100::tStatus2& status) = 0;  // 1
  virtual tSSTimeAbsolute getCalibrationDate(std::uint32_t kind, nWenda100::tStatus2& status) = 0;            // 2
  virtual double getCalibrationTemperature(std::uint32_t kind, nWenda100::tStatus2& status) = 0;              // 3
  virtual void changePassword(const std::u16string& current, const std::u16string& next,
                              nWenda100::tStatus2& status) = 0;                                  // 4
  virtual std::u16string getCalibrationInfo(nWenda100::tStatus2& status) = 0;                    // 5
  virtual void setCalibrationInfo(const std::u16string& text, nWenda100::tStatus2& status) = 0;  // 6
  virtual std::uint32_t getCalibrationInfoMaxLength(nWenda100::tStatus2& status) = 0;            // 7
  virtual std::uint32_t isSelfCalibrationSupported(nWenda100::tStatus2& status) = 0;             // 8
  virtual void selfCalibrate(nWenda100::tStatus2& status) = 0;                                   // 9
  virtual std::uint32_t getCalibrationInterval(nWenda100::tStatus2& status) = 0;                 // 10
  virtual void restoreExternalCalibration(nWenda100::tStatus2& status) = 0;                      // 11
};

// Hands out a device's calibration manager; the host returns it when done.
class iCalibrationManagerBroker : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationManagerBroker, nTrell100::tObject);
  virtual iCalibrationManager* getCalibrationManager(nWenda100::tStatus2& status) = 0;
  virtual void releaseCalibrationManager(nWenda100::tStatus2& status) = 0;
};

}  // namespace nTosk100
