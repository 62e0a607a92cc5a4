#pragma once
// Module EEPROM images: the byte source, the layout reader (header and calibration layouts, derived
// bases, header checksum) and both checksums.
#include <cstddef>
#include <cstdint>

#include "eeprom/qbayLayoutTables.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/safeVector.h"

namespace nHolsek100 {

// The two checksums of module EEPROM images. The CRC-16 feeds each byte
// followed by a zero byte, as the modules' writers do.
std::uint16_t crc16Step(std::uint16_t crc, std::uint8_t byte) noexcept;
std::uint16_t crc16(const std::uint8_t* bytes, std::size_t count, std::uint16_t crc = 0xFFFF) noexcept;
std::uint8_t crc8(const std::uint8_t* bytes, std::size_t count) noexcept;

// A source of image bytes.
class iQBay_EEPROMData {
 public:
  virtual ~iQBay_EEPROMData() = default;
  virtual void read(std::uint32_t address, std::uint32_t count, std::uint8_t* out, nWenda100::tStatus2& status) = 0;
};

// An image held in memory, copied at construction.
class tQBayVectorEEPROMData : public iQBay_EEPROMData {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  tQBayVectorEEPROMData(const std::uint8_t* image, std::size_t size, nWenda100::tStatus2& status);
  void read(std::uint32_t address, std::uint32_t count, std::uint8_t* out, nWenda100::tStatus2& status) override;
  std::size_t size() const noexcept { return _image.size(); }

 private:
  nHolvar100::tSafeVector<std::uint8_t> _image;
};

// Finds the layout tables of a module image, derives the positions of its
// areas and checks the header checksum. Every position is formed from known
// parts only and must stay below 0xFFFFFFFF.
class tQBay_EEPROMDataRetriever {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;

  tQBay_EEPROMDataRetriever(iQBay_EEPROMData* source, std::uint32_t simulated, const nTrell100::tGUID& deviceGUID,
                            nWenda100::tStatus2& status);

  void parseLayout(nWenda100::tStatus2& status);
  std::uint16_t getField(std::uint32_t id, nWenda100::tStatus2& status);
  void getRegion(std::uint32_t id, std::uint32_t& length, std::uint32_t& offset, nWenda100::tStatus2& status);
  std::uint16_t readU16(std::uint32_t offset, nWenda100::tStatus2& status);
  void accumulateCRC16(std::uint16_t& crc, std::uint32_t offset, std::uint32_t count, nWenda100::tStatus2& status);
  static std::uint16_t readBigEndianU16(const std::uint8_t* bytes, std::uint32_t length, nWenda100::tStatus2& status);

  // base + the parts; any unknown part, or a sum that reaches 0xFFFFFFFF, fails.
  std::uint32_t location(std::uint32_t base, std::uint32_t part, nWenda100::tStatus2& status);
  std::uint32_t location(std::uint32_t base, std::uint32_t part1, std::uint32_t part2, nWenda100::tStatus2& status);
  // A calibration layout word, or kUnknown without a calibration layout.
  std::uint32_t calibrationWord(std::uint32_t word) const noexcept;
  // Clears the status and raises the reader's one failure, naming the device.
  void fail(nWenda100::tStatus2& status) const;

  const tQBayHeaderLayout* headerLayout() const noexcept { return _headerLayout; }
  const tQBayCalibrationLayout* calibrationLayout() const noexcept { return _calibrationLayout; }
  // The derived bases: calibration area C, coefficient count N, external
  // area E, self area S, third area H, information area I, trailer T.
  std::uint32_t calibrationBase() const noexcept { return _c; }
  std::uint32_t coefficientCount() const noexcept { return _n; }
  std::uint32_t externalBase() const noexcept { return _e; }
  std::uint32_t selfBase() const noexcept { return _s; }
  std::uint32_t thirdBase() const noexcept { return _h; }
  std::uint32_t informationBase() const noexcept { return _i; }
  std::uint32_t trailerBase() const noexcept { return _t; }
  std::uint32_t productNumber() const noexcept { return _productNumber; }

 private:
  void validate(nWenda100::tStatus2& status);
  bool oneByteBlockLength(nWenda100::tStatus2& status);
  std::uint32_t headerWord(std::uint32_t word) const noexcept;
  // Where field id (other than 10 and 12) lies; known false for an id without one.
  std::uint32_t fieldLocation(std::uint32_t id, bool& known, nWenda100::tStatus2& status);

  iQBay_EEPROMData* _source;
  std::uint32_t _simulated;
  const tQBayHeaderLayout* _headerLayout = nullptr;
  const tQBayCalibrationLayout* _calibrationLayout = nullptr;
  std::uint32_t _c = kUnknown;
  std::uint32_t _n = 0;
  std::uint32_t _e = kUnknown;
  std::uint32_t _s = kUnknown;
  std::uint32_t _h = kUnknown;
  std::uint32_t _i = kUnknown;
  std::uint32_t _t = kUnknown;
  std::uint32_t _productNumber = 0;
  const nTrell100::tGUID& _deviceGUID;
};

}  // namespace nHolsek100
