#include "gantuControl/c8051Firmware.h"

#include <algorithm>
#include <cstring>

#include "nPavo100/status.h"

namespace gantuControl {

namespace {

// The list as framed: the count, then that many triples, nothing after.
bool readList(const nPavo100::tFixedSizeControlParameterBlock& in, std::vector<tTimebaseTriple>& list) {
  const std::size_t size = in.getSize();
  if (size < 4) return false;
  std::int32_t status = 0;
  const std::uint64_t n = in.readU32(0, status);
  if ((size - 4) % 3 != 0 || (size - 4) / 3 != n) return false;
  const std::uint8_t* bytes = in.getBytes();
  for (std::uint64_t i = 0; i < n; ++i) list.push_back({bytes[4 + 3 * i], bytes[5 + 3 * i], bytes[6 + 3 * i]});
  return true;
}

}  // namespace

std::size_t tC8051Firmware::count(std::uint32_t code) const {
  std::size_t n = 0;
  for (const auto& c : _log) n += c.code == code ? 1 : 0;
  return n;
}

std::vector<tTimebaseTriple> tC8051Firmware::lastList() const {
  for (auto it = _log.rbegin(); it != _log.rend(); ++it) {
    if (it->code != kFirmwareResolveTimebase) continue;
    std::vector<tTimebaseTriple> list;
    nPavo100::tFixedSizeControlParameterBlock block(static_cast<const void*>(it->input.data()), it->input.size());
    if (readList(block, list)) return list;
    return {};
  }
  return {};
}

void tC8051Firmware::control(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock& in,
                             nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint8_t* bytes = in.getBytes();
  _log.push_back({code, std::vector<std::uint8_t>(bytes, bytes + in.getSize()), out != nullptr});
  const auto scripted = _statuses.find(code);
  const std::int32_t answer = scripted == _statuses.end() ? 0 : scripted->second;
  if (answer < 0) {
    status.setCode(answer);
    return;
  }
  if (code == kFirmwareResolveTimebase) replyToList(in, out, status);
  if (answer > 0 && status.getCode() == 0) status.setCode(answer);
}

void tC8051Firmware::replyToList(const nPavo100::tFixedSizeControlParameterBlock& in,
                                 nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) {
  std::vector<tTimebaseTriple> list;
  if (!readList(in, list) || list.empty() || out == nullptr || out->getBytes() == nullptr) {
    ++_framingErrors;
    status.setCode(nPavo100::kInvalidArgument);
    return;
  }
  std::uint8_t* reply = out->getBytes();
  const std::size_t room = out->getSize();
  if (_mode.mode == kRaw) {
    std::memcpy(reply, _mode.bytes.data(), std::min(room, _mode.bytes.size()));
    return;
  }
  const tTimebaseTriple triple = _mode.mode == kFixed ? _mode.triple : list[std::min(_mode.k, list.size() - 1)];
  std::memcpy(reply, triple.data(), std::min(room, triple.size()));
}

nPavo100::iPrimitiveControlTarget* tFirmwareRuntime::getControlTarget(std::uint32_t primitiveID,
                                                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  ++_requests;
  return primitiveID == _id ? &_firmware : nullptr;
}

}  // namespace gantuControl
