// The layer keyframe's own values: defaults, points held as the keyframe's own copies,
// the transparency without range check, and IClone (Assign, IsEqual, Clone).
#include "layer_scene_support.h"
#include "support/test_object.h"

#include <functional>

using namespace layer_scene_test;

namespace {

// A point of a class of its own that answers IGeoPoint only (no IClone).
class BarePoint final : public test_support::TestObject<IGeoPoint> {
 public:
  // Reports 7, 8 and, through GetZ, 9 whatever was put before. These numbers appear in no value
  // the tests store, so a keyframe that copied coordinates one by one instead of cloning would
  // show up as {7, 8, 9}.
  HRESULT QueryCoords(double* x, double* y) override {
    *x = 7;
    *y = 8;
    return S_OK;
  }
  HRESULT PutCoords(double, double) override { return S_OK; }
  HRESULT GetX(double* x) override { return *x = 7, S_OK; }
  HRESULT PutX(double) override { return S_OK; }
  HRESULT GetY(double* y) override { return *y = 8, S_OK; }
  HRESULT PutY(double) override { return S_OK; }
  HRESULT GetZ(double* z) override { return *z = 9, S_OK; }
  HRESULT PutZ(double) override { return S_OK; }
  // Never empty, so a refusal of this point cannot be put down to missing coordinates.
  HRESULT IsEmpty(VARIANT_BOOL* empty) override { return *empty = VARIANT_FALSE, S_OK; }
  HRESULT SetEmpty() override { return S_OK; }
};

TEST(LayerValues, NewKeyframeHoldsTheDefaults) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  // The property indexes used throughout: 0 visibility, 1 transparency, 2 translation, 3 scale, 4
  // rotation, 5 centre. Each index answers only to the accessor of its own type: Boolean, Long or
  // Point.
  EXPECT_EQ(BooleanValue(k.get(), 0), VARIANT_TRUE);
  EXPECT_EQ(LongValue(k.get(), 1), 0);
  EXPECT_EQ(PointValue(k.get(), 2), (WKSPointZ{0, 0, 0}));
  // Scale starts at 1 on each axis, the neutral factor, while the other three points start at
  // zero. Together they leave a layer where and as it is.
  EXPECT_EQ(PointValue(k.get(), 3), (WKSPointZ{1, 1, 1}));
  EXPECT_EQ(PointValue(k.get(), 4), (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(PointValue(k.get(), 5), (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(ObjectChanged(k.get()), VARIANT_FALSE);
  EXPECT_EQ(ActiveProperties(k.get()), (std::vector<LONG>{0, 1, 2, 3, 4, 5}));
}

TEST(LayerValues, AnimationTypeIsTheLayerType) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ComPtr<IAnimationType> type;
  ASSERT_EQ(k->GetAnimationType(type.put()), S_OK);
  ComPtr<IUidObject> id;
  ASSERT_EQ(type->GetClassId(id.put()), S_OK);
  GUID guid{};
  LONG sub = -1;
  id->GetGuid(&guid, &sub);
  EXPECT_EQ(guid, CLSID_AnimationTypeLayer);
  EXPECT_EQ(k->GetAnimationType(static_cast<IAnimationType**>(nullptr)), E_POINTER);
}

TEST(LayerValues, TransparencyIsStoredWithoutRangeCheck) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  // One value above 100 percent, one below zero and the largest 32-bit LONG: each must come back
  // unchanged, neither clamped nor refused.
  for (LONG percent : {LONG(250), LONG(-5), LONG(0x7FFFFFFF)}) {
    ASSERT_EQ(k->SetLongValue(1, percent), S_OK);
    EXPECT_EQ(LongValue(k.get(), 1), percent);
  }
}

TEST(LayerValues, PointsGoInAndOutAsCopies) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ComPtr<IGeoPoint> given = MakePoint({1, 2, 3});
  ASSERT_EQ(k->SetPointValue(2, given.get()), S_OK);
  // PutCoords touches x and y only, so a keyframe that kept the caller's pointer would now read
  // {50, 60, 3}.
  given->PutCoords(50, 60);  // the caller's point is not the stored one
  EXPECT_EQ(PointValue(k.get(), 2), (WKSPointZ{1, 2, 3}));

  ComPtr<IGeoPoint> out;
  ASSERT_EQ(k->GetPointValue(2, out.put()), S_OK);
  EXPECT_NE(out.get(), given.get());
  // The point handed out has to be Z aware, because the third coordinate carries part of the value
  // (3 here).
  VARIANT_BOOL aware = VARIANT_FALSE;
  ASSERT_EQ(out.query<IGeoZAware>()->GetZAware(&aware), S_OK);
  EXPECT_EQ(aware, VARIANT_TRUE);
  // Were the stored point itself handed out, the next read would give {1, 2, 99}.
  out->PutZ(99);  // nor is the one handed out
  EXPECT_EQ(PointValue(k.get(), 2), (WKSPointZ{1, 2, 3}));
}

TEST(LayerValues, EachPointPropertyHasItsOwnPoint) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  const WKSPointZ values[] = {{1, 2, 3}, {4, 5, 6}, {10, 20, 30}, {-1, -2, -3}};
  // All four points are written before the first is read back. If two properties shared one point,
  // the earlier index would show the later value.
  for (LONG i = 0; i < 4; ++i) ASSERT_EQ(k->SetPointValue(2 + i, MakePoint(values[i]).get()), S_OK);
  // The + binds tighter than <<, so a failure prints the property index, 2 to 5.
  for (LONG i = 0; i < 4; ++i) EXPECT_EQ(PointValue(k.get(), 2 + i), values[i]) << 2 + i;
}

