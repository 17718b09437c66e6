// The scene keyframe's own values: defaults, the sun angles in whole degrees over a
// vector held in radians, the contrast, the background colour held as its RGB value, and
// IClone (Assign, IsEqual, Clone).
#include "layer_scene_support.h"

#include <cmath>
#include <functional>

using namespace layer_scene_test;

namespace {

// Exercises a scene keyframe on its own, with no host scene behind it, through its typed setters
// and getters. Properties are addressed by index: 0 the exaggeration, 1 the azimuth, 2 the
// inclination, 3 the contrast, 4 the background colour. A test creates a fresh keyframe, writes
// through one interface and reads back through helpers such as LongValue and ColorValue. The clone
// tests share SetSample, which gives each property a value unlike its default, so that a copy or
// comparison that skipped one would show.
TEST(SceneValues, NewKeyframeHoldsTheDefaults) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  EXPECT_EQ(DoubleValue(k.get(), 0), 1.0);
  // The normalised (1, 1, 1): azimuth 45 degrees, inclination atan(1 / sqrt 2) = 35.26.
  EXPECT_EQ(LongValue(k.get(), 1), 45);
  EXPECT_EQ(LongValue(k.get(), 2), 35);
  EXPECT_EQ(LongValue(k.get(), 3), 50);
  EXPECT_EQ(ColorValue(k.get(), 4), 0xFFFFFF);
  EXPECT_EQ(ObjectChanged(k.get()), VARIANT_FALSE);
  EXPECT_EQ(ActiveProperties(k.get()), (std::vector<LONG>{0, 1, 2, 3, 4}));
}

TEST(SceneValues, AnimationTypeIsTheSceneType) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  ComPtr<IAnimationType> type;
  ASSERT_EQ(k->GetAnimationType(type.put()), S_OK);
  LONG count = 0;
  type->GetPropertyCount(&count);
  EXPECT_EQ(count, 5);
  ComPtr<IUidObject> id;
  ASSERT_EQ(type->GetClassId(id.put()), S_OK);
  GUID guid{};
  LONG sub = -1;
  id->GetGuid(&guid, &sub);
  EXPECT_EQ(guid, CLSID_AnimationTypeScene);
}

// The scene type has no enumerated property: the enumeration getter finds no value.
TEST(SceneValues, EnumGetterFindsNoValue) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  for (LONG index = 0; index < 5; ++index) {
    // S_FALSE counts as success for SUCCEEDED, so a caller may go on to use the variable; 77 must
    // still be there to prove that nothing was written.
    LONG value = 77;
    EXPECT_EQ(k->GetEnumValue(index, &value), S_FALSE) << index;
    EXPECT_EQ(value, 77);
  }
}

TEST(SceneValues, ContrastAndExaggerationAreStoredAsGiven) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  // Negative and large values come back unchanged: the setter neither clamps nor refuses them.
  for (LONG contrast : {LONG(-7), LONG(0), LONG(250)}) {
    ASSERT_EQ(k->SetLongValue(3, contrast), S_OK);
    EXPECT_EQ(LongValue(k.get(), 3), contrast);
  }
  ASSERT_EQ(k->SetDoubleValue(0, 2.75), S_OK);
  EXPECT_EQ(DoubleValue(k.get(), 0), 2.75);
}

// Whole degrees read back as they were set, although the vector holds radians and the
// reading truncates (45 degrees comes back from radians as 44.99999999999999).
TEST(SceneValues, WholeDegreesSurviveTheRadiansRoundTrip) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  for (LONG azimuth : {0, 1, 10, 45, 90, 120, 180, 200, 300, 359}) {
    ASSERT_EQ(k->SetLongValue(1, azimuth), S_OK);
    EXPECT_EQ(LongValue(k.get(), 1), azimuth) << "azimuth";
  }
  // At 90 or -90 a direction is vertical and every azimuth describes it equally; the list ends one
  // degree short on both sides.
  for (LONG inclination : {-89, -45, -30, -1, 0, 1, 20, 45, 60, 89}) {
    ASSERT_EQ(k->SetLongValue(2, inclination), S_OK);
    EXPECT_EQ(LongValue(k.get(), 2), inclination) << "inclination";
    // 359 is the last azimuth set by the loop above, so both loops must use the same keyframe. The
    // two angles share one vector, and a change of inclination may not cost the azimuth a degree
    // through truncation.
    EXPECT_EQ(LongValue(k.get(), 1), 359) << "the azimuth is kept";
  }
}

// Whole turns come back as azimuth 0, never 360 (720 degrees once read back as 360, the
// radians falling one step short of a full turn); the text cell shows what is stored.
TEST(SceneValues, WholeTurnsReadBackAsAzimuthZero) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  // A turn backwards counts as well, and 66600000 is 185000 * 360, a large angle whose rounding
  // error in radians is far greater than that of a single turn.
  for (LONG azimuth : {360, 720, 1080, -360, 66600000}) {
    ASSERT_EQ(k->SetLongValue(1, azimuth), S_OK);
    EXPECT_EQ(LongValue(k.get(), 1), 0) << azimuth;
  }
  ComPtr<IKxKeyframeUI> cells = com_query<IKxKeyframeUI>(k.get());
  // 666e5 is 66600000 written with an exponent, so the text route reaches the same whole-turn case
  // through another interface of the same object.
  ASSERT_EQ(cells->SetPropertyValueText(1, 0, BString(u"666e5")), S_OK);
  BString shown;
  ASSERT_EQ(cells->GetPropertyValueText(1, 0, &shown), S_OK);
  EXPECT_EQ(std::u16string(shown.get(), shown.Length()), u"0");
}

