#include "nPavo100/delegatingControlParameterBlock.h"

#include "nPavo100/status.h"

namespace nPavo100 {

void tDelegatingControlParameterBlock::advance(std::size_t width, const std::int32_t& status) noexcept {
  if (status >= 0) _position += width;
}

void tDelegatingControlParameterBlock::writeU8(std::uint8_t value, std::int32_t& status) noexcept {
  if (status < 0) return;
  if (_block == nullptr) {
    mergeStatus(status, kInvalidArgument);
    return;
  }
  _block->writeU8(_position, value, status);
  advance(1, status);
}

void tDelegatingControlParameterBlock::writeU32(std::uint32_t value, std::int32_t& status) noexcept {
  if (status < 0) return;
  if (_block == nullptr) {
    mergeStatus(status, kInvalidArgument);
    return;
  }
  _block->writeU32(_position, value, status);
  advance(4, status);
}

void tDelegatingControlParameterBlock::writeF64(double value, std::int32_t& status) noexcept {
  if (status < 0) return;
  if (_block == nullptr) {
    mergeStatus(status, kInvalidArgument);
    return;
  }
  _block->writeF64(_position, value, status);
  advance(8, status);
}

std::uint8_t tDelegatingControlParameterBlock::readU8(std::int32_t& status) noexcept {
  if (status < 0) return 0;
  const std::uint8_t value = _readOnly->readU8(_position, status);
  advance(1, status);
  return value;
}

std::uint32_t tDelegatingControlParameterBlock::readU32(std::int32_t& status) noexcept {
  if (status < 0) return 0;
  const std::uint32_t value = _readOnly->readU32(_position, status);
  advance(4, status);
  return value;
}

double tDelegatingControlParameterBlock::readF64(std::int32_t& status) noexcept {
  if (status < 0) return 0.0;
  const double value = _readOnly->readF64(_position, status);
  advance(8, status);
  return value;
}

}  // namespace nPavo100
