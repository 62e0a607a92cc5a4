/*
 * Holds the field operations of the writer and reader that are not inline, and the local status
 * that wraps a record's calls. Compound values are broken into primitive ones, so a failure
 * partway makes the remaining calls do nothing.
 */
#include "runtime/settings/settingsFrame.h"

namespace nHolvar100 {

void tFieldWriter::physicalValue(const tPhysicalValue& v) {
  i32(v.mantissa);
  i16(v.exponent);
  i16(v.unit);
}

void tFieldWriter::physicalInterval(const tPhysicalInterval& v) {
  physicalValue(v.low);
  physicalValue(v.high);
}

void tFieldWriter::time(const tSSTimeAbsolute& v) {
  // Converted to unsigned to split the bits: -1 second gives two words of 0xFFFFFFFF, and half a
  // second gives fraction words 0x80000000 and 0.
  const auto integer = static_cast<std::uint64_t>(v.seconds);
  u32(static_cast<std::uint32_t>(integer >> 32));
  u32(static_cast<std::uint32_t>(integer));
  u32(static_cast<std::uint32_t>(v.fraction >> 32));
  u32(static_cast<std::uint32_t>(v.fraction));
}

void tFieldWriter::allocationCheck(bool failed) {
  if (ok() && failed) storeStatus(_status, kOutOfMemory);
}

void tFieldReader::string(tSafeString& v) {
  if (!ok()) return;
  const std::string text = _reader.readString(_status);
  if (ok() && !v.assign(text.data(), text.size())) storeStatus(_status, kOutOfMemory);
}

void tFieldReader::physicalValue(tPhysicalValue& v) {
  i32(v.mantissa);
  i16(v.exponent);
  i16(v.unit);
}

void tFieldReader::physicalInterval(tPhysicalInterval& v) {
  physicalValue(v.low);
  physicalValue(v.high);
}

void tFieldReader::time(tSSTimeAbsolute& v) {
  std::uint32_t words[4] = {};
  for (std::uint32_t& word : words) u32(word);
  // Assigned only after all four words arrived, so a failed read never leaves a mixed time.
  if (!ok()) return;
  v.seconds = static_cast<std::int64_t>(std::uint64_t{words[0]} << 32 | words[1]);
  v.fraction = std::uint64_t{words[2]} << 32 | words[3];
}

void tFieldReader::allocationCheck(bool failed) {
  if (ok() && failed) storeStatus(_status, kOutOfMemory);
}

tLocalStatus::tLocalStatus(std::int32_t& caller, const char* file, std::uint32_t line) noexcept : _caller(caller) {
  if (caller > 0) raiseStatus(_local, caller, file, line);
}

// The caller's status is updated only here, so it must not be consulted before the scope ends.
tLocalStatus::~tLocalStatus() { storeStatus(_caller, _local.getCode()); }

}  // namespace nHolvar100