TEST(SceneValues, ColorGoesInAndOutAsItsRgbValue) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  ComPtr<IHostColor> given = MakeColor(0x204080);
  ASSERT_EQ(k->SetColorValue(4, given.get()), S_OK);
  // The keyframe may not follow later changes to the caller's colour object.
  given->PutRGB(0);
  EXPECT_EQ(ColorValue(k.get(), 4), 0x204080);

  ComPtr<IHostColor> first, second;
  ASSERT_EQ(k->GetColorValue(4, first.put()), S_OK);
  ASSERT_EQ(k->GetColorValue(4, second.put()), S_OK);
  // Each get hands out a new object, so a caller may alter the one it received without reaching
  // the keyframe or another caller.
  EXPECT_NE(first.get(), second.get());
  first->PutRGB(0x00FF00);
  EXPECT_EQ(ColorValue(k.get(), 4), 0x204080);
  EXPECT_EQ(k->SetColorValue(4, nullptr), E_INVALIDARG);
  EXPECT_EQ(ColorValue(k.get(), 4), 0x204080);
}

// ---- IClone ---------------------------------------------------------------------------

void SetSample(IKeyframe* k) {
  // A failed ASSERT here leaves only this helper; the calling test goes on with a partly filled
  // keyframe.
  ASSERT_EQ(k->SetDoubleValue(0, 2.5), S_OK);
  ASSERT_EQ(k->SetLongValue(1, 120), S_OK);
  ASSERT_EQ(k->SetLongValue(2, 30), S_OK);
  ASSERT_EQ(k->SetLongValue(3, 70), S_OK);
  ASSERT_EQ(k->SetColorValue(4, MakeColor(0x336699).get()), S_OK);
}

TEST(SceneClone, CloneIsEqualAndIndependent) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  SetSample(k.get());
  ComPtr<IClone> copy;
  ASSERT_EQ(k.query<IClone>()->Clone(copy.put()), S_OK);
  ComPtr<IKeyframe> clone = copy.query<IKeyframe>();
  ASSERT_TRUE(clone);
  EXPECT_TRUE(ValuesEqual(k.get(), clone.get()));
  EXPECT_EQ(DoubleValue(clone.get(), 0), 2.5);
  EXPECT_EQ(LongValue(clone.get(), 3), 70);
  EXPECT_EQ(ColorValue(clone.get(), 4), 0x336699);

  // The clone is changed and the original inspected: its colour must stay 0x336699, and its
  // azimuth of 120 must differ from the clone's 10.
  clone->SetLongValue(1, 10);
  clone->SetColorValue(4, MakeColor(0).get());
  EXPECT_EQ(ColorValue(k.get(), 4), 0x336699);
  EXPECT_NE(LongValue(k.get(), 1), LongValue(clone.get(), 1));
}

TEST(SceneClone, EveryValueTakesPartInEquality) {
  // One small step per property away from SetSample, such as azimuth 120 to 121 or colour 0x336699
  // to 0x336698, so a coarse comparison would fail too.
  const std::pair<const char*, std::function<void(IKeyframe*)>> changes[] = {
      {"exaggeration", [](IKeyframe* k) { k->SetDoubleValue(0, 2.25); }},
      {"azimuth", [](IKeyframe* k) { k->SetLongValue(1, 121); }},
      {"inclination", [](IKeyframe* k) { k->SetLongValue(2, 31); }},
      {"contrast", [](IKeyframe* k) { k->SetLongValue(3, 71); }},
      {"colour", [](IKeyframe* k) { k->SetColorValue(4, MakeColor(0x336698).get()); }},
  };
  ComPtr<IKeyframe> reference = NewSceneKeyframe();
  SetSample(reference.get());
  for (const auto& [what, change] : changes) {
    ComPtr<IKeyframe> other = NewSceneKeyframe();
    SetSample(other.get());
    // Equality before the change shows that the inequality after it comes from that change alone;
    // a new keyframe per round keeps the changes from adding up.
    ASSERT_TRUE(ValuesEqual(reference.get(), other.get())) << what;
    change(other.get());
    EXPECT_FALSE(ValuesEqual(reference.get(), other.get())) << what;
  }
}

TEST(SceneClone, OtherClassesAreRefused) {
  ComPtr<IClone> scene = NewSceneKeyframe().query<IClone>();
  ComPtr<IClone> layer = NewLayerKeyframe().query<IClone>();
  VARIANT_BOOL flag = 7;
  // The layer keyframe offers IClone too, so the refusal must rest on the class of the source.
  // Null gets the same code, E_INVALIDARG and not E_POINTER.
  EXPECT_EQ(scene->Assign(layer.get()), E_INVALIDARG);
  EXPECT_EQ(scene->Assign(nullptr), E_INVALIDARG);
  EXPECT_EQ(scene->IsEqual(layer.get(), &flag), E_INVALIDARG);
}

}  // namespace
