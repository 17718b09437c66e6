// The camera keyframe's values through the generic faces: VARIANTs (IKxKeyframe) and
// display text (IKxKeyframeUI), both in stored form.
#include "bookmarks_support.h"

namespace bookmark_test {
namespace {

using CameraKeyframeValues = BookmarkTest;

// Each property's VARIANT type follows the kind of its value: VT_I4 for the projection, VT_R8 for
// numbers, VT_UNKNOWN for geometry.
TEST_F(CameraKeyframeValues, VariantsByValueType) {
  ComPtr<IKeyframe> k = PerspectiveKeyframe({{1, 2, 3}, 45, 30, 0, 10, 55});
  ComPtr<IKxKeyframe> kx = As<IKxKeyframe>(k.get());
  Variant projection, azimuth, target, extent;
  ASSERT_EQ(kx->GetPropertyValue(0, &projection), S_OK);
  EXPECT_EQ(projection.get().vt, VT_I4);
  EXPECT_EQ(projection.get().lVal, 1);
  ASSERT_EQ(kx->GetPropertyValue(2, &azimuth), S_OK);
  EXPECT_EQ(azimuth.get().vt, VT_R8);
  EXPECT_EQ(azimuth.get().dblVal, 45);
  ASSERT_EQ(kx->GetPropertyValue(1, &target), S_OK);
  ASSERT_EQ(target.get().vt, VT_UNKNOWN);
  ExpectNear({1, 2, 3}, Coords(As<IGeoPoint>(target.get().punkVal).get()), 0);
  // The extent was not set on this perspective keyframe, yet its VARIANT still has the object
  // type.
  ASSERT_EQ(kx->GetPropertyValue(7, &extent), S_OK);
  EXPECT_EQ(extent.get().vt, VT_UNKNOWN);
  Variant bad;
  EXPECT_EQ(kx->GetPropertyValue(8, &bad), E_INVALIDARG);
  EXPECT_EQ(kx->GetPropertyValue(0, nullptr), E_POINTER);

  // Setting takes the same types that reading returns. The distance goes from 10 to 250 and is
  // checked through IKeyframe, the other face of the same object.
  ASSERT_EQ(kx->SetPropertyValue(5, Variant(250.0).get()), S_OK);
  EXPECT_EQ(DoubleValue(k.get(), 5), 250);
  ASSERT_EQ(kx->SetPropertyValue(1, ObjectArg(MakePoint({7, 8, 9}).get()).get()), S_OK);
  ExpectNear({7, 8, 9}, PointValue(k.get(), 1), 0);
}

TEST_F(CameraKeyframeValues, TextByComponent) {
  ComPtr<IKeyframe> k = PerspectiveKeyframe({{1, 2, 3}, 45, 30, 0, 10, 55});
  // Six different numbers show which component a text call touched.
  k->SetEnvelopeValue(7, MakeEnvelope({0, 1, 2, 3, 4, 5}).get());
  ComPtr<IKxKeyframeUI> ui = As<IKxKeyframeUI>(k.get());
  BString text;
  ASSERT_EQ(ui->GetPropertyValueText(0, 0, &text), S_OK);
  EXPECT_EQ(text.utf8(), "Perspective");
  ASSERT_EQ(ui->GetPropertyValueText(1, 2, &text), S_OK);
  EXPECT_EQ(text.utf8(), "3");
  ASSERT_EQ(ui->GetPropertyValueText(1, 7, &text), S_OK);  // any other: the last component
  EXPECT_EQ(text.utf8(), "3");
  EXPECT_EQ(ui->GetPropertyValueText(9, 0, &text), E_INVALIDARG);
  EXPECT_EQ(ui->GetPropertyValueText(0, 0, nullptr), E_POINTER);

  ASSERT_EQ(ui->SetPropertyValueText(0, 0, BString(u"ortho")), S_OK);
  EXPECT_EQ(EnumValue(k.get(), 0), 2);
  // An unknown projection name still returns S_OK but changes nothing, so the 2 set by "ortho"
  // remains.
  ASSERT_EQ(ui->SetPropertyValueText(0, 0, BString(u"Fisheye")), S_OK);
  EXPECT_EQ(EnumValue(k.get(), 0), 2);
  // One component of the ortho extent changes, the rest (z included) stays.
  ASSERT_EQ(ui->SetPropertyValueText(7, 3, BString(u"12")), S_OK);
  // Text components of the extent count minX, minY, maxX, maxY, so component 3 is maxY: 4 becomes
  // 12.
  ExpectNear({0, 1, 2, 3, 12, 5}, EnvelopeValue(k.get(), 7), 0);
  // Text that is no number is accepted and stored as 0, replacing the inclination of 30.
  ASSERT_EQ(ui->SetPropertyValueText(3, 0, BString(u"not a number")), S_OK);
  EXPECT_EQ(DoubleValue(k.get(), 3), 0);
}

}  // namespace
}  // namespace bookmark_test
