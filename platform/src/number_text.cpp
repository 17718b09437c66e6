/*
 * Converts floating-point values to display text and back in two separate paths. Output takes the
 * digits std::to_chars produces and rearranges them around a separator supplied by the caller.
 * Input goes through ScanNumber first, which checks the syntax and rewrites the text with '.' as
 * separator, and then through ReadDouble or ReadFloat, which parse that form without checking
 * syntax again. The only shared state is the cached user separator, guarded by its own mutex, and
 * a "C" locale object that is created once and kept.
 */
#include "number_text.h"

#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <stdlib.h>

namespace platform::detail {
namespace {

constexpr int kFirstScientificExponent = 15;
constexpr int kLastFixedNegativeExponent = -5;

std::u16string LookupDecimalSeparator() {
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
  if (!numeric) return u".";  // the locale the environment names is not installed
  // The string belongs to the locale object, so it is converted before freelocale.
  const char* point = nl_langinfo_l(RADIXCHAR, numeric);
  std::u16string separator = point && *point ? Utf8ToUtf16(point) : std::u16string(u".");
  freelocale(numeric);
  return separator;
}

// The environment variables newlocale(..., "") reads for LC_NUMERIC.
std::string NumericEnvironment() {
  // Unset gives "-" and set gives "=value", so an empty variable differs from a missing one. The
  // NUL after each entry cannot occur in a value, which keeps neighbours apart: LANG=C alone gives
  // "-", "-", "=C", "-", each followed by NUL.
  std::string key;
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"}) {
    const char* value = std::getenv(name);
    key += value ? "=" + std::string(value) : std::string("-");
    key += '\0';
  }
  return key;
}

// Resolving a locale takes tens of microseconds, so the answer is kept for as long as the
// environment that determines it stays the same.
std::u16string UserDecimalSeparator() {
  struct Cache {
    std::mutex mutex;
    std::string environment;
    std::u16string separator;
  };
  static Cache* cache = new Cache;  // never destroyed: conversions may run at exit
  std::string environment = NumericEnvironment();
  std::lock_guard lock(cache->mutex);
  // An empty separator marks a cache that has not been filled yet.
  if (cache->separator.empty() || cache->environment != environment) {
    // The environment is stored only after the lookup succeeds; if the lookup throws, the old key
    // stays and the next call tries again.
    cache->separator = LookupDecimalSeparator();
    cache->environment = std::move(environment);
  }
  return cache->separator;
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// Lays out the digits of a scientific to_chars result ("-d.ddde+XX") for display.
std::u16string Layout(std::string_view scientific, std::u16string_view separator) {
  std::u16string out;
  if (!scientific.empty() && scientific.front() == '-') {
    out += u'-';
    scientific.remove_prefix(1);
  }
  const auto e = scientific.find('e');
  std::string digits(scientific.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);  // drop the '.'
  const std::string_view exponentText = scientific.substr(e + 1);
  int exponent = 0;
  // from_chars accepts a leading '-' but not '+', so a '+' is skipped.
  std::from_chars(exponentText.data() + (exponentText.front() == '+'),
                  exponentText.data() + exponentText.size(), exponent);

  auto append = [&out](std::string_view ascii) { out.append(ascii.begin(), ascii.end()); };
  // 1e15 becomes "1E+15" and 0.000001 becomes "1E-06", while 1e14 and 0.00001 are written out in
  // full.
  if (exponent >= kFirstScientificExponent || exponent < kLastFixedNegativeExponent) {
    out += char16_t(digits[0]);
    if (digits.size() > 1) {
      out += separator;
      append(std::string_view(digits).substr(1));
    }
    out += u'E';
    append(exponentText);
  } else if (exponent >= 0) {
    // Digits before the separator. 1500 arrives as "1.5e+03": digits "15", whole 4, so two zeros
    // are added. 12.5 arrives as "1.25e+01": whole 2 splits "125" into "12" and "5".
    const std::size_t whole = std::size_t(exponent) + 1;
    if (digits.size() <= whole) {
      append(digits);
      out.append(whole - digits.size(), u'0');
    } else {
      append(std::string_view(digits).substr(0, whole));
      out += separator;
      append(std::string_view(digits).substr(whole));
    }
  } else {
    out += u'0';
    out += separator;
    // 0.00012 arrives as "1.2e-04", so three zeros go between the separator and "12".
    out.append(std::size_t(-exponent - 1), u'0');
    append(digits);
  }
  return out;
}

std::u16string NonFinite(double value) {
  // Tested first, because NaN compares false with 0 and would come out as "Infinity".
  if (std::isnan(value)) return u"NaN";
  return value < 0 ? u"-Infinity" : u"Infinity";
}

// Instantiated per type so that to_chars sees the original precision: 0.1f gives "0.1", whereas
// widened to double it would give "0.10000000149011612".
template <class F>
std::u16string FormatReal(F value, std::u16string_view separator) {
  if (!std::isfinite(value)) return NonFinite(value);
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return Layout(std::string_view(buffer, result.ptr - buffer), separator);
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
// Accepts ASCII digits only, which makes the narrowing to char in TakeDigits lossless.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Appends the run of digits at text[i] to out; returns how many there were.
std::size_t TakeDigits(std::u16string_view text, std::size_t& i, std::string& out) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) out += char(text[i++]);
  return i - start;
}

// A '+' is consumed but not copied; having no sign at all is fine.
void TakeSign(std::u16string_view text, std::size_t& i, std::string& out) {
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') out += '-';
    ++i;
  }
}

}  // namespace

std::u16string DecimalSeparator(LCID lcid) {
  if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT) return UserDecimalSeparator();
  return u".";
}

std::u16string FormatDouble(double value, std::u16string_view separator) {
  return FormatReal(value, separator);
}

std::u16string FormatFloat(float value, std::u16string_view separator) {
  return FormatReal(value, separator);
}

std::optional<NumberText> ScanNumber(std::u16string_view text, std::u16string_view separator) {
  if (separator.empty()) separator = u".";
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

  NumberText number;
  std::string& out = number.ascii;
  std::size_t i = 0;
  TakeSign(text, i, out);
  std::size_t digits = TakeDigits(text, i, out);
  bool fraction = false;
  if (text.substr(i).starts_with(separator)) {
    i += separator.size();
    out += '.';
    fraction = true;
    digits += TakeDigits(text, i, out);
  }
  // Counts both sides of the separator, so "5." and ".5" pass while a lone separator or sign does
  // not.
  if (digits == 0) return std::nullopt;
  bool exponent = false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    out += 'e';
    exponent = true;
    TakeSign(text, i, out);
    if (TakeDigits(text, i, out) == 0) return std::nullopt;
  }
  // Anything left over rejects the whole text, such as a second separator or a '.' when the
  // separator is ','.
  if (i != text.size()) return std::nullopt;
  number.integral = !fraction && !exponent;
  return number;
}

std::optional<double> ReadDouble(const std::string& ascii) {
  const double value = strtod_l(ascii.c_str(), nullptr, CLocale());
  // ScanNumber never lets "inf" through, so infinity here means overflow. Values too small for the
  // type are not rejected.
  if (std::isinf(value)) return std::nullopt;
  return value;
}

std::optional<float> ReadFloat(const std::string& ascii) {
  const float value = strtof_l(ascii.c_str(), nullptr, CLocale());
  if (std::isinf(value)) return std::nullopt;
  return value;
}

}  // namespace platform::detail
