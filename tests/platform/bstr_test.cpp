/*
 * Checks the BSTR functions through the memory they return: UTF-16 text with its byte length
 * stored just before it and a NUL after it. Lengths come from that prefix, which is why embedded
 * NULs and odd byte counts survive. Further cases cover null and empty strings, sizes that cannot
 * be represented, and replacing a string by part of itself.
 */
#include "platform/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

DWORD prefix_of(BSTR b) {
  DWORD length;
  std::memcpy(&length, reinterpret_cast<const char*>(b) - sizeof(DWORD), sizeof length);
  return length;
}

}  // namespace

TEST(Bstr, LayoutIsByteLengthPrefixAndNul) {
  BSTR b = SysAllocString(u"abc");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(prefix_of(b), 6u);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  EXPECT_EQ(b[3], u'\0');
  EXPECT_EQ(std::u16string(b), u"abc");
  SysFreeString(b);
}

TEST(Bstr, LengthCountsEmbeddedNuls) {
  const OLECHAR text[] = {u'a', 0, u'b'};
  BSTR b = SysAllocStringLen(text, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(b[2], u'b');
  EXPECT_EQ(b[3], u'\0');
  SysFreeString(b);
}

TEST(Bstr, NullTextIsZeroFilled) {
  BSTR b = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 4u);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(b[i], u'\0');
  SysFreeString(b);
  // Without a length, null text gives a null string; with a length, as above, it gives a zeroed
  // one to fill in.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

TEST(Bstr, OddByteLengthKeepsBytesAndEndsInNul) {
  BSTR b = SysAllocStringByteLen("abc", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringByteLen(b), 3u);
  // Three bytes hold one whole character, 3 / 2 = 1, so the character count hides the last byte.
  EXPECT_EQ(SysStringLen(b), 1u);
  // Five bytes are compared: the three given and a two-byte NUL that starts at the odd offset 3.
  EXPECT_EQ(std::memcmp(b, "abc\0\0", 5), 0);
  SysFreeString(b);
}

TEST(Bstr, NullAndEmptyStrings) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], u'\0');
  SysFreeString(empty);
}

TEST(Bstr, OverflowingLengthsGiveNull) {
  EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max()), nullptr);
  // This count is 2^31, and doubling it for bytes wraps to 0 in 32 bits, so an unchecked product
  // would give a tiny block.
  EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max() / 2 + 1), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, std::numeric_limits<UINT>::max()), nullptr);
  // Here the bytes and the four-byte prefix just fit in 32 bits, but adding the terminator
  // overflows.
  EXPECT_EQ(SysAllocStringByteLen(nullptr, std::numeric_limits<UINT>::max() - 4), nullptr);
}

TEST(Bstr, ReAllocReplacesEvenFromItsOwnText) {
  BSTR b = SysAllocString(u"hello world");
  // The new string must be copied before the old one is freed, since the source points into it.
  ASSERT_TRUE(SysReAllocString(&b, b + 6));  // the new text lies inside the old string
  EXPECT_EQ(std::u16string(b), u"world");
  EXPECT_EQ(SysStringLen(b), 5u);
  ASSERT_TRUE(SysReAllocString(&b, nullptr));
  EXPECT_EQ(SysStringLen(b), 0u);
  SysFreeString(b);
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}
