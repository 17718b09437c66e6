// VariantChangeTypeEx conversions, run as a table, with the invariant locale.
#include "platform/bstr.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A VARIANT of type vt holding number (or text for VT_BSTR).
VARIANT make(VARTYPE vt, double number, const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  // The tag is set for every type, and the switch fills in the matching union member. VT_EMPTY and
  // VT_NULL carry no data, so for them the tag is the whole value.
  v.vt = vt;
  switch (vt) {
    case VT_I2: v.iVal = SHORT(number); break;
    case VT_I4: v.lVal = LONG(number); break;
    case VT_UI1: v.bVal = BYTE(number); break;
    // Narrowed to float first, so the r4_tenth case starts from the float nearest 0.1. It expects
    // "0.1", the shortest text for a float; widened to double it would print as
    // 0.10000000149011612.
    case VT_R4: v.fltVal = float(number); break;
    case VT_R8: v.dblVal = number; break;
    // VARIANT_TRUE is -1, not 1, which is why the bool_i4 case expects -1.
    case VT_BOOL: v.boolVal = number ? VARIANT_TRUE : VARIANT_FALSE; break;
    // Allocates a string that the VARIANT now owns, so the caller has to release it with
    // VariantClear or convert it away.
    case VT_BSTR: v.bstrVal = SysAllocString(text); break;
    default: break;
  }
  return v;
}

double number_of(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_INT: return v.intVal;
    // Exact only up to 2^53. The r8_i8 case stays below that with -1e15; I8KeepsEveryDigit reads
    // llVal directly because its value does not.
    case VT_I8: return double(v.llVal);
    case VT_UI1: return v.bVal;
    case VT_UI4: return v.ulVal;
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_BOOL: return v.boolVal;
    // NaN is unequal to everything, itself included, so a type not listed here makes the
    // comparison fail and cannot pass by chance.
    default: return kNaN;
  }
}

// One row of the table. from is the input for numeric types and fromText for VT_BSTR. On success
// expected is compared, or expectedText when the target is VT_BSTR, so such a row must set
// expectedText: a std::u16string cannot be built from null. Rows that expect an error leave both
// at their defaults.
struct Case {
  const char* name;
  VARTYPE fromType;
  double from;
  const char16_t* fromText;
  VARTYPE to;
  HRESULT result;
  double expected = 0;
  const char16_t* expectedText = nullptr;
};

// The case's name, in the test names and failure messages (not the bytes of the case).
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Conversion : public ::testing::TestWithParam<Case> {};

TEST_P(Conversion, GivesExpectedResult) {
  const Case& c = GetParam();
  VARIANT source = make(c.fromType, c.from, c.fromText);
  VARIANT result;
  // Starts as VT_EMPTY, which lets the failure branch below check that an unsuccessful conversion
  // left the destination without a value.
  VariantInit(&result);
  ASSERT_EQ(VariantChangeTypeEx(&result, &source, LOCALE_INVARIANT, 0, c.to), c.result);
  if (SUCCEEDED(c.result)) {
    // Has to stop the test on a mismatch, since the tag decides which union member may be read
    // next.
    ASSERT_EQ(result.vt, c.to);
    if (c.to == VT_BSTR)
      EXPECT_EQ(std::u16string(result.bstrVal), std::u16string(c.expectedText));
    else
      EXPECT_EQ(number_of(result), c.expected);
  } else {
    EXPECT_EQ(result.vt, VT_EMPTY);
  }
  // Either one may own a string. Clearing a VARIANT that holds a plain number or nothing is
  // harmless, so no check of the type is needed.
  VariantClear(&result);
  VariantClear(&source);
}

