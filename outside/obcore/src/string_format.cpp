// String::Format: a small printf over UTF-16 text.
//
// Conversions: %d %i %u %x %X %o with the widths of this component model ('l' is the
// 32-bit LONG as on Windows, 'll' and 'I64' are 64-bit, 'h' is 16-bit), %c (a UTF-16
// unit), %s and %ls (const OLECHAR*), %hs (const char*, UTF-8), %f %F %e %E %g %G with
// precision (always '.' as the decimal separator), %%. Flags '-', '0', '+', ' '; width
// and precision as digits or '*'. An unknown conversion, or a directive cut off by
// the end of the format, is copied as it stands and consumes no argument.
#include "platform/text.h"
#include "obcore/obcore.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <optional>
#include <string>

namespace {

enum class Size { Default, Short, Long, LongLong };

struct Spec {
  bool left = false, zero = false, plus = false, space = false;
  int width = 0;
  int precision = -1;  // -1: none given
  Size size = Size::Default;
  bool narrowText = false;  // 'h' before s or c
  char16_t conversion = 0;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads digits or '*' (an int argument). Stops at the end of the format.
int ReadNumber(const char16_t*& p, va_list& args) {
  if (*p == u'*') {
    ++p;
    return va_arg(args, int);
  }
  int value = 0;
  while (IsDigit(*p)) {
    if (value < 100000) value = value * 10 + (*p - u'0');  // widths beyond that are absurd
    ++p;
  }
  return value;
}

// Parses the directive after '%'; p is left after the conversion character.
// Empty when the format ends first.
std::optional<Spec> ParseSpec(const char16_t*& p, va_list& args) {
  Spec spec;
  for (;; ++p) {
    if (*p == u'-') spec.left = true;
    else if (*p == u'0') spec.zero = true;
    else if (*p == u'+') spec.plus = true;
    else if (*p == u' ') spec.space = true;
    else if (*p == u'#') continue;  // accepted, no alternate forms
    else break;
  }
  spec.width = ReadNumber(p, args);
  if (spec.width < 0) {  // a negative '*' width means left-aligned
    spec.left = true;
    spec.width = spec.width == INT32_MIN ? 0 : -spec.width;
  }
  if (*p == u'.') {
    ++p;
    spec.precision = ReadNumber(p, args);
    if (spec.precision < 0) spec.precision = -1;
  }
  if (*p == u'h') {
    ++p;
    spec.size = Size::Short;
    spec.narrowText = true;
  } else if (*p == u'l') {
    ++p;
    spec.size = Size::Long;
    if (*p == u'l') {
      ++p;
      spec.size = Size::LongLong;
    }
  } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
    p += 3;
    spec.size = Size::LongLong;
  }
  if (*p == 0) return std::nullopt;
  spec.conversion = *p++;
  return spec;
}

void Pad(std::u16string& out, int count, char16_t fill) {
  if (count > 0) out.append(std::size_t(count), fill);
}

// Appends prefix (sign, "0x") and body within the field width.
void Emit(std::u16string& out, const Spec& spec, std::u16string_view prefix,
          std::u16string_view body, bool zeroPadAllowed) {
  int fill = spec.width - int(prefix.size() + body.size());
  if (spec.left) {
    out += prefix;
    out += body;
    Pad(out, fill, u' ');
  } else if (spec.zero && zeroPadAllowed) {
    out += prefix;
    Pad(out, fill, u'0');
    out += body;
  } else {
    Pad(out, fill, u' ');
    out += prefix;
    out += body;
  }
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string_view SignPrefix(const Spec& spec, bool negative) {
  if (negative) return u"-";
  if (spec.plus) return u"+";
  if (spec.space) return u" ";
  return u"";
}

void FormatInteger(std::u16string& out, const Spec& spec, va_list& args) {
  bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
  uint64_t magnitude = 0;
  bool negative = false;
  if (isSigned) {
    int64_t v = spec.size == Size::LongLong ? va_arg(args, long long)
                : spec.size == Size::Short  ? int16_t(va_arg(args, int))
                                            : int32_t(va_arg(args, int));
    negative = v < 0;
    magnitude = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  } else {
    magnitude = spec.size == Size::LongLong ? uint64_t(va_arg(args, unsigned long long))
                : spec.size == Size::Short  ? uint16_t(va_arg(args, unsigned))
                                            : uint32_t(va_arg(args, unsigned));
  }
  int base = spec.conversion == u'x' || spec.conversion == u'X' ? 16
             : spec.conversion == u'o'                          ? 8
                                                                : 10;
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
  std::u16string body = Widen(std::string_view(digits, std::size_t(result.ptr - digits)));
  if (spec.conversion == u'X')
    for (char16_t& c : body)
      if (c >= u'a' && c <= u'f') c = char16_t(c - 32);
  if (spec.precision >= 0) {
    if (spec.precision == 0 && magnitude == 0) body.clear();
    if (int(body.size()) < spec.precision) body.insert(0, std::size_t(spec.precision) - body.size(), u'0');
  }
  Emit(out, spec, isSigned ? SignPrefix(spec, negative) : u"", body, spec.precision < 0);
}

void FormatFloat(std::u16string& out, const Spec& spec, va_list& args) {
  double v = va_arg(args, double);
  char16_t lower = spec.conversion | 0x20;
  std::chars_format form = lower == u'f'   ? std::chars_format::fixed
                           : lower == u'e' ? std::chars_format::scientific
                                           : std::chars_format::general;
  int precision = spec.precision < 0 ? 6 : spec.precision;
  if (precision > 300) precision = 300;
  bool negative = std::signbit(v);
  char digits[700];
  auto result = std::to_chars(digits, digits + sizeof digits, negative ? -v : v, form, precision);
  std::u16string body = result.ec == std::errc()
                            ? Widen(std::string_view(digits, std::size_t(result.ptr - digits)))
                            : std::u16string(u"?");
  if (spec.conversion != lower)
    for (char16_t& c : body)
      if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  Emit(out, spec, SignPrefix(spec, negative && !std::isnan(v)), body, std::isfinite(v));
}

void FormatText(std::u16string& out, const Spec& spec, va_list& args) {
  std::u16string text;
  if (spec.narrowText) {
    const char* narrow = va_arg(args, const char*);
    text = narrow ? platform::Utf8ToUtf16(narrow) : std::u16string(u"(null)");
  } else {
    const OLECHAR* wide = va_arg(args, const OLECHAR*);
    text = wide ? std::u16string(wide) : std::u16string(u"(null)");
  }
  if (spec.precision >= 0 && std::size_t(spec.precision) < text.size())
    text.resize(std::size_t(spec.precision));
  Emit(out, spec, u"", text, false);
}

// Formats one directive; false when the conversion is unknown.
bool FormatOne(std::u16string& out, const Spec& spec, va_list& args) {
  switch (spec.conversion) {
    case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
      FormatInteger(out, spec, args);
      return true;
    case u'f': case u'F': case u'e': case u'E': case u'g': case u'G':
      FormatFloat(out, spec, args);
      return true;
    case u's':
      FormatText(out, spec, args);
      return true;
    case u'c': {
      char16_t c = char16_t(va_arg(args, int));
      Emit(out, spec, u"", std::u16string_view(&c, 1), false);
      return true;
    }
    case u'%':
      out += u'%';
      return true;
    default:
      return false;
  }
}

}  // namespace

void String::Format(const OLECHAR* format, ...) {
  std::u16string out;
  if (format) {
    va_list args;
    va_start(args, format);
    try {
      for (const char16_t* p = format; *p;) {
        if (*p != u'%') {
          out += *p++;
          continue;
        }
        const char16_t* start = p++;
        std::optional<Spec> spec = ParseSpec(p, args);
        if (!spec || !FormatOne(out, *spec, args)) out.append(start, p);
      }
    } catch (...) {
      va_end(args);
      throw;
    }
    va_end(args);
  }
  text_ = std::move(out);
}