TEST(LayerValues, APointWithoutCloneIsRefusedAndTheOldOneKept) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  // {2, 2, 2} differs from the default scale {1, 1, 1}, so the last check tells a kept value from
  // one reset by the failed call.
  ASSERT_EQ(k->SetPointValue(3, MakePoint({2, 2, 2}).get()), S_OK);
  ComPtr<IGeoPoint> bare = ComPtr<IGeoPoint>::adopt(new BarePoint);
  EXPECT_EQ(k->SetPointValue(3, bare.get()), E_INVALIDARG);
  EXPECT_EQ(PointValue(k.get(), 3), (WKSPointZ{2, 2, 2}));
}

// ---- IClone ---------------------------------------------------------------------------

const LayerValues kSample{VARIANT_FALSE, 40, {1, 2, 3}, {2, 2, 0.5}, {10, 20, 30}, {5, 5, 0}};

TEST(LayerClone, CloneIsEqualNotIdenticalAndIndependent) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  // Every value in kSample differs from its default, so a value that Clone left out would stay at
  // the default and make the comparison fail.
  SetLayerValues(k.get(), kSample);
  k->SetTimeStamp(4.5);
  k->SetName(BString(u"Fade").get());
  k->SetActiveProperties(MakeLongList({1, 4}).get());

  ComPtr<IClone> copy;
  ASSERT_EQ(k.query<IClone>()->Clone(copy.put()), S_OK);
  ComPtr<IKeyframe> clone = copy.query<IKeyframe>();
  ASSERT_TRUE(clone);
  EXPECT_TRUE(ValuesEqual(k.get(), clone.get()));
  // Starts as VARIANT_TRUE so that the expected VARIANT_FALSE must have been written by the call.
  VARIANT_BOOL identical = VARIANT_TRUE;
  EXPECT_EQ(copy->IsIdentical(k.query<IClone>().get(), &identical), S_OK);
  EXPECT_EQ(identical, VARIANT_FALSE);
  // Time, name and active flags are read one by one because equality ignores them; ValuesEqual
  // alone would not notice if Clone dropped them.
  double time = 0;
  clone->GetTimeStamp(&time);
  EXPECT_EQ(time, 4.5);
  BString name;
  clone->GetName(&name);
  EXPECT_EQ(name.utf8(), "Fade");
  EXPECT_EQ(ActiveProperties(clone.get()), (std::vector<LONG>{1, 4}));

  // A changed clone must leave the source's rotation at {10, 20, 30}; a clone sharing the source's
  // points would turn both to {0, 0, 90}.
  ASSERT_EQ(clone->SetPointValue(4, MakePoint({0, 0, 90}).get()), S_OK);
  EXPECT_EQ(PointValue(k.get(), 4), (WKSPointZ{10, 20, 30}));
  EXPECT_FALSE(ValuesEqual(k.get(), clone.get()));
}

