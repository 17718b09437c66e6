// VARIANT ownership: clear releases, copy deep-copies text and adds references.
#include "platform/bstr.h"
#include "platform/variant.h"

#include "counting_object.h"

#include <gtest/gtest.h>

namespace {

VARIANT text_variant(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// The variant takes its own reference through AddRef. A CountingObject starts at 0, so it reads 1
// after this call and returns to 0 once the variant is cleared.
VARIANT object_variant(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  object->AddRef();
  return v;
}

}  // namespace

TEST(Variant, ClearReleasesInterfaceAndResetsToEmpty) {
  CountingObject object;
  VARIANT v = object_variant(&object);
  ASSERT_EQ(object.refs, 1);
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(object.refs, 0);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(VariantClear(&v), S_OK);  // clearing twice releases nothing more
  EXPECT_EQ(object.refs, 0);
}

TEST(Variant, CopyAddsReferenceAndReleasesWhatDestHeld) {
  CountingObject first, second;
  VARIANT a = object_variant(&first);
  VARIANT b = object_variant(&second);
  // The copy takes first from 1 to 2. It also drops the reference b held, so second goes from 1 to
  // 0 instead of leaking.
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_EQ(first.refs, 2);
  EXPECT_EQ(second.refs, 0);
  EXPECT_EQ(b.punkVal, &first);
  VariantClear(&a);
  VariantClear(&b);
  EXPECT_EQ(first.refs, 0);
}

TEST(Variant, CopyOfTextIsIndependent) {
  VARIANT a = text_variant(u"abc");
  VARIANT b;
  // VariantCopy clears its destination before filling it, so b needs a valid type first.
  VariantInit(&b);
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  ASSERT_EQ(b.vt, VT_BSTR);
  EXPECT_NE(b.bstrVal, a.bstrVal);
  EXPECT_EQ(std::u16string(b.bstrVal), u"abc");
  // Frees a's text. If b shared that buffer, the next check would read freed memory.
  VariantClear(&a);
  EXPECT_EQ(std::u16string(b.bstrVal), u"abc");
  VariantClear(&b);
}

TEST(Variant, CopyOntoItselfKeepsValue) {
  VARIANT a = text_variant(u"same");
  // Clearing the destination first would free the very text about to be copied, so this case has
  // to be told apart.
  EXPECT_EQ(VariantCopy(&a, &a), S_OK);
  EXPECT_EQ(std::u16string(a.bstrVal), u"same");
  VariantClear(&a);
}

TEST(Variant, ReferencesOwnNothing) {
  CountingObject object;
  IUnknown* held = &object;
  // This reference belongs to the test, not to the variant, which only points at held.
  // VariantClear must leave the count at 1, and the Release below balances it.
  object.AddRef();
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_UNKNOWN;
  ref.byref = &held;
  EXPECT_EQ(VariantClear(&ref), S_OK);
  EXPECT_EQ(object.refs, 1);
  object.Release();
}

TEST(Variant, UnknownTypesAreRejectedAndLeftAlone) {
  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 0x7FF;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(bad.vt, 0x7FF);
  VARIANT dest;
  VariantInit(&dest);
  EXPECT_EQ(VariantCopy(&dest, &bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
  EXPECT_EQ(VariantCopy(nullptr, &dest), E_INVALIDARG);
}

TEST(Variant, InPlaceChangeTypeReleasesTheOldValueOnce) {
  CountingObject object;
  VARIANT v = object_variant(&object);
  // The converted value needs a reference of its own and the old one must go. A count of 2 would
  // mean a leak, 0 one release too many.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(v.vt, VT_DISPATCH);
  EXPECT_EQ(object.refs, 1);
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(object.refs, 1);
  VariantClear(&v);
  EXPECT_EQ(object.refs, 0);
}

TEST(Variant, FailedConversionKeepsSourceAndDestination) {
  CountingObject object;
  VARIANT text = text_variant(u"not a number");
  VARIANT dest = object_variant(&object);
  EXPECT_EQ(VariantChangeType(&dest, &text, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(dest.vt, VT_UNKNOWN);
  EXPECT_EQ(object.refs, 1);
  // With source and destination the same, the old text may be released only after the conversion
  // has succeeded.
  EXPECT_EQ(VariantChangeType(&text, &text, 0, VT_R8), DISP_E_TYPEMISMATCH);
  ASSERT_EQ(text.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(text.bstrVal), u"not a number");
  VariantClear(&text);
  VariantClear(&dest);
  EXPECT_EQ(object.refs, 0);
}

TEST(Variant, InPlaceTextToNumberFreesTheText) {
  VARIANT v = text_variant(u"42");
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);  // a leaked text fails the sanitizer build
  EXPECT_EQ(v.vt, VT_I4);
  // No VariantClear is needed from here, as a VT_I4 owns nothing.
  EXPECT_EQ(v.lVal, 42);
}

TEST(Variant, UnknownWithoutDispatchDoesNotConvert) {
  // Built with false, the object does not offer IDispatch, so the conversion fails, dest stays
  // empty and no reference is gained.
  CountingObject object(false);
  VARIANT v = object_variant(&object);
  VARIANT dest;
  VariantInit(&dest);
  EXPECT_EQ(VariantChangeType(&dest, &v, 0, VT_DISPATCH), E_NOINTERFACE);
  EXPECT_EQ(dest.vt, VT_EMPTY);
  EXPECT_EQ(object.refs, 1);
  VariantClear(&v);
}

TEST(Variant, ConvertsThroughReferences) {
  LONG number = 7;
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_I4;
  ref.byref = &number;
  VARIANT dest;
  VariantInit(&dest);
  ASSERT_EQ(VariantChangeType(&dest, &ref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(std::u16string(dest.bstrVal), u"7");
  VariantClear(&dest);
  // dest is already cleared. A VT_BYREF variant with a null pointer has no value to read, so it is
  // reported as an invalid argument.
  ref.byref = nullptr;
  EXPECT_EQ(VariantChangeType(&dest, &ref, 0, VT_BSTR), E_INVALIDARG);
}