// Number to text gives the fewest digits that read back as the same value, so 0.1 + 0.2 becomes
// 0.30000000000000004. Rows on both sides fix where the exponent form begins: 123456789012345
// stays as it is and 1e15 becomes 1E+15, while 0.00001 stays and 0.000001 becomes 1E-06. Text to
// boolean accepts true and false in any letter case, or a number, where 2.5 counts as true.
constexpr HRESULT ok = S_OK;
// Used where the input has no meaning in the target type: text that is not entirely one number,
// such as "1,5", "1e" or "0x10", and VT_NULL converted to a number or text. Targets that are not
// supported at all give DISP_E_BADVARTYPE instead.
constexpr HRESULT mismatch = DISP_E_TYPEMISMATCH;
constexpr HRESULT overflow = DISP_E_OVERFLOW;

// clang-format off
const Case kCases[] = {
  // text -> number: blanks, sign, exponent; nothing else
  {"text_blanks",        VT_BSTR, 0, u"  1.5\t", VT_R8, ok, 1.5},
  {"text_exponent",      VT_BSTR, 0, u"-2.5e3",  VT_R8, ok, -2500},
  {"text_plus",          VT_BSTR, 0, u"+7",      VT_R8, ok, 7},
  {"text_leading_point", VT_BSTR, 0, u".25",     VT_R8, ok, 0.25},
  {"text_comma",         VT_BSTR, 0, u"1,5",     VT_R8, mismatch},
  {"text_word",          VT_BSTR, 0, u"abc",     VT_R8, mismatch},
  {"text_empty",         VT_BSTR, 0, u"",        VT_R8, mismatch},
  {"text_blank_only",    VT_BSTR, 0, u"   ",     VT_I4, mismatch},
  {"text_bare_exponent", VT_BSTR, 0, u"1e",      VT_R8, mismatch},
  {"text_point_only",    VT_BSTR, 0, u".",       VT_R8, mismatch},
  {"text_trailing_junk", VT_BSTR, 0, u"1.5x",    VT_R8, mismatch},
  {"text_hex",           VT_BSTR, 0, u"0x10",    VT_I4, mismatch},
  {"text_grouped",       VT_BSTR, 0, u"1 000",   VT_I4, mismatch},
  {"text_nan",           VT_BSTR, 0, u"nan",     VT_R8, mismatch},
  {"text_double_sign",   VT_BSTR, 0, u"--1",     VT_I4, mismatch},
  {"text_huge_double",   VT_BSTR, 0, u"1e400",   VT_R8, overflow},
  {"text_huge_float",    VT_BSTR, 0, u"1e39",    VT_R4, overflow},
  {"text_tiny_double",   VT_BSTR, 0, u"1e-400",  VT_R8, ok, 0},
  {"text_i4_max",        VT_BSTR, 0, u"2147483647",  VT_I4, ok, 2147483647},
  {"text_i4_min",        VT_BSTR, 0, u"-2147483648", VT_I4, ok, -2147483648.0},
  {"text_i4_over",       VT_BSTR, 0, u"2147483648",  VT_I4, overflow},
  {"text_i4_huge",       VT_BSTR, 0, u"99999999999999999999", VT_I4, overflow},
  {"text_i4_fraction",   VT_BSTR, 0, u"2.5",     VT_I4, ok, 2},
  {"text_i4_exponent",   VT_BSTR, 0, u"1e3",     VT_I4, ok, 1000},
  {"text_i2_over",       VT_BSTR, 0, u"32768",   VT_I2, overflow},
  {"text_ui1_negative",  VT_BSTR, 0, u"-1",      VT_UI1, overflow},
  // double -> integer rounds to nearest, ties to even
  {"r8_tie_down",        VT_R8, 2.5,   nullptr, VT_I4, ok, 2},
  {"r8_tie_up",          VT_R8, 3.5,   nullptr, VT_I4, ok, 4},
  {"r8_negative_tie",    VT_R8, -2.5,  nullptr, VT_I4, ok, -2},
  {"r8_negative_half",   VT_R8, -0.5,  nullptr, VT_I4, ok, 0},
  {"r8_near",            VT_R8, 1.6,   nullptr, VT_I4, ok, 2},
  {"r8_i4_edge",         VT_R8, 2147483647.4, nullptr, VT_I4, ok, 2147483647},
  {"r8_i4_over",         VT_R8, 2147483647.5, nullptr, VT_I4, overflow},
  {"r8_i4_min_tie",      VT_R8, -2147483648.5, nullptr, VT_I4, ok, -2147483648.0},
  {"r8_nan",             VT_R8, kNaN,  nullptr, VT_I4, overflow},
  {"r8_infinity",        VT_R8, kInf,  nullptr, VT_I2, overflow},
  {"r8_i2_over",         VT_R8, 32768, nullptr, VT_I2, overflow},
  {"r8_ui1",             VT_R8, 255.4, nullptr, VT_UI1, ok, 255},
  {"r8_ui1_negative",    VT_R8, -1,    nullptr, VT_UI1, overflow},
  {"r8_r4_over",         VT_R8, 1e300, nullptr, VT_R4, overflow},
  {"r8_i8",              VT_R8, -1e15, nullptr, VT_I8, ok, -1e15},
  {"i4_ui1_over",        VT_I4, 256,   nullptr, VT_UI1, overflow},
  {"i4_r8",              VT_I4, -12,   nullptr, VT_R8, ok, -12},
  {"i2_ui4",             VT_I2, 300,   nullptr, VT_UI4, ok, 300},
  // booleans
  {"bool_true_text",     VT_BOOL, 1, nullptr, VT_BSTR, ok, 0, u"True"},
  {"bool_false_text",    VT_BOOL, 0, nullptr, VT_BSTR, ok, 0, u"False"},
  {"text_true",          VT_BSTR, 0, u"true",  VT_BOOL, ok, VARIANT_TRUE},
  {"text_false",         VT_BSTR, 0, u"FALSE", VT_BOOL, ok, VARIANT_FALSE},
  {"text_zero_bool",     VT_BSTR, 0, u"0",     VT_BOOL, ok, VARIANT_FALSE},
  {"text_number_bool",   VT_BSTR, 0, u"2.5",   VT_BOOL, ok, VARIANT_TRUE},
  {"text_yes_bool",      VT_BSTR, 0, u"yes",   VT_BOOL, mismatch},
  {"i4_bool",            VT_I4, 5,   nullptr, VT_BOOL, ok, VARIANT_TRUE},
  {"bool_i4",            VT_BOOL, 1, nullptr, VT_I4, ok, -1},
  // empty and null
  {"empty_i4",           VT_EMPTY, 0, nullptr, VT_I4, ok, 0},
  {"empty_text",         VT_EMPTY, 0, nullptr, VT_BSTR, ok, 0, u""},
  {"null_i4",            VT_NULL, 0, nullptr, VT_I4, mismatch},
  {"null_text",          VT_NULL, 0, nullptr, VT_BSTR, mismatch},
  {"text_unknown",       VT_BSTR, 0, u"x", VT_UNKNOWN, mismatch},
  {"i4_null",            VT_I4, 1, nullptr, VT_NULL, mismatch},
  // unsupported targets
  {"target_variant",     VT_I4, 1, nullptr, VT_VARIANT, DISP_E_BADVARTYPE},
  {"target_unknown_type",VT_I4, 1, nullptr, VARTYPE(0x7FF), DISP_E_BADVARTYPE},
  {"target_byref",       VT_I4, 1, nullptr, VARTYPE(VT_BYREF | VT_I4), DISP_E_BADVARTYPE},
  // numbers -> text: shortest round trip, no grouping
  {"r8_tenth",           VT_R8, 0.1,     nullptr, VT_BSTR, ok, 0, u"0.1"},
  {"r8_sum",             VT_R8, 0.1 + 0.2, nullptr, VT_BSTR, ok, 0, u"0.30000000000000004"},
  {"r8_tiny",            VT_R8, 1e-300,  nullptr, VT_BSTR, ok, 0, u"1E-300"},
  {"r8_denormal",        VT_R8, 5e-324,  nullptr, VT_BSTR, ok, 0, u"5E-324"},
  {"r8_max",             VT_R8, 1.7976931348623157e308, nullptr, VT_BSTR, ok, 0, u"1.7976931348623157E+308"},
  {"r8_negative_zero",   VT_R8, -0.0,    nullptr, VT_BSTR, ok, 0, u"-0"},
  {"r8_large_fixed",     VT_R8, 123456789012345.0, nullptr, VT_BSTR, ok, 0, u"123456789012345"},
  {"r8_scientific",      VT_R8, 1e15,    nullptr, VT_BSTR, ok, 0, u"1E+15"},
  {"r8_small_fixed",     VT_R8, 0.00001, nullptr, VT_BSTR, ok, 0, u"0.00001"},
  {"r8_small_sci",       VT_R8, 0.000001, nullptr, VT_BSTR, ok, 0, u"1E-06"},
  {"r8_fraction",        VT_R8, -123.456, nullptr, VT_BSTR, ok, 0, u"-123.456"},
  {"r4_tenth",           VT_R4, 0.1,     nullptr, VT_BSTR, ok, 0, u"0.1"},
  {"i4_text",            VT_I4, -2147483648.0, nullptr, VT_BSTR, ok, 0, u"-2147483648"},
  {"ui1_text",           VT_UI1, 200,    nullptr, VT_BSTR, ok, 0, u"200"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Variant, Conversion, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the text form by its purpose, reading it back, where the table above fixes the exact
// characters.
class ShortestText : public ::testing::TestWithParam<double> {};

TEST_P(ShortestText, ReadsBackToTheSameDouble) {
  VARIANT v = make(VT_R8, GetParam(), nullptr);
  // Source and destination are the same VARIANT, so the conversion must finish reading the old
  // value before it replaces it. After the second call v holds a plain double again and owns no
  // string.
  ASSERT_EQ(VariantChangeTypeEx(&v, &v, LOCALE_INVARIANT, 0, VT_BSTR), S_OK);
  ASSERT_EQ(VariantChangeTypeEx(&v, &v, LOCALE_INVARIANT, 0, VT_R8), S_OK);
  // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
  EXPECT_EQ(std::bit_cast<uint64_t>(v.dblVal), std::bit_cast<uint64_t>(GetParam()));
}

// The values include the edges of the double range: 5e-324 is the smallest positive double,
// 2.2250738585072014e-308 the smallest normal one and 1.7976931348623157e308 the largest.
INSTANTIATE_TEST_SUITE_P(Variant, ShortestText,
                         ::testing::Values(0.1, 1e-300, 5e-324, 1.7976931348623157e308, -0.0,
                                           2.2250738585072014e-308, 1.0 / 3.0, 123456.789e10));

TEST(VariantConversion, I8KeepsEveryDigit) {
  // This is 2^63 - 1. A double has 53 bits of precision and would round it up to 2^63, which is
  // out of range, so text and VT_I8 have to convert without passing through one.
  VARIANT v = make(VT_BSTR, 0, u"9223372036854775807");
  ASSERT_EQ(VariantChangeTypeEx(&v, &v, LOCALE_INVARIANT, 0, VT_I8), S_OK);
  EXPECT_EQ(v.llVal, std::numeric_limits<int64_t>::max());
  ASSERT_EQ(VariantChangeTypeEx(&v, &v, LOCALE_INVARIANT, 0, VT_BSTR), S_OK);
  EXPECT_EQ(std::u16string(v.bstrVal), u"9223372036854775807");
  // The last conversion left v holding a string, which has to be released.
  VariantClear(&v);
  // Exactly 2^63, one more than the largest VT_I8 value and representable as a double, so the
  // range check must refuse the limit itself.
  VARIANT big = make(VT_R8, 9223372036854775808.0, nullptr);
  EXPECT_EQ(VariantChangeTypeEx(&big, &big, LOCALE_INVARIANT, 0, VT_I8), DISP_E_OVERFLOW);
}

}  // namespace
