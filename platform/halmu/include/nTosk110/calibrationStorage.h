/*
 * Abstract contract through which calibration values are written and read back, each one named by
 * a tCalibrationContext rather than by an address. The caller picks an area by number, brackets
 * its work with the session calls, and moves values as nDova100::tValue. Nothing is implemented or
 * stored here, and failures travel through the status argument.
 */
#pragma once
// iCalibrationStorage, where a device keeps its calibration data (sessions, calibration areas, values by
// context), which the EEPROM runtime manager implements.

#include <cstdint>

#include "nDova100/value.h"
#include "nTosk110/calibrationContext.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nTosk110 {

// Where a device keeps its calibration data: sessions, calibration areas and
// calibration values by context.
class iCalibrationStorage : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationStorage, nTrell100::tObject);
  // The trailing numbers are positions in declaration order, counted from 0. Virtual calls
  // dispatch by position, so inserting or reordering a method means rebuilding callers and
  // implementers together.
  virtual void open(nWenda100::tStatus2& status) = 0;                                       // 0
  virtual void close(nWenda100::tStatus2& status) = 0;                                      // 1
  virtual void selectArea(std::uint32_t contentSelector, nWenda100::tStatus2& status) = 0;  // 2
  virtual std::uint32_t getSelectedArea(nWenda100::tStatus2& status) = 0;                   // 3
  virtual std::uint32_t verifyImage(nWenda100::tStatus2& status) = 0;                       // 4
  virtual void beginRead(nWenda100::tStatus2& status) = 0;                                  // 5
  virtual void beginWrite(nWenda100::tStatus2& status) = 0;                                 // 6
  virtual void endSession(nWenda100::tStatus2& status) = 0;                                 // 7
  virtual void commit(nWenda100::tStatus2& status) = 0;                                     // 8
  virtual void storageOperation9(nWenda100::tStatus2& status) = 0;                          // 9
  virtual void copyExternalToSelfArea(nWenda100::tStatus2& status) = 0;                     // 10
  // The context is const, so an implementer can only look items up in it: an ID it lacks gives
  // -50150, one held as another kind -89000.
  virtual void writeValueNow(const tCalibrationContext& context, const nDova100::tValue& value,
                             nWenda100::tStatus2& status) = 0;  // 11
  virtual void writeValueBuffered(const tCalibrationContext& context, const nDova100::tValue& value,
                                  nWenda100::tStatus2& status) = 0;  // 12
  // With no return value, status is what tells the caller whether the read succeeded.
  virtual void readValueFromDevice(const tCalibrationContext& context, nDova100::tValue& value,
                                   nWenda100::tStatus2& status) = 0;  // 13
  virtual void readValueFromCache(const tCalibrationContext& context, nDova100::tValue& value,
                                  nWenda100::tStatus2& status) = 0;  // 14
};

}  // namespace nTosk110
