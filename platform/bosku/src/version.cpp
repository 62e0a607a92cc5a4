/*
 * Unpacks the version word by shifts and masks and prints it, cut to fit the buffer when that is
 * too small.
 */
#include <cstdio>

#include "bosku/version.h"

char* tSSVersion::toString(char* buffer, std::size_t size) const noexcept {
  if (buffer == nullptr || size == 0) return buffer;
  static constexpr char kPhase[] = {'d', 'a', 'b', 'f'};
  const unsigned major = (_packed >> 24) & 0xFFu;
  const unsigned minor = (_packed >> 20) & 0xFu;
  const unsigned update = (_packed >> 16) & 0xFu;
  // The upper two bits of the phase nibble pick the letter: 0xC is binary 1100, giving index 3, f.
  const char phase = kPhase[(_packed >> 14) & 0x3u];
  const unsigned build = _packed & 0xFFFu;
  std::snprintf(buffer, size, "%u.%u.%u%c%u", major, minor, update, phase, build);
  return buffer;
}
