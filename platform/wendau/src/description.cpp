/*
 * Collects report items for a status and renders them as text. Each add method builds a fresh item
 * and appends it, so the list keeps the order of the calls. For values, the item is passed to a
 * reportable, whose fill sets the kind and the matching value vector. toString then walks the
 * list, and clone copies it whole.
 */
#include "nWenda100/description.h"

#include <cstdio>
#include <new>
#include <string>

#include "bosku/allocator.h"

namespace nWenda100 {

namespace {
const nTrell100::tClassID kDescriptionID{"nWenda100::tStatus2Description"};
}

const nTrell100::tClassID& tStatus2Description::classID() noexcept { return kDescriptionID; }

void tPropertyIDReportable::fill(tReportItem& item) const {
  item.kind = tReportKind::kPropertyID;
  item.attributeID = _id;
  // The ID is stored as a value too, because toString prints the value vectors and not
  // attributeID.
  item.integers = {_id};
}

void tEnumPropertyReportable::fill(tReportItem& item) const {
  item.kind = tReportKind::kEnum;
  item.attributeID = _id;
  item.isList = _isList;
  item.integers.assign(_values.begin(), _values.end());
}

template <class T>
void tIntrinsicTypeReportable<T>::fill(tReportItem& item) const {
  item.isList = _isList;
  if constexpr (std::is_same_v<T, double>) {
    item.kind = tReportKind::kF64;
    item.doubles = _values;
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    item.kind = tReportKind::kWideString;
    item.strings = _values;
  } else {
    item.kind = std::is_same_v<T, std::uint64_t> ? tReportKind::kU64 : tReportKind::kU32;
    // Appends rather than assigns, which relies on the item arriving empty, as addReportItem
    // provides. 64-bit values keep their bits but are held as signed, so a reader must cast them
    // back to unsigned.
    for (const T& v : _values) item.integers.push_back(static_cast<std::int64_t>(v));
  }
}

// fill is defined only in this file, so a further T needs its own instantiation here or its fill
// stays undefined at link time.
template class tIntrinsicTypeReportable<std::uint32_t>;
template class tIntrinsicTypeReportable<double>;
template class tIntrinsicTypeReportable<std::uint64_t>;
template class tIntrinsicTypeReportable<std::u16string>;

// The status is neither read nor set, so items are added even when it already holds an error.
void tStatus2Description::addReportItem(std::int32_t tag, const iVariantReportable& reportable, tStatus2&) {
  tReportItem item;
  item.tag = tag;
  reportable.fill(item);
  _items.push_back(std::move(item));
}

void tStatus2Description::addHeaderItem(std::int32_t tag, tStatus2&) {
  tReportItem item;
  item.tag = tag;
  item.kind = tReportKind::kHeader;
  _items.push_back(std::move(item));
}

void tStatus2Description::addLineBreak(tStatus2&) {
  tReportItem item;
  item.kind = tReportKind::kLineBreak;
  _items.push_back(std::move(item));
}

// Tag 5 with the integers 1 and 2 gives "[5: 1 2]", a header with tag 7 gives "[7]", and a line
// break gives a newline. Doubles get six decimals, so 1.5 prints as 1.500000.
std::string tStatus2Description::toString() const {
  std::string text;
  char buffer[64];
  for (const auto& item : _items) {
    if (item.kind == tReportKind::kLineBreak) {
      text += "\n";
      continue;
    }
    if (item.kind == tReportKind::kHeader) {
      text.append("[").append(std::to_string(item.tag)).append("]");
      continue;
    }
    std::snprintf(buffer, sizeof buffer, "[%d:", item.tag);
    text += buffer;
    for (auto v : item.integers) text.append(" ").append(std::to_string(v));
    for (auto v : item.doubles) text.append(" ").append(std::to_string(v));
    for (const auto& s : item.strings) {
      text += " ";
      // Works on UTF-16 units, so a character outside ASCII becomes one '?', or two if it is a
      // surrogate pair.
      for (char16_t c : s) text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    text += "]";
  }
  return text;
}

// Placement new builds the copy in memory from bskAllocate, so the storage belongs to that
// allocator and not to operator new.
nTrell100::iCloneable* tStatus2Description::clone(std::int32_t& status) const {
  if (status < 0) return nullptr;
  void* memory = bskAllocate(sizeof(tStatus2Description));
  if (memory == nullptr) {
    status = -50352;
    return nullptr;
  }
  return new (memory) tStatus2Description(*this);
}

// The host never externalizes descriptions in this stand-in: only the item
// count travels.
void tStatus2Description::writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const {
  writer.writeU32(static_cast<std::uint32_t>(_items.size()), status);
}
// Reads the count only to move the reader past it; _items stays as it was.
void tStatus2Description::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  (void)reader.readU32(status);
}

}  // namespace nWenda100
