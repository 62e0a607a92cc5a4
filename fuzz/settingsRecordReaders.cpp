// Feeds arbitrary bytes to the reader of a settings record: the first byte
// picks the record, the rest is its stream. A record that reads cleanly
// must write back exactly the bytes it consumed, and clone into a copy that
// writes the same stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "runtime/core/broker.h"
#include "runtime/settings/recordClassNames.h"

using nHolvar100::kSettingsRecordClassNames;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* name = kSettingsRecordClassNames[data[0] % std::size(kSettingsRecordClassNames)];
  std::int32_t status = 0;
  auto* record = nHolvar100::createByName<nTrell100::iExternalizable>(name, status);
  if (record == nullptr) std::abort();
  nTrell100::tMemoryObjectReader reader(data + 1, size - 1);
  record->readExternal(reader, status);
  if (status >= 0) {
    const std::size_t consumed = size - 1 - reader.getBytesRemaining();
    nTrell100::tMemoryObjectWriter original;
    record->writeExternal(original, status);
    if (status < 0 || original.bytes().size() != consumed ||
        (consumed != 0 && std::memcmp(original.bytes().data(), data + 1, consumed) != 0))
      std::abort();
    nTrell100::iCloneable* copy = nTrell100::cast<nTrell100::iCloneable>(record)->clone(status);
    if (status >= 0) {
      if (copy == nullptr) std::abort();
      nTrell100::tMemoryObjectWriter cloned;
      nTrell100::cast<nTrell100::iExternalizable>(copy)->writeExternal(cloned, status);
      if (status < 0 || cloned.bytes() != original.bytes()) std::abort();
    }
    delete copy;
  }
  delete record;
  return 0;
}
