// Number <-> text under the user's locale (LC_NUMERIC as the environment names it).
#include "platform/bstr.h"
#include "../../platform/src/number_text.h"
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::detail::FormatDouble;
using platform::detail::ScanNumber;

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

  // An installed locale whose decimal separator is ','; empty when there is none.
  static std::string comma_locale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                             "es_ES.UTF-8", "it_IT.UTF-8", "pt_BR.UTF-8", "ru_RU.UTF-8", "de_DE"}) {
      locale_t loc = newlocale(LC_NUMERIC_MASK, name, locale_t(0));
      if (!loc) continue;
      const bool comma = std::string(nl_langinfo_l(RADIXCHAR, loc)) == ",";
      freelocale(loc);
      if (comma) return name;
    }
    return std::string();
  }

  static std::u16string to_text(double value, LCID lcid) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    EXPECT_EQ(VariantChangeTypeEx(&v, &v, lcid, 0, VT_BSTR), S_OK);
    std::u16string text = v.vt == VT_BSTR ? std::u16string(v.bstrVal) : std::u16string();
    VariantClear(&v);
    return text;
  }

  static HRESULT to_double(const char16_t* text, LCID lcid, double& out) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    const HRESULT hr = VariantChangeTypeEx(&v, &v, lcid, 0, VT_R8);
    if (SUCCEEDED(hr)) out = v.dblVal;
    VariantClear(&v);
    return hr;
  }

  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

}  // namespace

TEST_F(LocaleEnvironment, CommaLocaleIsUsedForTheUserDefault) {
  const std::string locale = comma_locale();
  if (locale.empty())
    GTEST_SKIP() << "no locale with ',' as decimal separator is installed (see locale -a)";
  setenv("LC_NUMERIC", locale.c_str(), 1);
  EXPECT_EQ(to_text(1234.5, LOCALE_USER_DEFAULT), u"1234,5");  // no grouping
  double value = 0;
  ASSERT_EQ(to_double(u" -0,25 ", LOCALE_USER_DEFAULT, value), S_OK);
  EXPECT_EQ(value, -0.25);
  EXPECT_EQ(to_double(u"0.25", LOCALE_USER_DEFAULT, value), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(to_text(1234.5, LOCALE_INVARIANT), u"1234.5");
  setenv("LC_ALL", "C", 1);  // LC_ALL comes before LC_NUMERIC
  EXPECT_EQ(to_text(1234.5, LOCALE_USER_DEFAULT), u"1234.5");
}

TEST_F(LocaleEnvironment, LocaleThatIsNotInstalledMeansC) {
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(to_text(0.5, LOCALE_USER_DEFAULT), u"0.5");
  double value = 0;
  ASSERT_EQ(to_double(u"2.75", LOCALE_USER_DEFAULT, value), S_OK);
  EXPECT_EQ(value, 2.75);
}

TEST_F(LocaleEnvironment, InvariantLocaleIgnoresTheEnvironment) {
  setenv("LANG", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(to_text(-1.25e-7, LOCALE_INVARIANT), u"-1.25E-07");
}

// The separator handling itself, independent of which locales are installed.
TEST(NumberText, CommaSeparatorOnOutput) {
  EXPECT_EQ(FormatDouble(1234.5, u","), u"1234,5");
  EXPECT_EQ(FormatDouble(1.5e20, u","), u"1,5E+20");
  EXPECT_EQ(FormatDouble(0.001, u","), u"0,001");
  EXPECT_EQ(FormatDouble(1e6, u","), u"1000000");
}

TEST(NumberText, CommaSeparatorOnInput) {
  auto number = ScanNumber(u" -1,5e3 ", u",");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->ascii, "-1.5e3");
  EXPECT_FALSE(number->integral);
  EXPECT_FALSE(ScanNumber(u"1.5", u","));
  EXPECT_FALSE(ScanNumber(u"1,000,000", u","));
  auto multi = ScanNumber(u"3\u066B25", u"\u066B");  // a separator that is not one ASCII byte
  ASSERT_TRUE(multi);
  EXPECT_EQ(multi->ascii, "3.25");
  auto integral = ScanNumber(u"+42", u",");
  ASSERT_TRUE(integral);
  EXPECT_TRUE(integral->integral);
  EXPECT_EQ(integral->ascii, "42");
}
