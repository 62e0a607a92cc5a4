#include "runtime/core/textFormatting.h"

#include <climits>
#include <cstdarg>

namespace nHolvar100::nQVGarrow_1_0 {

namespace {

// Writes into a fixed buffer, keeping one place for the terminator.
class tWideWriter {
 public:
  tWideWriter(char16_t* buffer, std::size_t capacity) noexcept : _buffer(buffer), _capacity(capacity) {}
  void put(char16_t unit) noexcept {
    if (_length + 1 < _capacity) {
      _buffer[_length++] = unit;
    } else {
      _cut = true;
    }
  }
  // Stops once the buffer is full: a width may ask for far more than fits.
  void repeat(char16_t unit, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count && !_cut; ++i) put(unit);
  }
  int finish() noexcept {
    if (_capacity == 0) return -1;
    _buffer[_length] = u'\0';
    return _cut ? -1 : static_cast<int>(_length);
  }

 private:
  char16_t* _buffer;
  std::size_t _capacity;
  std::size_t _length = 0;
  bool _cut = false;
};

// The flags, width and precision of one conversion of the format.
struct tConversion {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  bool alternate = false;
  std::size_t width = 0;
  int precision = -1;
  int bits = 32;  // argument width: h 16, ll 64
};

void putPadded(tWideWriter& out, const tConversion& conversion, std::size_t length, const char16_t* prefix,
               std::size_t prefixLength, std::size_t zeros, const char16_t* body) noexcept {
  const std::size_t total = prefixLength + zeros + length;
  const std::size_t pad = conversion.width > total ? conversion.width - total : 0;
  const bool zeroPad = conversion.zero && !conversion.left && conversion.precision < 0;
  if (!conversion.left && !zeroPad) out.repeat(u' ', pad);
  for (std::size_t i = 0; i < prefixLength; ++i) out.put(prefix[i]);
  out.repeat(u'0', zeros + (zeroPad ? pad : 0));
  for (std::size_t i = 0; i < length; ++i) out.put(body[i]);
  if (conversion.left) out.repeat(u' ', pad);
}

void putInteger(tWideWriter& out, const tConversion& conversion, std::uint64_t magnitude, bool negative, bool isSigned,
                unsigned base, bool upper) noexcept {
  char16_t digits[24];
  std::size_t n = 0;
  const char* const set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (std::uint64_t v = magnitude; v != 0; v /= base) digits[n++] = static_cast<char16_t>(set[v % base]);
  if (magnitude == 0 && conversion.precision != 0) digits[n++] = u'0';
  for (std::size_t i = 0; i < n / 2; ++i) {
    const char16_t t = digits[i];
    digits[i] = digits[n - 1 - i];
    digits[n - 1 - i] = t;
  }
  char16_t prefix[2];
  std::size_t prefixLength = 0;
  if (isSigned && negative)
    prefix[prefixLength++] = u'-';
  else if (isSigned && conversion.plus)
    prefix[prefixLength++] = u'+';
  else if (isSigned && conversion.space)
    prefix[prefixLength++] = u' ';
  std::size_t zeros = conversion.precision > 0 && static_cast<std::size_t>(conversion.precision) > n
                          ? static_cast<std::size_t>(conversion.precision) - n
                          : 0;
  if (conversion.alternate && magnitude != 0 && base == 16) {
    prefix[prefixLength++] = u'0';
    prefix[prefixLength++] = upper ? u'X' : u'x';
  } else if (conversion.alternate && base == 8 && zeros == 0 && (n == 0 || digits[0] != u'0')) {
    zeros = 1;
  }
  putPadded(out, conversion, n, prefix, prefixLength, zeros, digits);
}

// Widths and precisions saturate here, past any buffer a caller can pass.
constexpr std::size_t kNumberBound = INT_MAX;

std::size_t readNumber(const char16_t*& f) noexcept {
  std::size_t value = 0;
  while (*f >= u'0' && *f <= u'9') {
    value = value * 10 + static_cast<std::size_t>(*f - u'0');
    if (value > kNumberBound) value = kNumberBound;
    ++f;
  }
  return value;
}

// Reads the flags, width, precision and length of a conversion, taking '*'
// values from the arguments; f is left on the conversion letter.
tConversion readConversion(const char16_t*& f, va_list& args) noexcept {
  tConversion conversion;
  for (;; ++f) {
    if (*f == u'-')
      conversion.left = true;
    else if (*f == u'+')
      conversion.plus = true;
    else if (*f == u' ')
      conversion.space = true;
    else if (*f == u'0')
      conversion.zero = true;
    else if (*f == u'#')
      conversion.alternate = true;
    else
      break;
  }
  if (*f == u'*') {
    const int w = va_arg(args, int);
    if (w < 0) conversion.left = true;
    conversion.width = w < 0 ? 0u - static_cast<unsigned>(w) : static_cast<unsigned>(w);
    ++f;
  } else {
    conversion.width = readNumber(f);
  }
  if (*f == u'.') {
    ++f;
    if (*f == u'*') {
      conversion.precision = va_arg(args, int);
      if (conversion.precision < 0) conversion.precision = -1;
      ++f;
    } else {
      conversion.precision = static_cast<int>(readNumber(f));
    }
  }
  if (*f == u'h') {
    conversion.bits = 16;
    ++f;
  } else if (*f == u'l') {
    ++f;
    if (*f == u'l') {
      conversion.bits = 64;
      ++f;
    }
  }
  return conversion;
}

}  // namespace

