// Routing library stand-in: topography interfaces and the zlib decompressor.
#include "nRilo230/topography.h"

#include <zlib.h>

#include <atomic>
#include <mutex>
#include <new>

#include "nTrell100/class.h"
#include "nTrell100/interfaceClass.h"
#include "rilo2uControl/topography.h"

TRELL_DEFINE_INTERFACE(nRilo210::iTopography, "nRilo210::iTopography");
TRELL_DEFINE_INTERFACE(nRilo230::iReferenceCountingTopography, "nRilo230::iReferenceCountingTopography");

namespace {

struct tState {
  std::mutex mutex;
  rilo2uControl::tDecompressorCounts counts;
  std::int32_t failDecompression = 0;
  std::int32_t failCleanup = 0;
};
tState& state() {
  static tState* instance = new tState();
  return *instance;
}

// The decompressor's context: the topography it made.
struct tContext {
  nRilo210::tTopographyInformation* topography;
};

bool fail(std::int32_t& status, std::int32_t code) {
  if (status >= 0) status = code;
  return false;
}

bool inflateExactly(const std::uint8_t* data, std::uint32_t size, std::vector<std::uint8_t>& out,
                    std::uint32_t expected, std::int32_t& status) {
  out.assign(static_cast<std::size_t>(expected) + 1, 0);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return fail(status, rilo2uControl::kInflateFailed);
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = size;
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  int result = inflate(&stream, Z_FINISH);
  std::size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  // One byte of room beyond the stated size tells a longer stream from an exact one.
  if (result != Z_STREAM_END)
    return fail(status, produced > expected ? rilo2uControl::kInflatedSizeWrong : rilo2uControl::kInflateFailed);
  if (produced != expected) return fail(status, rilo2uControl::kInflatedSizeWrong);
  out.resize(expected);
  return true;
}

}  // namespace

namespace nRilo230 {

const nRilo210::tTopographyInformation* tDecompressor::decompressTopography(
    const tSSVersion&, std::uint32_t decompressedSize, const std::uint8_t* data, std::uint32_t dataSize,
    const std::uint32_t* words, std::uint32_t wordCount, const char* const* terminalSetNames, void*& context,
    std::int32_t& status) {
  tState& s = state();
  {
    std::lock_guard lock(s.mutex);
    ++s.counts.decompressions;
    if (status < 0) return nullptr;
    if (s.failDecompression != 0) {
      fail(status, s.failDecompression);
      return nullptr;
    }
  }
  if (data == nullptr) {
    fail(status, rilo2uControl::kInflateFailed);
    return nullptr;
  }
  auto* topography = new (std::nothrow) nRilo210::tTopographyInformation();
  auto* made = new (std::nothrow) tContext{topography};
  if (topography == nullptr || made == nullptr) fail(status, -50352);
  if (status < 0 || !inflateExactly(data, dataSize, topography->bytes, decompressedSize, status)) {
    delete topography;
    delete made;
    return nullptr;
  }
  if (words != nullptr) topography->words.assign(words, words + wordCount);
  for (const char* const* name = terminalSetNames; name != nullptr && *name != nullptr; ++name)
    topography->terminalSetNames.emplace_back(*name);
  context = made;
  std::lock_guard lock(s.mutex);
  ++s.counts.live;
  return topography;
}

void tDecompressor::cleanupTopographyDecompression(const nRilo210::tTopographyInformation*& topography, void*& context,
                                                   std::int32_t& status) {
  tState& s = state();
  std::lock_guard lock(s.mutex);
  ++s.counts.cleanups;
  if (s.failCleanup != 0) fail(status, s.failCleanup);
  auto* made = static_cast<tContext*>(context);
  if (made != nullptr) {
    delete made->topography;
    delete made;
    --s.counts.live;
  }
  topography = nullptr;
  context = nullptr;
}

}  // namespace nRilo230

namespace rilo2uControl {

tDecompressorCounts decompressorCounts() noexcept {
  std::lock_guard lock(state().mutex);
  return state().counts;
}

void resetDecompressorCounts() noexcept {
  std::lock_guard lock(state().mutex);
  state().counts = {};
  state().failDecompression = 0;
  state().failCleanup = 0;
}

void failDecompression(std::int32_t code) noexcept {
  std::lock_guard lock(state().mutex);
  state().failDecompression = code;
}

void failCleanup(std::int32_t code) noexcept {
  std::lock_guard lock(state().mutex);
  state().failCleanup = code;
}

tTopographyUser::tTopographyUser(const char* className) : _class(nTrell100::tClass::forName(className)) {
  std::int32_t status = 0;
  if (_class != nullptr) _object = _class->newInstance(status);
  _topography = nTrell100::cast<nRilo230::iReferenceCountingTopography>(_object);
}

tTopographyUser::~tTopographyUser() {
  std::int32_t status = 0;
  if (_object != nullptr) _class->deleteInstance(_object, status);
}

}  // namespace rilo2uControl
