#pragma once
#include <cstdint>

namespace nHoldex100 {

inline constexpr std::uint32_t kNoAttributeIndex = 0xFFFFFFFFu;

// The attribute vocabulary of one expert class: each ID of the class maps to
// a dense index 0..count-1, every other ID to kNoAttributeIndex, and the IDs
// are listed in export order.
class iAttributeHash {
 public:
  virtual ~iAttributeHash() = default;
  virtual std::uint32_t getCount() const noexcept = 0;
  virtual std::uint32_t getIndex(std::uint32_t attributeID) const noexcept = 0;
  virtual const std::uint32_t* begin() const noexcept = 0;
  virtual const std::uint32_t* end() const noexcept = 0;
};

// How the association table turns the two low bytes of an ID into an index.
enum class tAttributeHashForm : std::uint8_t { kOneByte, kTwoByte, kShiftedTwoByte };

// The constant data of one generated hash.
struct tAttributeHashTables {
  tAttributeHashForm form;
  std::uint32_t count;
  const std::uint32_t* ordered;     // export order
  const std::uint32_t* keys;        // keys[i] is the ID whose index is i
  const std::uint8_t* association;  // 256 entries, 257 for the shifted form
  std::uint32_t associationSize;
};

// Lookup over generated tables: one or two table reads, one bound test and
// one key comparison on all 32 bits, so IDs above 16 bits never alias.
template <tAttributeHashForm kForm>
class tByteTableAttributeHash : public iAttributeHash {
 public:
  explicit constexpr tByteTableAttributeHash(const tAttributeHashTables& tables) noexcept : _tables(tables) {}

  std::uint32_t getCount() const noexcept final { return _tables.count; }

  std::uint32_t getIndex(std::uint32_t attributeID) const noexcept final {
    const std::uint8_t* table = _tables.association;
    std::uint32_t index;
    if constexpr (kForm == tAttributeHashForm::kOneByte) {
      index = table[attributeID & 0xFFu];
    } else if constexpr (kForm == tAttributeHashForm::kTwoByte) {
      index = std::uint32_t{table[(attributeID >> 8) & 0xFFu]} + table[attributeID & 0xFFu];
    } else {
      index = std::uint32_t{table[((attributeID >> 8) & 0xFFu) + 1]} + table[attributeID & 0xFFu];
    }
    return index < _tables.count && _tables.keys[index] == attributeID ? index : kNoAttributeIndex;
  }

  const std::uint32_t* begin() const noexcept final { return _tables.ordered; }
  const std::uint32_t* end() const noexcept final { return _tables.ordered + _tables.count; }

  const tAttributeHashTables& tables() const noexcept { return _tables; }

 private:
  const tAttributeHashTables& _tables;
};

}  // namespace nHoldex100
