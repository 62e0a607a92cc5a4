#pragma once
// tStatus2Description and its report items (numbers, enumeration values, strings, lists), which the module
// attaches to the statuses it raises.

#include <cstdint>
#include <string>
#include <vector>

#include "nTrell100/interfaces.h"
#include "nWenda100/status.h"

namespace nWenda100 {

// What a report item holds, so the host (and tests) can tell a number from
// an enumeration name. A header is a tag without a value; a line break
// starts a new line of the report (tag 0).
enum class tReportKind : std::uint8_t { kPropertyID, kEnum, kU32, kF64, kU64, kWideString, kHeader, kLineBreak };

struct tReportItem {
  std::int32_t tag = 0;
  tReportKind kind = tReportKind::kU32;
  std::uint32_t attributeID = 0;  // kPropertyID and kEnum
  bool isList = false;
  std::vector<std::int64_t> integers;   // kPropertyID, kEnum, kU32, kU64
  std::vector<double> doubles;          // kF64
  std::vector<std::u16string> strings;  // kWideString
};

class iVariantReportable {
 public:
  virtual void fill(tReportItem& item) const = 0;

 protected:
  ~iVariantReportable() = default;
};

class tPropertyIDReportable final : public iVariantReportable {
 public:
  explicit tPropertyIDReportable(std::uint32_t attributeID) noexcept : _id(attributeID) {}
  void fill(tReportItem& item) const override;

 private:
  std::uint32_t _id;
};

// An attribute ID with one enumeration value or a list of them.
class tEnumPropertyReportable final : public iVariantReportable {
 public:
  tEnumPropertyReportable(std::uint32_t attributeID, std::int32_t value) : _id(attributeID), _values{value} {}
  tEnumPropertyReportable(std::uint32_t attributeID, const std::vector<std::int32_t>& values)
      : _id(attributeID), _values(values), _isList(true) {}
  void fill(tReportItem& item) const override;

 private:
  std::uint32_t _id;
  std::vector<std::int32_t> _values;
  bool _isList = false;
};

template <class T>
class tIntrinsicTypeReportable final : public iVariantReportable {
 public:
  explicit tIntrinsicTypeReportable(const T& value) : _values{value} {}
  explicit tIntrinsicTypeReportable(const std::vector<T>& values) : _values(values), _isList(true) {}
  void fill(tReportItem& item) const override;

 private:
  std::vector<T> _values;
  bool _isList = false;
};

extern template class tIntrinsicTypeReportable<std::uint32_t>;
extern template class tIntrinsicTypeReportable<double>;
extern template class tIntrinsicTypeReportable<std::uint64_t>;
extern template class tIntrinsicTypeReportable<std::u16string>;

// Numbered report items attached to a raised status; the host turns them
// into text.
class tStatus2Description : public virtual nTrell100::iCloneableExternalizable {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tStatus2Description, nTrell100::iCloneableExternalizable);

  tStatus2Description() = default;
  tStatus2Description(const tStatus2Description&) = default;
  tStatus2Description& operator=(const tStatus2Description&) = default;
  ~tStatus2Description() override = default;

  void addReportItem(std::int32_t tag, const iVariantReportable& reportable, tStatus2& status);
  // Headers and line breaks keep their place among the report items.
  void addHeaderItem(std::int32_t tag, tStatus2& status);
  void addLineBreak(tStatus2& status);
  const std::vector<tReportItem>& getReportItems() const noexcept { return _items; }
  std::string toString() const;

  nTrell100::iCloneable* clone(std::int32_t& status) const override;
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const override;
  void readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) override;

 private:
  std::vector<tReportItem> _items;
};

}  // namespace nWenda100