int formatWide(char16_t* buffer, std::size_t capacity, const char16_t* format, ...) noexcept {
  if (buffer == nullptr) return -1;
  tWideWriter out(buffer, capacity);
  va_list args;
  va_start(args, format);
  for (const char16_t* f = format; f != nullptr && *f != u'\0'; ++f) {
    if (*f != u'%') {
      out.put(*f);
      continue;
    }
    const char16_t* const start = f++;
    const tConversion conversion = readConversion(f, args);
    const int bits = conversion.bits;
    switch (*f) {
      case u'd':
      case u'i': {
        const std::int64_t v = bits == 64   ? va_arg(args, long long)
                               : bits == 16 ? static_cast<std::int16_t>(va_arg(args, int))
                                            : va_arg(args, int);
        const std::uint64_t magnitude = v < 0 ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        putInteger(out, conversion, magnitude, v < 0, true, 10, false);
        break;
      }
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        const std::uint64_t v = bits == 64   ? va_arg(args, unsigned long long)
                                : bits == 16 ? static_cast<std::uint16_t>(va_arg(args, unsigned))
                                             : va_arg(args, unsigned);
        const unsigned base = *f == u'u' ? 10 : *f == u'o' ? 8 : 16;
        putInteger(out, conversion, v, false, false, base, *f == u'X');
        break;
      }
      case u'c': {
        const char16_t unit = static_cast<char16_t>(va_arg(args, int));
        putPadded(out, conversion, 1, nullptr, 0, 0, &unit);
        break;
      }
      case u's': {
        const char16_t* text = va_arg(args, const char16_t*);
        if (text == nullptr) text = u"(null)";
        std::size_t length = 0;
        while (text[length] != u'\0' &&
               (conversion.precision < 0 || length < static_cast<std::size_t>(conversion.precision)))
          ++length;
        putPadded(out, conversion, length, nullptr, 0, 0, text);
        break;
      }
      case u'%':
        out.put(u'%');
        break;
      default:
        // Not a conversion: print it as it stands.
        for (const char16_t* p = start; p <= f && *p != u'\0'; ++p) out.put(*p);
        if (*f == u'\0') --f;
        break;
    }
  }
  va_end(args);
  return out.finish();
}

char* formatUnsignedDecimal(char* buffer, std::uint32_t value) noexcept {
  char digits[10];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
  buffer[n] = '\0';
  return buffer + n;
}

}  // namespace nHolvar100::nQVGarrow_1_0
