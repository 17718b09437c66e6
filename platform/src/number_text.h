// Number <-> text for VARIANT conversions: the locale's decimal separator, shortest
// round-trip output of doubles, and the strict syntax accepted on input.
#pragma once

#include "platform/variant.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

// Decimal separator for a locale id: the user's LC_NUMERIC for LOCALE_USER_DEFAULT and
// LOCALE_SYSTEM_DEFAULT (as the environment names it; "." when that locale is not
// installed), "." for LOCALE_INVARIANT and every other id.
std::u16string DecimalSeparator(LCID lcid);

// Shortest text that reads back to the same value; fixed notation for decimal exponents
// -5..14, otherwise "d.dddE+XX". No digit grouping.
std::u16string FormatDouble(double value, std::u16string_view separator);
std::u16string FormatFloat(float value, std::u16string_view separator);

// Text accepted as a number: blanks, optional sign, digits with an optional decimal
// separator (at least one digit), optional exponent, blanks. `ascii` is the same
// number in C-locale form; `integral` when it has neither separator nor exponent.
struct NumberText {
  std::string ascii;
  bool integral = false;
};
std::optional<NumberText> ScanNumber(std::u16string_view text, std::u16string_view separator);

// Reads C-locale text produced by ScanNumber. Empty when the value overflows the type.
std::optional<double> ReadDouble(const std::string& ascii);
std::optional<float> ReadFloat(const std::string& ascii);

}  // namespace platform::detail
