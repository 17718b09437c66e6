/*
 * Checks the conversions between UTF-16 and UTF-8 in both directions, and the length of a wide
 * string. Well-formed text must survive the round trip unchanged. Malformed input is never an
 * error: the bad part turns into U+FFFD and the text around it is kept.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

TEST(Text, RoundTripsEveryPlane) {
  const std::u16string text = u"A\u00E9\u20AC\U0001F600z";  // 1-, 2-, 3- and 4-byte forms
  const std::string utf8 = Utf16ToUtf8(text);
  // The z also ends the last escape: \x takes in every hex digit that follows it.
  EXPECT_EQ(utf8, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

struct BadUtf8 {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

// The case's name, in the test names and failure messages (not the bytes of the case).
static void PrintTo(const BadUtf8& c, std::ostream* os) { *os << c.name; }

class MalformedUtf8 : public ::testing::TestWithParam<BadUtf8> {};

TEST_P(MalformedUtf8, BecomesReplacementCharacter) {
  EXPECT_EQ(Utf8ToUtf16(GetParam().bytes), GetParam().expected);
}

// A cut-off or out-of-range sequence gives one U+FFFD as a whole, so E0 80 AF yields one. C0 AF
// yields two, one for each byte. In E2 82 z the z is not swallowed.
INSTANTIATE_TEST_SUITE_P(
    Text, MalformedUtf8,
    ::testing::Values(BadUtf8{"lone_continuation", "a\x80z", u"a\uFFFDz"},
                      BadUtf8{"truncated_at_end", "a\xE2\x82", u"a\uFFFD"},
                      BadUtf8{"truncated_before_ascii", "\xE2\x82z", u"\uFFFDz"},
                      BadUtf8{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      BadUtf8{"overlong_three_byte", "\xE0\x80\xAF", u"\uFFFD"},
                      BadUtf8{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD"},
                      BadUtf8{"beyond_unicode", "\xF4\x90\x80\x80", u"\uFFFD"},
                      BadUtf8{"invalid_lead", "\xFF", u"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, UnpairedSurrogatesBecomeReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(u"x" + std::u16string(1, char16_t(0xDC00))), "x\xEF\xBF\xBD");
}

TEST(Text, WideLengthOfNullIsZero) {
  EXPECT_EQ(platform::WideLength(nullptr), 0u);
  EXPECT_EQ(platform::WideLength(u"abc"), 3u);
}
