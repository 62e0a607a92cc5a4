/*
 * Stores values in a byte buffer as tagged records and reads them back in the same order. Each
 * record is one kind byte followed by its payload; strings and objects carry a 32-bit length
 * before their text. An object record holds just the class name, and the object's own
 * writeExternal appends its fields as further records. The reader checks the kind and the
 * remaining size before it copies, and a negative status turns later reads and writes into no-ops.
 */
#include "nTrell100/objectStream.h"

#include <cstring>

#include "nTrell100/class.h"

namespace nTrell100 {

// Appends one record and leaves the status test to its callers. The payload is copied in the
// machine's own byte order, so reader and writer must agree on it. A 16-bit value takes 3 bytes.
void tMemoryObjectWriter::put(tStreamKind kind, const void* data, std::size_t size) {
  const std::size_t at = _bytes.size();
  _bytes.resize(at + 1 + size);
  _bytes[at] = static_cast<std::uint8_t>(kind);
  if (size != 0) std::memcpy(_bytes.data() + at + 1, data, size);
}

void tMemoryObjectWriter::writeString(const char* value, std::int32_t& status) {
  writeString(value, value != nullptr ? static_cast<std::uint32_t>(std::strlen(value)) : 0, status);
}
// Takes an explicit length, so text may contain NUL characters. A null value is written with
// length 0 and reads back as an empty string. "abc" takes 1 + 4 + 3 = 8 bytes.
void tMemoryObjectWriter::writeString(const char* value, std::uint32_t length, std::int32_t& status) {
  if (status < 0) return;
  if (value == nullptr) length = 0;
  put(tStreamKind::kString, &length, sizeof length);
  if (length != 0) _bytes.insert(_bytes.end(), value, value + length);
}
void tMemoryObjectWriter::writeU8(std::uint8_t v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kU8, &v, sizeof v);
}
void tMemoryObjectWriter::writeI16(std::int16_t v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kI16, &v, sizeof v);
}
void tMemoryObjectWriter::writeU16(std::uint16_t v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kU16, &v, sizeof v);
}
void tMemoryObjectWriter::writeI32(std::int32_t v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kI32, &v, sizeof v);
}
void tMemoryObjectWriter::writeU32(std::uint32_t v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kU32, &v, sizeof v);
}
void tMemoryObjectWriter::writeU64(std::uint64_t v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kU64, &v, sizeof v);
}
void tMemoryObjectWriter::writeF64(double v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kF64, &v, sizeof v);
}
void tMemoryObjectWriter::writeGUID(const tGUID& v, std::int32_t& s) {
  if (s >= 0) put(tStreamKind::kGUID, &v, sizeof v);
}

// The object writes into this same buffer, so its fields follow the name directly, with no end
// mark or total size. readExternal must therefore consume exactly what writeExternal produced, or
// the next read starts at the wrong record.
void tMemoryObjectWriter::writeObject(const iExternalizable* object, const char* className, std::int32_t& status) {
  if (status < 0) return;
  const std::uint32_t length = className != nullptr ? static_cast<std::uint32_t>(std::strlen(className)) : 0;
  put(tStreamKind::kObject, &length, sizeof length);
  if (length != 0) _bytes.insert(_bytes.end(), className, className + length);
  if (object != nullptr) object->writeExternal(*this, status);
}

// Walks the buffer record by record and lists the kinds, with an object's fields appearing flat
// after it. For a U16 followed by the string "ab", i goes from 0 to 3, then past the kind to 4,
// past the length to 8 and past the text to 10, the end.
std::vector<tStreamKind> tMemoryObjectWriter::kinds() const {
  std::vector<tStreamKind> result;
  std::size_t i = 0;
  while (i < _bytes.size()) {
    const auto kind = static_cast<tStreamKind>(_bytes[i++]);
    result.push_back(kind);
    switch (kind) {
      case tStreamKind::kString:
      case tStreamKind::kObject: {
        std::uint32_t length = 0;
        std::memcpy(&length, &_bytes[i], sizeof length);
        i += sizeof length + length;
        break;
      }
      // These steps must equal the payload sizes the write methods store, or the walk takes
      // payload bytes for kinds.
      case tStreamKind::kU8:
        i += 1;
        break;
      case tStreamKind::kI16:
      case tStreamKind::kU16:
        i += 2;
        break;
      case tStreamKind::kI32:
      case tStreamKind::kU32:
        i += 4;
        break;
      case tStreamKind::kU64:
      case tStreamKind::kF64:
        i += 8;
        break;
      case tStreamKind::kGUID:
        i += 16;
        break;
      // A kind without a case has no known size, so the walk ends here with that kind as the last
      // entry. A new kind needs its own case above.
      default:
        return result;
    }
  }
  return result;
}

