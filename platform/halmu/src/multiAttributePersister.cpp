// Expert-layer stand-in: one exported value for several attributes.
#include "nArbo200/tMultiAttributePersister.h"

#include "arbo200Status.h"

namespace nArbo200 {

void tMultiAttributePersister::add(iAttribute& attribute, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!_attributes.push_back(&attribute))
    nDetail::raise(status, kOutOfMemory, "holvaru", "tMultiAttributePersister", nDetail::kLinePersisterAppend);
}

void tMultiAttributePersister::exportAll(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) {
  if (status.isFatal() || _attributes.empty()) return;
  bool anyUserSet = false;
  for (const iAttribute* attribute : _attributes) anyUserSet = anyUserSet || attribute->isUserSet();
  if (!anyUserSet) return;
  // Every record is written in value state 1; an attribute with a committal
  // strategy is committed again even when it already is.
  for (iAttribute* attribute : _attributes) {
    if (!attribute->isUserSet() || attribute->committalStrategy() != nullptr) attribute->reapplyDesiredValue(status);
    if (status.isFatal()) return;
  }
  bool allEqual = true;
  for (const iAttribute* attribute : _attributes) allEqual = allEqual && attribute->desiredEquals(*_attributes[0]);
  if (allEqual) {
    _attributes[0]->exportUserDesiredValue(writer, status);
    return;
  }
  std::int32_t& word = status.statusWord();
  writer.writeU16(kListKind, word);
  writer.writeU32(static_cast<std::uint32_t>(_attributes.size()) * kRecordBytes + 4, word);
  for (const iAttribute* attribute : _attributes) {
    attribute->exportUserDesiredValue(writer, status);
    if (status.isFatal()) return;
  }
  writer.writeU16(kListEnd, status.statusWord());
}

}  // namespace nArbo200
