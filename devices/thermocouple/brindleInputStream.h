#pragma once
// tBrindleInputStream, the thermocouple device's runtime stream (one HID
// command per sample), and tBrindleStreamWithProperties, its description.
#include <cstdint>

#include "devices/thermocouple/plexBrindleDevice.h"
#include "nArbo200/iTaskFacade.h"
#include "nCaddo200/stream.h"
#include "nFluv100/inputStream.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

inline constexpr std::int32_t kReadTimedOut = -200474;
inline constexpr std::int32_t kStreamOperationNotAvailable = -200455;

class tBrindleInputStream : public nFluv100::iInputStream, public virtual nTrell100::tObject {
 public:
  static constexpr std::uint32_t kThermocouple = 0;
  static constexpr std::uint32_t kColdJunction = 1;
  static constexpr std::uint32_t kNoKind = 0xFFFFFFFFu;

  HOLVARU_BROKER_CLASS(tBrindleInputStream, nFluv100::iInputStream);
  tBrindleInputStream() noexcept = default;
  ~tBrindleInputStream() override;

  // Thermocouple codes are bits 4 to 23 of the reading; cold-junction codes
  // the signed reading shifted right by 4.
  std::uint32_t read(std::uint32_t count, std::uint32_t timeout, std::uint32_t* samples, void* reserved,
                     nFluv100::iReadTimeSink* timeSink, nWenda100::tStatus2& status) override;
  void slot1(nWenda100::tStatus2& status) override;

  void setKind(std::uint32_t kind) noexcept { _kind = kind; }
  std::uint32_t kind() const noexcept { return _kind; }
  void setDevice(nHolvar100::tPlexBrindleDevice* device) noexcept { _device = device; }
  nHolvar100::tPlexBrindleDevice* device() const noexcept { return _device; }

 private:
  nHolvar100::tPlexBrindleDevice* _device = nullptr;
  std::uint32_t _kind = kNoKind;
};

class tBrindleStreamWithProperties : public nCaddo200::iStreamWithProperties, public virtual nTrell100::tObject {
 public:
  static constexpr std::uint32_t kNoIdentifier = 0xFFFFFFFFu;

  HOLVARU_BROKER_CLASS(tBrindleStreamWithProperties, nCaddo200::iStreamWithProperties);
  // The broker's default construction; construction() tells whether the
  // input stream could be made.
  tBrindleStreamWithProperties() noexcept;
  ~tBrindleStreamWithProperties() override;
  tBrindleStreamWithProperties(const tBrindleStreamWithProperties&) = delete;
  tBrindleStreamWithProperties& operator=(const tBrindleStreamWithProperties&) = delete;

  nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) override;
  std::uint32_t slot1() const noexcept override { return 35996; }
  nTrell100::tObject* getStream() const noexcept override;
  std::uint32_t getStreamIdentifier() const noexcept override { return _streamIdentifier; }
  std::uint32_t getBytesPerSample() const noexcept override { return 4; }
  std::uint32_t slot5() const noexcept override { return 0; }
  double slot6() const noexcept override { return 0.0; }

  const nWenda100::tStatus2& construction() const noexcept { return _construction; }
  // The facade gets the identifier back at destruction.
  void setTaskFacade(nArbo200::iTaskFacade* facade, std::uint32_t streamIdentifier) noexcept;
  tBrindleInputStream* inputStream() const noexcept { return _inputStream; }
  // The device for this stream and its input stream (null takes it back).
  void setDevice(nHolvar100::tPlexBrindleDevice* device) noexcept;
  nHolvar100::tPlexBrindleDevice* device() const noexcept { return _device; }

 private:
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  tBrindleInputStream* _inputStream = nullptr;
  nHolvar100::tPlexBrindleDevice* _device = nullptr;
  std::uint32_t _streamIdentifier = kNoIdentifier;
  nWenda100::tStatus2 _construction;
};

}  // namespace nHoldex100