// Reads one fixed-size payload. On failure neither out nor _offset changes, so after a kind
// mismatch the offset still points at the same record.
bool tMemoryObjectReader::take(tStreamKind kind, void* out, std::size_t size, std::int32_t& status) {
  if (status < 0) return false;
  // The first test keeps the unsigned subtraction from wrapping; the 1 counts the kind byte.
  if (_offset >= _size || _size - _offset < 1 + size) {
    status = kStreamEnded;
    return false;
  }
  if (_data[_offset] != static_cast<std::uint8_t>(kind)) {
    status = kStreamKindMismatch;
    return false;
  }
  std::memcpy(out, _data + _offset + 1, size);
  _offset += 1 + size;
  return true;
}

// A failed read returns the zero-initialised value, so only status tells it from a stored zero.
template <class T>
T tMemoryObjectReader::takeValue(tStreamKind kind, std::int32_t& status) {
  T value{};
  take(kind, &value, sizeof value, status);
  return value;
}

bool tMemoryObjectReader::takeText(tStreamKind kind, std::string& out, std::int32_t& status) {
  std::uint32_t length = 0;
  if (!take(kind, &length, sizeof length, status)) return false;
  // take has already moved _offset to the text, so this compares the stored length with what is
  // left. With 5 bytes left, a length of 6 ends in kStreamEnded.
  if (length > _size - _offset) {
    status = kStreamEnded;
    return false;
  }
  out.assign(reinterpret_cast<const char*>(_data + _offset), length);
  _offset += length;
  return true;
}

std::string tMemoryObjectReader::readString(std::int32_t& status) {
  std::string value;
  takeText(tStreamKind::kString, value, status);
  return value;
}

std::uint8_t tMemoryObjectReader::readU8(std::int32_t& s) { return takeValue<std::uint8_t>(tStreamKind::kU8, s); }
std::int16_t tMemoryObjectReader::readI16(std::int32_t& s) { return takeValue<std::int16_t>(tStreamKind::kI16, s); }
std::uint16_t tMemoryObjectReader::readU16(std::int32_t& s) { return takeValue<std::uint16_t>(tStreamKind::kU16, s); }
std::int32_t tMemoryObjectReader::readI32(std::int32_t& s) { return takeValue<std::int32_t>(tStreamKind::kI32, s); }
std::uint32_t tMemoryObjectReader::readU32(std::int32_t& s) { return takeValue<std::uint32_t>(tStreamKind::kU32, s); }
std::uint64_t tMemoryObjectReader::readU64(std::int32_t& s) { return takeValue<std::uint64_t>(tStreamKind::kU64, s); }
double tMemoryObjectReader::readF64(std::int32_t& s) { return takeValue<double>(tStreamKind::kF64, s); }
tGUID tMemoryObjectReader::readGUID(std::int32_t& s) { return takeValue<tGUID>(tStreamKind::kGUID, s); }

// Recreates an object from its class name, then lets it read its own fields. The class must be
// registered under that name at this moment. The caller receives the object even if readExternal
// sets an error, so it has to check status as well as the pointer.
tObject* tMemoryObjectReader::readObject(std::int32_t& status) {
  std::string name;
  if (!takeText(tStreamKind::kObject, name, status)) return nullptr;
  const tClass* cls = tClass::forName(name.c_str());
  if (cls == nullptr) {
    status = kStreamKindMismatch;
    return nullptr;
  }
  tObject* object = cls->newInstance(status);
  auto* ext = cast<iExternalizable>(object);
  if (ext == nullptr) {
    // Cleanup gets its own status so that it cannot overwrite an error from newInstance; -89000 is
    // set only if there was none.
    std::int32_t ignored = 0;
    cls->deleteInstance(object, ignored);
    if (status >= 0) status = -89000;
    return nullptr;
  }
  ext->readExternal(*this, status);
  return object;
}

}  // namespace nTrell100
