#pragma once
#include <cstdint>
#include <string>

#include "nTrell100/guid.h"
#include "nTrell100/object.h"

namespace nTrell100 {

class iObjectWriter;
class iObjectReader;

class iCloneable : public virtual tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCloneable, tObject);
  // A new, independent copy owned by the caller; null when status is negative.
  virtual iCloneable* clone(std::int32_t& status) const = 0;
};

class iExternalizable : public virtual tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iExternalizable, tObject);
  virtual void writeExternal(iObjectWriter& writer, std::int32_t& status) const = 0;
  virtual void readExternal(iObjectReader& reader, std::int32_t& status) = 0;
};

class iCloneableExternalizable : public virtual iCloneable, public virtual iExternalizable {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCloneableExternalizable, iCloneable, iExternalizable);
};

// Typed object stream. Every writer operation is matched by the reader
// operation of the same kind; reading another kind than was written fails.
class iObjectWriter {
 public:
  virtual void writeString(const char* value, std::int32_t& status) = 0;
  // The length bytes at value, NUL bytes included, as one string.
  virtual void writeString(const char* value, std::uint32_t length, std::int32_t& status) = 0;
  virtual void writeU8(std::uint8_t value, std::int32_t& status) = 0;
  virtual void writeI16(std::int16_t value, std::int32_t& status) = 0;
  virtual void writeU16(std::uint16_t value, std::int32_t& status) = 0;
  virtual void writeI32(std::int32_t value, std::int32_t& status) = 0;
  virtual void writeU32(std::uint32_t value, std::int32_t& status) = 0;
  virtual void writeU64(std::uint64_t value, std::int32_t& status) = 0;
  virtual void writeF64(double value, std::int32_t& status) = 0;
  virtual void writeObject(const iExternalizable* object, const char* className, std::int32_t& status) = 0;
  virtual void writeGUID(const tGUID& value, std::int32_t& status) = 0;

 protected:
  ~iObjectWriter() = default;
};

class iObjectReader {
 public:
  virtual std::string readString(std::int32_t& status) = 0;
  virtual std::uint8_t readU8(std::int32_t& status) = 0;
  virtual std::int16_t readI16(std::int32_t& status) = 0;
  virtual std::uint16_t readU16(std::int32_t& status) = 0;
  virtual std::int32_t readI32(std::int32_t& status) = 0;
  virtual std::uint32_t readU32(std::int32_t& status) = 0;
  virtual std::uint64_t readU64(std::int32_t& status) = 0;
  virtual double readF64(std::int32_t& status) = 0;
  // Creates the nested object by the class name in the stream and reads it;
  // the caller owns the result.
  virtual tObject* readObject(std::int32_t& status) = 0;
  virtual tGUID readGUID(std::int32_t& status) = 0;
  // Bytes left in the stream, so a reader can bound a count it was given.
  virtual std::uint64_t getBytesRemaining() const = 0;

 protected:
  ~iObjectReader() = default;
};

}  // namespace nTrell100