// The target starts with defaults, and one value of each kind is checked after Assign. Moving the
// source's centre to {9, 9, 9} afterwards then shows whether the target holds coordinates of its
// own or the source's point.
TEST(LayerClone, AssignCopiesValuesIntoTheKeyframesOwnPoints) {
  ComPtr<IKeyframe> source = NewLayerKeyframe();
  SetLayerValues(source.get(), kSample);
  ComPtr<IKeyframe> target = NewLayerKeyframe();
  ASSERT_EQ(target.query<IClone>()->Assign(source.query<IClone>().get()), S_OK);
  EXPECT_EQ(BooleanValue(target.get(), 0), VARIANT_FALSE);
  EXPECT_EQ(LongValue(target.get(), 1), 40);
  EXPECT_EQ(PointValue(target.get(), 5), (WKSPointZ{5, 5, 0}));
  source->SetPointValue(5, MakePoint({9, 9, 9}).get());
  EXPECT_EQ(PointValue(target.get(), 5), (WKSPointZ{5, 5, 0}));
}

// Each value on its own makes the keyframes differ.
TEST(LayerClone, EveryValueTakesPartInEquality) {
  // Each entry moves one property a small step away from kSample, for example transparency from 40
  // to 41 or the z scale from 0.5 to 0.25. A new keyframe property that counts in equality needs
  // an entry here.
  const std::pair<const char*, std::function<void(IKeyframe*)>> changes[] = {
      {"visibility", [](IKeyframe* k) { k->SetBooleanValue(0, VARIANT_TRUE); }},
      {"transparency", [](IKeyframe* k) { k->SetLongValue(1, 41); }},
      {"translation", [](IKeyframe* k) { k->SetPointValue(2, MakePoint({1, 2, 3.5}).get()); }},
      {"scale", [](IKeyframe* k) { k->SetPointValue(3, MakePoint({2, 2, 0.25}).get()); }},
      {"rotation", [](IKeyframe* k) { k->SetPointValue(4, MakePoint({10, 21, 30}).get()); }},
      {"centre", [](IKeyframe* k) { k->SetPointValue(5, MakePoint({5, 6, 0}).get()); }},
  };
  ComPtr<IKeyframe> reference = NewLayerKeyframe();
  SetLayerValues(reference.get(), kSample);
  for (const auto& [what, change] : changes) {
    // A fresh keyframe for each entry keeps the changes from adding up. The equality check before
    // the change proves that the difference found afterwards comes from that change alone.
    ComPtr<IKeyframe> other = NewLayerKeyframe();
    SetLayerValues(other.get(), kSample);
    ASSERT_TRUE(ValuesEqual(reference.get(), other.get())) << what;
    change(other.get());
    EXPECT_FALSE(ValuesEqual(reference.get(), other.get())) << what;
  }
}

// The reverse of the previous test: two default keyframes stay equal though time, name and one
// active flag differ. Code that compares keyframes through IsEqual therefore learns nothing about
// these three.
TEST(LayerClone, NameTimeAndFlagsDoNotTakePartInEquality) {
  ComPtr<IKeyframe> a = NewLayerKeyframe(), b = NewLayerKeyframe();
  b->SetTimeStamp(3);
  b->SetName(BString(u"other").get());
  b->SetPropertyActive(2, VARIANT_FALSE);
  EXPECT_TRUE(ValuesEqual(a.get(), b.get()));
}

TEST(LayerClone, OtherClassesAndNullAreRefused) {
  ComPtr<IClone> layer = NewLayerKeyframe().query<IClone>();
  ComPtr<IClone> scene = NewSceneKeyframe().query<IClone>();
  ComPtr<IClone> point = com_query<IClone>(MakePoint({1, 2, 3}).get());
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the check of the flag further down
  // shows that a refused comparison wrote to it.
  VARIANT_BOOL flag = 7;
  EXPECT_EQ(layer->Assign(nullptr), E_INVALIDARG);
  // The scene keyframe and the point both offer IClone, so having that interface is not enough:
  // the argument must be a layer keyframe.
  EXPECT_EQ(layer->Assign(scene.get()), E_INVALIDARG);
  EXPECT_EQ(layer->Assign(point.get()), E_INVALIDARG);
  EXPECT_EQ(layer->IsEqual(scene.get(), &flag), E_INVALIDARG);
  EXPECT_EQ(layer->IsEqual(nullptr, &flag), E_INVALIDARG);
  // Here the other object is valid and only the result pointer is missing, which gives E_POINTER
  // instead of E_INVALIDARG.
  EXPECT_EQ(layer->IsEqual(layer.get(), nullptr), E_POINTER);
  EXPECT_EQ(layer->IsIdentical(nullptr, &flag), E_INVALIDARG);
  EXPECT_EQ(flag, VARIANT_FALSE);
  EXPECT_EQ(layer->Clone(nullptr), E_POINTER);
}

}  // namespace
