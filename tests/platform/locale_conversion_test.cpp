// Number <-> text under the user's locale (LC_NUMERIC as the environment names it).
#include "platform/bstr.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }

  // An installed locale of the candidates whose decimal separator is `separator` (UTF-8);
  // empty when there is none.
  static std::string InstalledLocale(std::initializer_list<const char*> candidates,
                                     const std::string& separator) {
    for (const char* name : candidates) {
      locale_t loc = newlocale(LC_NUMERIC_MASK, name, locale_t(0));
      if (!loc) continue;
      const bool match = std::string(nl_langinfo_l(RADIXCHAR, loc)) == separator;
      freelocale(loc);
      if (match) return name;
    }
    return std::string();
  }
  static std::string CommaLocale() {
    return InstalledLocale({"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                            "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "pt_BR.UTF-8",
                            "ru_RU.UTF-8", "de_DE"},
                           ",");
  }

  static std::u16string ToText(double value, LCID lcid) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    EXPECT_EQ(VariantChangeTypeEx(&v, &v, lcid, 0, VT_BSTR), S_OK);
    std::u16string text = v.vt == VT_BSTR ? std::u16string(v.bstrVal) : std::u16string();
    VariantClear(&v);
    return text;
  }

  // Text converted to type vt under lcid; the converted value is left in out.
  static HRESULT FromText(const char16_t* text, LCID lcid, VARTYPE vt, VARIANT& out) {
    VariantInit(&out);
    out.vt = VT_BSTR;
    out.bstrVal = SysAllocString(text);
    const HRESULT hr = VariantChangeTypeEx(&out, &out, lcid, 0, vt);
    if (FAILED(hr)) VariantClear(&out);
    return hr;
  }
  static HRESULT ToDouble(const char16_t* text, LCID lcid, double& out) {
    VARIANT v;
    const HRESULT hr = FromText(text, lcid, VT_R8, v);
    if (SUCCEEDED(hr)) out = v.dblVal;
    VariantClear(&v);
    return hr;
  }

  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST_F(LocaleEnvironment, CommaLocaleIsUsedForTheUserDefault) {
  const std::string locale = CommaLocale();
  if (locale.empty())
    GTEST_SKIP() << "no locale with ',' as decimal separator is installed (see locale -a)";
  setenv("LC_NUMERIC", locale.c_str(), 1);
  EXPECT_EQ(ToText(1234.5, LOCALE_USER_DEFAULT), u"1234,5");  // no grouping
  double value = 0;
  ASSERT_EQ(ToDouble(u" -0,25 ", LOCALE_USER_DEFAULT, value), S_OK);
  EXPECT_EQ(value, -0.25);
  EXPECT_EQ(ToDouble(u"0.25", LOCALE_USER_DEFAULT, value), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(ToText(1234.5, LOCALE_INVARIANT), u"1234.5");
  setenv("LC_ALL", "C", 1);  // LC_ALL comes before LC_NUMERIC
  EXPECT_EQ(ToText(1234.5, LOCALE_USER_DEFAULT), u"1234.5");
}

TEST_F(LocaleEnvironment, LocaleThatIsNotInstalledMeansC) {
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(ToText(0.5, LOCALE_USER_DEFAULT), u"0.5");
  double value = 0;
  ASSERT_EQ(ToDouble(u"2.75", LOCALE_USER_DEFAULT, value), S_OK);
  EXPECT_EQ(value, 2.75);
}

TEST_F(LocaleEnvironment, InvariantLocaleIgnoresTheEnvironment) {
  setenv("LANG", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(ToText(-1.25e-7, LOCALE_INVARIANT), u"-1.25E-07");
}

// The separator in every output form: fixed, scientific, small fractions, whole numbers.
TEST_F(LocaleEnvironment, CommaSeparatorOnOutput) {
  const std::string locale = CommaLocale();
  if (locale.empty()) GTEST_SKIP() << "no locale with ',' as decimal separator is installed";
  setenv("LC_NUMERIC", locale.c_str(), 1);
  EXPECT_EQ(ToText(1234.5, LOCALE_USER_DEFAULT), u"1234,5");
  EXPECT_EQ(ToText(1.5e20, LOCALE_USER_DEFAULT), u"1,5E+20");
  EXPECT_EQ(ToText(0.001, LOCALE_USER_DEFAULT), u"0,001");
  EXPECT_EQ(ToText(1e6, LOCALE_USER_DEFAULT), u"1000000");
}

// Input takes the separator with blanks, sign and exponent; '.' and digit grouping are
// refused; integral text stays exact for integer targets.
TEST_F(LocaleEnvironment, CommaSeparatorOnInput) {
  const std::string locale = CommaLocale();
  if (locale.empty()) GTEST_SKIP() << "no locale with ',' as decimal separator is installed";
  setenv("LC_NUMERIC", locale.c_str(), 1);
  double value = 0;
  ASSERT_EQ(ToDouble(u" -1,5e3 ", LOCALE_USER_DEFAULT, value), S_OK);
  EXPECT_EQ(value, -1500.0);
  EXPECT_EQ(ToDouble(u"1.5", LOCALE_USER_DEFAULT, value), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(ToDouble(u"1,000,000", LOCALE_USER_DEFAULT, value), DISP_E_TYPEMISMATCH);
  VARIANT v;
  ASSERT_EQ(FromText(u"+9007199254740993", LOCALE_USER_DEFAULT, VT_I8, v), S_OK);
  EXPECT_EQ(v.llVal, 9007199254740993);  // not representable as a double
  ASSERT_EQ(FromText(u"2,5", LOCALE_USER_DEFAULT, VT_I4, v), S_OK);
  EXPECT_EQ(v.lVal, 2);  // a fraction rounds half to even
}

// A separator that is more than one byte in UTF-8 (U+066B ARABIC DECIMAL SEPARATOR).
TEST_F(LocaleEnvironment, SeparatorOfSeveralBytes) {
  const std::string locale = InstalledLocale({"ps_AF.UTF-8", "ps_AF.utf8", "ps_AF"}, "\u066B");
  if (locale.empty()) GTEST_SKIP() << "no locale with U+066B as decimal separator is installed";
  setenv("LC_NUMERIC", locale.c_str(), 1);
  double value = 0;
  ASSERT_EQ(ToDouble(u"3\u066B25", LOCALE_USER_DEFAULT, value), S_OK);
  EXPECT_EQ(value, 3.25);
  EXPECT_EQ(ToText(3.25, LOCALE_USER_DEFAULT), u"3\u066B25");
}
