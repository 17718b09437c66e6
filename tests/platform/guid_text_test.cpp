/*
 * Checks the conversion of GUIDs to and from their braced text form, and that OleRun accepts an
 * object. Formatting writes upper case and needs room for the terminator. Parsing takes either
 * case but otherwise insists on the exact shape, and leaves the output alone when it refuses.
 */
#include "platform/kernel.h"
#include "platform/ole.h"

#include "counting_object.h"

#include <gtest/gtest.h>

namespace {
constexpr GUID kGuid = make_guid("0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3");
}

TEST(GuidText, FormatsBracedUpperCase) {
  OLECHAR text[39];
  // 32 digits, 4 hyphens and 2 braces make 38 characters; the result also counts the NUL, so a
  // buffer of 38 is too small and gives 0.
  ASSERT_EQ(StringFromGUID2(kGuid, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}");
  EXPECT_EQ(StringFromGUID2(kGuid, text, 38), 0);
  EXPECT_EQ(StringFromGUID2(kGuid, nullptr, 39), 0);

  LPOLESTR allocated = nullptr;
  ASSERT_EQ(StringFromCLSID(kGuid, &allocated), S_OK);
  EXPECT_EQ(std::u16string(allocated), u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}");
  // The text was allocated for the caller, who has to free it with the task allocator.
  CoTaskMemFree(allocated);
  EXPECT_EQ(StringFromCLSID(kGuid, nullptr), E_POINTER);
}

TEST(GuidText, ParsesEitherCase) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromString(u"{0a1b2c3d-4e5f-6a7b-8c9d-aebfc0d1e2f3}", &clsid), S_OK);
  EXPECT_EQ(clsid, kGuid);
  IID iid{};
  ASSERT_EQ(IIDFromString(u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}", &iid), S_OK);
  EXPECT_EQ(iid, kGuid);
}

class BadGuidText : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(BadGuidText, IsRejectedAndLeavesOutputAlone) {
  // Starts as a real value so that a parser writing fields before it finds the error is caught.
  CLSID clsid = kGuid;
  EXPECT_EQ(CLSIDFromString(GetParam(), &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, kGuid);
}

// Most strings are a valid text with one thing wrong. The one with '+' guards against number
// parsing that would take a sign in place of a digit.
INSTANTIATE_TEST_SUITE_P(
    GuidText, BadGuidText,
    ::testing::Values(u"", u"{}", u"0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3",
                      u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3",
                      u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}x",
                      u"{0A1B2C3D-4E5F-6A7B-8C9DAAEBFC0D1E2F3}",
                      u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2FG}",
                      u"{0A1B2C3D 4E5F-6A7B-8C9D-AEBFC0D1E2F3}",
                      u"{+A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}",
                      u"zephraStratix.Camera"));

TEST(GuidText, NullArguments) {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromString(u"{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}", nullptr), E_INVALIDARG);
  EXPECT_EQ(IIDFromString(nullptr, &clsid), E_INVALIDARG);
}

TEST(Ole, RunAnswersForAnyObject) {
  CountingObject object;
  EXPECT_EQ(OleRun(&object), S_OK);
  // The object lives on the stack and its Release only counts, so 0 shows that any references
  // taken were given back.
  EXPECT_EQ(object.refs, 0);
  EXPECT_EQ(OleRun(nullptr), E_INVALIDARG);
}
