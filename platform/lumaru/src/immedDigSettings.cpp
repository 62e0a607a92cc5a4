/*
 * Streams the fields shared by the immediate digital records and clones the concrete port record;
 * a negative status on entry makes these calls do nothing.
 */
#include "nLumar110/immedDigSettings.h"

#include <new>

namespace nLumar110 {

namespace {
const nTrell100::tClassID kImmedDigSettingsID{"nLumar110::tImmedDigSettings"};
}  // namespace

const nTrell100::tClassID& tImmedDigSettings::classID() noexcept { return kImmedDigSettingsID; }

void tImmedDigSettings::writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const {
  if (status < 0) return;
  identifier.writeExternal(writer, status);
  tPrimitiveSettings::writeExternal(writer, status);
}

void tImmedDigSettings::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  if (status < 0) return;
  // Same order as writeExternal, identifier first; changing the order on one side only would
  // misread the stream.
  identifier.readExternal(reader, status);
  tPrimitiveSettings::readExternal(reader, status);
}

}  // namespace nLumar110

namespace nLumar110 {

namespace {
const nTrell100::tClassID kImmedDigPortSettingsID{"nLumar110::tImmedDigPortSettings"};
}  // namespace

const nTrell100::tClassID& tImmedDigPortSettings::classID() noexcept { return kImmedDigPortSettingsID; }

nTrell100::iCloneable* tImmedDigPortSettings::clone(std::int32_t& status) const {
  if (status < 0) return nullptr;
  // Nothrow allocation gives null when memory runs out, so the caller gets status -50352 and a
  // null pointer, not an exception.
  auto* copy = new (std::nothrow) tImmedDigPortSettings(*this);
  if (copy == nullptr) status = -50352;
  return copy;
}

}  // namespace nLumar110
