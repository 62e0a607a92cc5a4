#pragma once
#include <cstdint>

namespace nHoldex100 {

inline constexpr std::uint32_t kNoAttributeIndex = 0xFFFFFFFFu;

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

// A 256-byte table of zeros: the row table of the one-byte form.
inline constexpr std::uint8_t kZeroAssociationRow[256] = {};

// The lookup over generated tables, T[b0], T[b1] + T[b0] or T[b1 + 1] +
// T[b0], written as rows[b1] + columns[b0] (rows is T, T + 1, or zeros for
// the one-byte form): two byte reads, one bound test and one key comparison
// on all 32 bits, so IDs above 16 bits never alias. Small and constant, so
// an attribute map keeps a copy and runs it inline.
struct tAttributeHashLookup {
  const std::uint8_t* rows = nullptr;
  const std::uint8_t* columns = nullptr;
  const std::uint32_t* keys = nullptr;
  std::uint32_t count = 0;

  constexpr tAttributeHashLookup() noexcept = default;
  explicit constexpr tAttributeHashLookup(const tAttributeHashTables& tables) noexcept
      : rows(tables.form == tAttributeHashForm::kOneByte          ? kZeroAssociationRow
             : tables.form == tAttributeHashForm::kShiftedTwoByte ? tables.association + 1
                                                                  : tables.association),
        columns(tables.association),
        keys(tables.keys),
        count(tables.count) {}

  // The index the tables give, before the bound test and key comparison.
  std::uint32_t candidate(std::uint32_t attributeID) const noexcept {
    return std::uint32_t{rows[(attributeID >> 8) & 0xFFu]} + columns[attributeID & 0xFFu];
  }
  std::uint32_t operator()(std::uint32_t attributeID) const noexcept {
    const std::uint32_t index = candidate(attributeID);
    return index < count && keys[index] == attributeID ? index : kNoAttributeIndex;
  }
};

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

  // The table lookup behind getIndex, for users that run it inline; null
  // for a hash that is not table-driven.
  const tAttributeHashLookup* tableLookup() const noexcept { return _tableLookup; }

 protected:
  constexpr iAttributeHash() noexcept = default;
  explicit constexpr iAttributeHash(const tAttributeHashLookup* tableLookup) noexcept : _tableLookup(tableLookup) {}
  iAttributeHash(const iAttributeHash&) = default;
  iAttributeHash& operator=(const iAttributeHash&) = default;

 private:
  const tAttributeHashLookup* _tableLookup = nullptr;
};

// A hash over generated tables.
class tTableAttributeHash : public iAttributeHash {
 public:
  explicit constexpr tTableAttributeHash(const tAttributeHashTables& tables) noexcept
      : iAttributeHash(&_lookup), _tables(tables), _lookup(tables) {}
  tTableAttributeHash(const tTableAttributeHash&) = delete;
  tTableAttributeHash& operator=(const tTableAttributeHash&) = delete;

  std::uint32_t getCount() const noexcept final { return _tables.count; }
  std::uint32_t getIndex(std::uint32_t attributeID) const noexcept final { return _lookup(attributeID); }
  const std::uint32_t* begin() const noexcept final { return _tables.ordered; }
  const std::uint32_t* end() const noexcept final { return _tables.ordered + _tables.count; }

  const tAttributeHashTables& tables() const noexcept { return _tables; }

 private:
  const tAttributeHashTables& _tables;
  tAttributeHashLookup _lookup;
};

}  // namespace nHoldex100
