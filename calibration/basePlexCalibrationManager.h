#pragma once
// tBasePlexCalibrationManager, what the module's calibration managers share: attaching to a device's
// driver, the data collector's refusals and calibration by context, and the record's calibration fields.

#include <cstdint>

#include "nPavo100/driver.h"
#include "nTosk100/calibration.h"
#include "nTosk110/calibrationManager.h"
#include "nTrell100/guid.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHolvar100 {

// Calibration areas and items that the managers read.
inline constexpr std::uint32_t kCalibrationItemDate = 14687;
inline constexpr std::uint32_t kCalibrationItemTemperature = 14688;
inline constexpr std::uint32_t kCalibrationItemInfoText = 14690;
inline constexpr std::uint32_t kCalibrationInfoMaxUnits = 4;
// EEPROM layout kinds of the device records.
inline constexpr std::uint32_t kLayoutModuleImage = 3;
inline constexpr std::uint32_t kLayoutLxxxDevice = 4;
// Calibration-context attributes the managers compare, and the value that
// asks for an adjustment at a reference.
inline constexpr std::uint32_t kContextReferenceValue = 8960;
inline constexpr std::uint32_t kContextCode = 8962;
inline constexpr std::uint32_t kContextOperation = 10757;
inline constexpr std::uint32_t kContextAdjustAtReference = 14830;

inline constexpr std::int32_t kCalibrationDataInvalid = -200437;
inline constexpr std::int32_t kCalibrationTemperatureNotSupported = -200338;
inline constexpr std::int32_t kCalibrationPasswordNotSupported = -201006;
inline constexpr std::int32_t kCalibrationSessionAlreadyOpen = -224628;
inline constexpr std::int32_t kCalibrationSessionHandleInvalid = -200112;
inline constexpr std::int32_t kCalibrationPasswordTooLong = -200109;

class tBasePlexCalibrationManager : public virtual nTosk110::iCalibrationManager,
                                    public virtual nTosk110::iCalibrationDataCollector {
 public:
  HOLVARU_BROKER_CLASS(tBasePlexCalibrationManager, nTosk110::iCalibrationManager, nTosk100::iCalibrationManager,
                       nTosk110::iCalibrationDataCollector);

  // The manager's own operations.
  virtual void initialize(const nTrell100::tGUID& device, const tDeviceDescription& record, nPavo100::iDriver* driver,
                          nWenda100::tStatus2& status) = 0;
  virtual void calibrateAtReference(double reference, nWenda100::tStatus2& status) = 0;

  // nTosk110::iCalibrationManager
  void attach(nPavo100::iDriver* driver, nWenda100::tStatus2& status) override;
  nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) override;

  // nTosk100::iCalibrationManager, what the base answers.
  std::uint32_t isSelfCalibrationSupported(nWenda100::tStatus2& status) override;
  void selfCalibrate(nWenda100::tStatus2& status) override;

  // nTosk110::iCalibrationDataCollector
  void collectorOperation0(nWenda100::tStatus2& status) override;
  std::uint32_t validateContext(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status) override;
  void collectorOperation3(nWenda100::tStatus2& status) override;
  void calibrateFromContext(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status) override;
  void collectorOperation5(nWenda100::tStatus2& status) override;
  void collectorOperation6(nWenda100::tStatus2& status) override;
  void collectorOperation7(nWenda100::tStatus2& status) override;

  const tDeviceDescription* getDeviceRecord() const noexcept { return _record; }

 protected:
  tBasePlexCalibrationManager() noexcept = default;

  // The record's fields; 0 without a record or description.
  std::uint32_t layoutKind() const noexcept;
  const tCalibrationDescription* calibration() const noexcept;
  // Both context codes read; true when they ask for an adjustment with this
  // description's adjustment code. -200445 otherwise.
  bool asksForAdjustment(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status) const;

  const tDeviceDescription* _record = nullptr;
};

}  // namespace nHolvar100
