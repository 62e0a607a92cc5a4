#include "nPavo100/primitiveSettings.h"

namespace nPavo100 {

namespace {
const nTrell100::tClassID kPrimitiveSettingsInterfaceID{"nPavo100::iPrimitiveSettings"};
const nTrell100::tClassID kPrimitiveSettingsID{"nPavo100::tPrimitiveSettings"};
}  // namespace

const nTrell100::tClassID& iPrimitiveSettings::classID() noexcept { return kPrimitiveSettingsInterfaceID; }
const nTrell100::tClassID& tPrimitiveSettings::classID() noexcept { return kPrimitiveSettingsID; }

void tPrimitiveSettings::setRuntimePrimitiveID(std::uint32_t id, std::int32_t& status) {
  if (status < 0) return;
  _runtimePrimitiveID = id;
}

std::uint32_t tPrimitiveSettings::getRuntimePrimitiveID(std::int32_t&) const { return _runtimePrimitiveID; }

void tPrimitiveSettings::writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const {
  if (status < 0) return;
  writer.writeU32(_runtimePrimitiveID, status);
}

void tPrimitiveSettings::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  if (status < 0) return;
  const std::uint32_t id = reader.readU32(status);
  if (status >= 0) _runtimePrimitiveID = id;
}

}  // namespace nPavo100
