#pragma once
#include "nArbo200/iAttribute.h"
#include "nArbo200/tAttributeID.h"
#include "nTrell100/interfaces.h"
#include "nWenda100/status.h"

namespace nArbo200 {

// Exports several attributes (the lines of one digital channel) as one
// value: the first attribute's record when all desired values are equal,
// else a framed list of every attribute's record.
class tMultiAttributePersister {
 public:
  static constexpr std::uint16_t kListKind = 16;
  static constexpr std::uint16_t kListEnd = 0xFFFF;
  static constexpr std::uint32_t kRecordBytes = 14;

  // Appends; the attribute is not owned. kOutOfMemory (line 69) when the list
  // cannot grow.
  void add(iAttribute& attribute, nWenda100::tStatus2& status);
  // Nothing when no attribute is in value state 1; otherwise every other
  // attribute is set again through the host's set first.
  void exportAll(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status);

  std::size_t size() const noexcept { return _attributes.size(); }

 private:
  tVector<iAttribute*> _attributes;
};

}  // namespace nArbo200
