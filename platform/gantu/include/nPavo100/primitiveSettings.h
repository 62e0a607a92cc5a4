#pragma once
// tPrimitiveSettings, the base of every runtime settings record: it holds the runtime primitive ID and
// writes it as the last part of the record's stream.

#include <cstdint>

#include "nTrell100/interfaces.h"

namespace nPavo100 {

// Runtime primitive ID of a record that the settings store has not numbered.
inline constexpr std::uint32_t kNoRuntimePrimitiveID = 0xFFFFFFFFu;

class iPrimitiveSettings : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iPrimitiveSettings, nTrell100::tObject);
  virtual void setRuntimePrimitiveID(std::uint32_t id, std::int32_t& status) = 0;
  virtual std::uint32_t getRuntimePrimitiveID(std::int32_t& status) const = 0;
};

// Base of every runtime settings record: holds the runtime primitive ID and
// writes it as the last part of the record's stream. Derived records may
// inherit it virtually. Abstract: each record supplies its own clone.
class tPrimitiveSettings : public virtual nTrell100::iCloneableExternalizable, public virtual iPrimitiveSettings {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tPrimitiveSettings, nTrell100::iCloneableExternalizable, iPrimitiveSettings);

  ~tPrimitiveSettings() override = default;

  void setRuntimePrimitiveID(std::uint32_t id, std::int32_t& status) override;
  std::uint32_t getRuntimePrimitiveID(std::int32_t& status) const override;

  // The base's part of the stream: the runtime primitive ID as one U32.
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const override;
  void readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) override;

 protected:
  tPrimitiveSettings() noexcept = default;
  tPrimitiveSettings(const tPrimitiveSettings&) noexcept = default;
  tPrimitiveSettings& operator=(const tPrimitiveSettings& other) noexcept {
    _runtimePrimitiveID = other._runtimePrimitiveID;
    return *this;
  }

 private:
  std::uint32_t _runtimePrimitiveID = kNoRuntimePrimitiveID;
};

}  // namespace nPavo100
