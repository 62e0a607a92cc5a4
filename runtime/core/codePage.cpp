/*
 * Converts text between the system's ANSI code page and UTF-16 and reports failures in a status
 * record. Each conversion wraps its system call in a lambda that convert runs twice, first without
 * a buffer to measure and then to fill one; toWideString and toNarrowString get their record
 * through callWithStatusRecord. When a conversion fails, the output string keeps its earlier
 * content.
 */
#include "runtime/core/codePage.h"

#include "bosku/allocator.h"
#include "win32/codePage.h"

namespace nHolvar100::nQVGarrow_1_0::nString {

namespace {
constexpr char kSource[] = "nString";
// The conversions always run in the code page of selector 0.
constexpr std::uint32_t kConversionSelector = 0;

// Platform-allocated scratch buffer of count units, freed on scope exit.
template <class tUnit>
class tScratch {
 public:
  // A count whose byte size would overflow gives a null buffer, the same result as a failed
  // allocation, so callers need to test get() only.
  explicit tScratch(std::size_t count) noexcept
      : _data(count <= SIZE_MAX / sizeof(tUnit) ? static_cast<tUnit*>(bskAllocate(count * sizeof(tUnit))) : nullptr) {}
  ~tScratch() { bskFree(_data); }
  // A copy would free the same buffer a second time.
  tScratch(const tScratch&) = delete;
  tScratch& operator=(const tScratch&) = delete;
  tUnit* get() const noexcept { return _data; }

 private:
  tUnit* _data;
};

// Measures, allocates length + 1 units, converts and keeps the text up to
// its first NUL. system(out, outLength) is the system conversion of the
// NUL-terminated input.
template <class tOutUnit, class tOut, class tSystem>
void convert(bool empty, tOut& out, tStatusRecord& record, tSystem system, std::int32_t failure,
             std::uint32_t failureLine, std::uint32_t memoryLine) {
  if (record.code < 0) return;
  if (empty) {
    out.clear();
    return;
  }
  // The input is passed with length -1, so the count includes the terminator: "abc" measures 4 and
  // gets a buffer of 5 units.
  const int length = system(nullptr, 0);
  if (length <= 0) {
    setStatusRecord(record, failure, kComponentName, kSource, failureLine);
    return;
  }
  tScratch<tOutUnit> buffer(static_cast<std::size_t>(length) + 1);
  if (buffer.get() == nullptr) {
    setStatusRecord(record, kOutOfMemory, kComponentName, kSource, memoryLine);
    return;
  }
  // The count is the one just measured, so the conversion cannot overrun.
  if (system(buffer.get(), length) <= 0) {
    setStatusRecord(record, failure, kComponentName, kSource, failureLine);
    return;
  }
  // assign reads up to a NUL, and this extra unit guarantees one. A non-empty input that starts
  // with a NUL measures 1 and gives an empty text.
  buffer.get()[length] = tOutUnit{};
  out.assign(buffer.get());
}

void toMultiByte(const char16_t* in, bool empty, std::string& out, tStatusRecord& record) {
  const UINT codePage = getCodePage(kConversionSelector);
  convert<char>(
      empty, out, record,
      [&](char* buffer, int length) {
        // The two null arguments leave units the code page lacks to the system's default
        // character.
        return WideCharToMultiByte(codePage, 0, in, -1, buffer, length, nullptr, nullptr);
      },
      kTextToMultiByteFailed, 494, 500);
}
}  // namespace

std::uint32_t getCodePage(std::uint32_t selector) noexcept {
  switch (selector) {
    case 0:
      // CP_ACP is a symbolic value that the system resolves to its current ANSI page, not a page
      // number itself.
      return CP_ACP;
    case 1:
    case 2:
    case 3:
      return 1252;
    case 4:
      return 932;
    case 5:
      return 949;
    case 6:
      return 936;
    default:
      return 65535;
  }
}

void toWide(const std::string& in, std::u16string& out, tStatusRecord& record) {
  const UINT codePage = getCodePage(kConversionSelector);
  convert<char16_t>(
      in.empty(), out, record,
      [&](char16_t* buffer, int length) { return MultiByteToWideChar(codePage, 0, in.c_str(), -1, buffer, length); },
      kTextToWideFailed, 428, 434);
}

void toMultiByte(const std::u16string& in, std::string& out, tStatusRecord& record) {
  toMultiByte(in.c_str(), in.empty(), out, record);
}

void toMultiByte(const nZundes100::tCaseInsensitiveBasicString& in, std::string& out, tStatusRecord& record) {
  toMultiByte(in.c_str(), in.empty(), out, record);
}

}  // namespace nHolvar100::nQVGarrow_1_0::nString

namespace nHolvar100::nQVGarrow_1_0 {
void toWideString(const std::string& in, std::u16string& out, nWenda100::tStatus2& status) {
  callWithStatusRecord(status, [&](tStatusRecord& record) { nString::toWide(in, out, record); });
}
}  // namespace nHolvar100::nQVGarrow_1_0

namespace nHolvar100 {
namespace {
// The template keeps the string type, so toMultiByte picks its matching overload. A status already
// negative leaves out as it was.
template <class tWide>
void narrow(const tWide& in, std::string& out, nWenda100::tStatus2& status) {
  if (status.getCode() < 0) return;
  callWithStatusRecord(status, [&](tStatusRecord& record) { nQVGarrow_1_0::nString::toMultiByte(in, out, record); });
}
}  // namespace

void toNarrowString(const std::u16string& in, std::string& out, nWenda100::tStatus2& status) {
  narrow(in, out, status);
}
void toNarrowString(const nZundes100::tCaseInsensitiveBasicString& in, std::string& out, nWenda100::tStatus2& status) {
  narrow(in, out, status);
}
}  // namespace nHolvar100
