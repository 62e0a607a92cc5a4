#pragma once
// tImmedDigSettings, the base record of the immediate digital I/O primitives: the port's resource
// identifier, then the primitive settings base.

#include <cstdint>

#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"

namespace nLumar110 {

// Base record of the immediate digital I/O primitives: the port's resource
// identifier, then the primitive settings base. Abstract: each record
// supplies its own clone.
class tImmedDigSettings : public nPavo100::tPrimitiveSettings {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tImmedDigSettings, nPavo100::tPrimitiveSettings);

  ~tImmedDigSettings() override = default;

  // The identifier inline, then the base's part.
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const override;
  void readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) override;

  nPavo100::tGeneralIdentifier identifier;

 protected:
  tImmedDigSettings() noexcept = default;
  tImmedDigSettings(const tImmedDigSettings&) noexcept = default;
  tImmedDigSettings& operator=(const tImmedDigSettings&) noexcept = default;
};

}  // namespace nLumar110

namespace nLumar110 {

// The record the digital expert library writes for a port when no module
// supplies its own: the base fields only.
class tImmedDigPortSettings final : public tImmedDigSettings {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tImmedDigPortSettings, tImmedDigSettings);

  tImmedDigPortSettings() noexcept = default;
  tImmedDigPortSettings(const tImmedDigPortSettings&) noexcept = default;
  tImmedDigPortSettings& operator=(const tImmedDigPortSettings&) noexcept = default;
  ~tImmedDigPortSettings() override = default;

  nTrell100::iCloneable* clone(std::int32_t& status) const override;
};

}  // namespace nLumar110
