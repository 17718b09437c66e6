// The common keyframe rules and the value conversion through the library's own keyframe
// classes and animation types, created by class identifier as a host does. A class that
// is not in the library's object map yet is skipped.
#include "keyframes_support.h"
#include "obcore/obcore.h"
#include "stratix/interfaces/classes.h"
#include "support/error_info.h"
#include "test_keyframe.h"

namespace keyframe_test {
namespace {

// One row of the parameter table. Valid property indices run from 0 to count - 1, so with count 8
// index 7 is the last good one and 8 the first bad one; type is the class whose singleton the
// keyframe must report.
struct KeyframeClass {
  const char* name;
  const CLSID* clsid;
  const CLSID* type;
  LONG count;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the struct's raw
// bytes.
void PrintTo(const KeyframeClass& c, std::ostream* os) { *os << c.name; }

// The count repeats what the animation type reports, and AnimationTypeIsTheTypeSingleton compares
// the two, so a property added to a class must be counted here too.
const KeyframeClass kKeyframeClasses[] = {
    {"TestKeyframe", &CLSID_TestKeyframe, &CLSID_TestAnimationType, 8},
    {"Bookmark3D", &CLSID_Bookmark3D, &CLSID_AnimationTypeCamera, 8},
    {"LayerKeyframe", &CLSID_LayerKeyframe, &CLSID_AnimationTypeLayer, 6},
    {"SceneKeyframe", &CLSID_SceneKeyframe, &CLSID_AnimationTypeScene, 5},
};

class CommonRules : public KeyframeTest, public testing::WithParamInterface<KeyframeClass> {
 protected:
  void SetUp() override {
    KeyframeTest::SetUp();
    keyframe = ObCreate<IKeyframe>(*GetParam().clsid);
    // Skipping in SetUp keeps gtest from running the test body, so the tests can use keyframe
    // without a null check; TearDown still runs.
    if (!keyframe) GTEST_SKIP() << GetParam().name << " is not in the library yet";
  }
  void TearDown() override {
    // gtest destroys the fixture's members only after TearDown, so the keyframe must be released
    // here or the base class would count it as a leak.
    keyframe = nullptr;
    KeyframeTest::TearDown();
  }
  LONG Count() const { return GetParam().count; }
  ComPtr<IKeyframe> keyframe;
};

TEST_P(CommonRules, NewKeyframeHasEveryPropertyActiveInOrder) {
  std::vector<LONG> all;
  for (LONG i = 0; i < Count(); ++i) all.push_back(i);
  EXPECT_EQ(ActiveProperties(keyframe.get()), all);
}

TEST_P(CommonRules, ActiveListStopsAtTheFirstBadIndex) {
  // Index 1 is accepted before the bad one is reached and stays active although the call fails.
  // For a count of 8 the list is {1, 9} and {1} remains.
  EXPECT_EQ(keyframe->SetActiveProperties(MakeLongList({1, Count() + 1}).get()), E_FAIL);
  EXPECT_EQ(ActiveProperties(keyframe.get()), (std::vector<LONG>{1}));
  EXPECT_EQ(keyframe->SetActiveProperties(nullptr), E_INVALIDARG);
}

TEST_P(CommonRules, ActiveFlagIndexOutOfRangeIsAFailure) {
  VARIANT_BOOL active = VARIANT_FALSE;
  for (LONG bad : {LONG(-1), Count()}) {
    EXPECT_EQ(keyframe->GetPropertyActive(bad, &active), E_FAIL);
    EXPECT_EQ(keyframe->SetPropertyActive(bad, VARIANT_TRUE), E_FAIL);
  }
  EXPECT_EQ(keyframe->GetPropertyActive(0, nullptr), E_POINTER);
}

TEST_P(CommonRules, AnimationTypeIsTheTypeSingleton) {
  ComPtr<IAnimationType> type;
  ASSERT_EQ(keyframe->GetAnimationType(type.put()), S_OK);
  ComPtr<IAnimationType> singleton = ObCreate<IAnimationType>(*GetParam().type);
  ASSERT_TRUE(singleton);
  EXPECT_TRUE(com_same_object(type.get(), singleton.get()));
  LONG count = 0;
  ASSERT_EQ(type->GetPropertyCount(&count), S_OK);
  EXPECT_EQ(count, Count());
  ComPtr<IKxAnimationType> kxType;
  ASSERT_EQ(keyframe.query<IKxKeyframe>()->GetAnimationType(kxType.put()), S_OK);
  EXPECT_TRUE(com_same_object(kxType.get(), singleton.get()));
}

TEST_P(CommonRules, KxObjectOperationsRejectContainersThatAreNoScene) {
  ComPtr<IKxKeyframe> kx = keyframe.query<IKxKeyframe>();
  ASSERT_TRUE(kx);
  // A long array is a live object that is no scene, so the loop covers both a missing container
  // and one of the wrong kind.
  ComPtr<IUnknown> notAScene = MakeLongList({}).query<IUnknown>();
  ComPtr<IUnknown> object = MakePoint(0, 0, 0).query<IUnknown>();
  for (IUnknown* container : {static_cast<IUnknown*>(nullptr), notAScene.get()}) {
    EXPECT_EQ(kx->ApplyToObject(container, ObjectArg(object.get())), E_INVALIDARG);
    EXPECT_EQ(kx->CaptureFromObject(container, ObjectArg(object.get())), E_INVALIDARG);
    EXPECT_EQ(kx->Interpolate(nullptr, container, ObjectArg(object.get()), 0, 0, keyframe.get(),
                              nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(kx->RefreshObject(container, ObjectArg(object.get())), E_INVALIDARG);
  }
}

TEST_P(CommonRules, InterpolateBeforeOwnTimeIsOutsideTheSegment) {
  // The keyframe's time is 10 and the time asked for is 9. S_FALSE is a success code, so it has to
  // be compared exactly; SUCCEEDED could not tell it from S_OK.
  keyframe->SetTimeStamp(10);
  StubScene scene;
  ComPtr<IUnknown> object = MakePoint(0, 0, 0).query<IUnknown>();
  for (LONG property = 0; property < Count(); ++property)
    EXPECT_EQ(keyframe->Interpolate(&scene, ObjectArg(object.get()), property, 9, keyframe.get(),
                                    nullptr, nullptr),
              S_FALSE);
  // The time is now the keyframe's own, 10, so the refusal comes from the index, which is one past
  // the last.
  EXPECT_EQ(keyframe->Interpolate(&scene, ObjectArg(object.get()), Count(), 10, keyframe.get(),
                                  nullptr, nullptr),
            E_INVALIDARG);
}

// A bad index or a value that does not convert is refused the same way by every class,
// and the thread's error object says which it was.
TEST_P(CommonRules, ValueRefusalsSayWhy) {
  ComPtr<IAnimationType> type;
  ASSERT_EQ(keyframe->GetAnimationType(type.put()), S_OK);
  LONG doubleIndex = -1;
  for (LONG i = 0; i < Count() && doubleIndex < 0; ++i) {
    LONG valueType = 0;
    type->GetPropertyType(i, &valueType);
    if (valueType == PropertyTypeDouble) doubleIndex = i;
  }
  ComPtr<IKxKeyframe> kx = keyframe.query<IKxKeyframe>();
  ComPtr<IKxKeyframeUI> ui = keyframe.query<IKxKeyframeUI>();
  ASSERT_TRUE(kx && ui);
  // Clears any error object left on this thread, so an old one cannot satisfy the checks.
  SetErrorInfo(0, nullptr);
  // The guid must name the interface whose method refused the call, so a bad index is reported
  // under IID_IKxKeyframe or IID_IKxKeyframeUI depending on which one was used.
  auto expectError = [](const IID& iid, const std::string& description) {
    const test_support::ThreadError error = test_support::TakeThreadError();
    EXPECT_EQ(error.description, description);
    EXPECT_EQ(error.source, "zephraStratix.Keyframe");
    EXPECT_EQ(error.guid, iid);
  };

  Variant one(1.0);
  EXPECT_EQ(kx->SetPropertyValue(Count(), one.get()), E_INVALIDARG);
  expectError(IID_IKxKeyframe, "Keyframe.SetPropertyValue: no property at index (" +
                                   std::to_string(Count()) + ")");
  BString text(u"1");
  EXPECT_EQ(ui->SetPropertyValueText(-1, 0, text), E_INVALIDARG);
  expectError(IID_IKxKeyframeUI, "Keyframe.SetPropertyValueText: no property at index (-1)");
  if (doubleIndex >= 0) {
    Variant word(u"abc");
    EXPECT_EQ(kx->SetPropertyValue(doubleIndex, word.get()), E_INVALIDARG);
    expectError(IID_IKxKeyframe,
                "Keyframe.SetPropertyValue: value does not convert to a number (VT_BSTR \"abc\")");
  }
}

// Clone: equal, not identical; no object shared. Envelopes are given defined bounds first
// and z bounds (an envelope value that was never set holds NaN and equals nothing).
TEST_P(CommonRules, CloneIsEqualNotIdenticalAndSharesNoObject) {
  ComPtr<IAnimationType> type;
  ASSERT_EQ(keyframe->GetAnimationType(type.put()), S_OK);
  LONG pointIndex = -1;
  // There is no early exit: each envelope has to be given bounds, while only the first point index
  // is kept.
  for (LONG i = 0; i < Count(); ++i) {
    LONG valueType = 0;
    type->GetPropertyType(i, &valueType);
    if (valueType == PropertyTypeEnvelope) {
      ComPtr<IGeoEnvelope> envelope = MakeRect(1, 2, 3, 4);
      envelope->PutZMin(0);
      envelope->PutZMax(0);
      EXPECT_EQ(keyframe->SetEnvelopeValue(i, envelope.get()), S_OK);
    }
    if (valueType == PropertyTypePoint && pointIndex < 0) pointIndex = i;
  }
  if (pointIndex >= 0) {
    EXPECT_EQ(keyframe->SetPointValue(pointIndex, MakePoint(1, 2, 3).get()), S_OK);
  }

  ComPtr<IClone> source = keyframe.query<IClone>();
  ComPtr<IClone> copy;
  ASSERT_EQ(source->Clone(copy.put()), S_OK);
  VARIANT_BOOL flag = VARIANT_FALSE;
  ASSERT_EQ(source->IsEqual(copy.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  ASSERT_EQ(source->IsIdentical(copy.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);

  if (pointIndex >= 0) {
    // Writing 7, 8, 9 through the clone would show up in the original if the two held the same
    // point; the original must still read 1, 2, 3.
    ComPtr<IKeyframe> clone = copy.query<IKeyframe>();
    ASSERT_EQ(clone->SetPointValue(pointIndex, MakePoint(7, 8, 9).get()), S_OK);
    ComPtr<IGeoPoint> point;
    ASSERT_EQ(keyframe->GetPointValue(pointIndex, point.put()), S_OK);
    EXPECT_EQ(Coords(point.get()), (WKSPointZ{1, 2, 3}));
  }
  // Another class's keyframe cannot be assigned or compared.
  ComPtr<IClone> other = ObCreate<IClone>(CLSID_OtherTestKeyframe);
  EXPECT_EQ(source->Assign(other.get()), E_INVALIDARG);
  EXPECT_EQ(source->IsEqual(other.get(), &flag), E_INVALIDARG);
}

// The suffix of each test name comes from the class name, as in
// Keyframes/CommonRules.ValueRefusalsSayWhy/Bookmark3D. gtest accepts only letters, digits and
// underscores there and needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(Keyframes, CommonRules, testing::ValuesIn(kKeyframeClasses),
                         [](const testing::TestParamInfo<KeyframeClass>& info) {
                           return std::string(info.param.name);
                         });

// ---- The conversion through the library's types and keyframes ------------------------------

class RealConversion : public KeyframeTest {
 protected:
  void TearDown() override {
    type = nullptr;
    keyframe = nullptr;
    KeyframeTest::TearDown();
  }
  // The type's UI face, or a skip.
  bool UseType(const CLSID& clsid) {
    type = ObCreate<IKxAnimationTypeUI>(clsid);
    return bool(type);
  }
  // Returns false instead of skipping, because GTEST_SKIP returns from the function it stands in
  // and would not end the test from here.
  bool UseKeyframe(const CLSID& clsid) {
    keyframe = ObCreate<IKeyframe>(clsid);
    return bool(keyframe);
  }
  std::u16string Caption(LONG index, LONG component) {
    BSTR caption = nullptr;
    EXPECT_EQ(type->GetPropertyComponentCaption(index, component, &caption), S_OK);
    return TakeText(caption);
  }
  HRESULT SetText(LONG index, LONG component, const OLECHAR* text) {
    BString value(text);
    return keyframe.query<IKxKeyframeUI>()->SetPropertyValueText(index, component, value);
  }

  ComPtr<IKxAnimationTypeUI> type;
  ComPtr<IKeyframe> keyframe;
};

// Must be expanded in the test body itself, because GTEST_SKIP returns from the enclosing
// function. The #clsid form puts the identifier's name into the message.
#define REQUIRE_TYPE(clsid) \
  if (!UseType(clsid)) GTEST_SKIP() << #clsid " is not in the library yet"
#define REQUIRE_KEYFRAME(clsid) \
  if (!UseKeyframe(clsid)) GTEST_SKIP() << #clsid " is not in the library yet"

TEST_F(RealConversion, CameraCaptions) {
  REQUIRE_TYPE(CLSID_AnimationTypeCamera);
  // A property with components is captioned as name, colon, component. Component 7 lies beyond x,
  // y and z and is still expected to read Z, not to be refused.
  EXPECT_EQ(Caption(1, 7), u"Target:Z");
  EXPECT_EQ(Caption(7, 3), u"Ortho Extent:Max Y");
  EXPECT_EQ(Caption(2, 0), u"Azimuth");
}

TEST_F(RealConversion, LayerCaptions) {
  REQUIRE_TYPE(CLSID_AnimationTypeLayer);
  EXPECT_EQ(Caption(1, 0), u"Transparency");
  EXPECT_EQ(Caption(2, 1), u"Translation:Y");
}

TEST_F(RealConversion, SceneCaptions) {
  REQUIRE_TYPE(CLSID_AnimationTypeScene);
  EXPECT_EQ(Caption(4, 1), u"Background Color:Green");
  LONG count = 0;
  // The scene type has properties 0 to 4, so 5 is the first index refused.
  EXPECT_EQ(type->GetPropertyComponentCount(5, &count), E_INVALIDARG);
}

TEST_F(RealConversion, Choices) {
  struct Case {
    const CLSID* type;
    const char* name;
    std::vector<std::u16string> choices;
  };
  const Case cases[] = {
      {&CLSID_AnimationTypeCamera, "camera", {u"Perspective", u"Ortho"}},
      {&CLSID_AnimationTypeLayer, "layer", {u"Yes", u"No"}},
      {&CLSID_AnimationTypeScene, "scene", {}},
  };
  int tested = 0;
  for (const Case& c : cases) {
    if (!UseType(*c.type)) continue;
    ++tested;
    ComPtr<IStringArray> choices;
    // A property without choices still succeeds but hands back a null array, which Elements turns
    // into the empty list expected for the scene.
    EXPECT_EQ(type->GetPropertyValueChoices(0, 0, choices.put()), S_OK) << c.name;
    EXPECT_EQ(bool(choices), !c.choices.empty()) << c.name;
    EXPECT_EQ(Elements(choices.get()), c.choices) << c.name;
  }
  if (tested == 0) GTEST_SKIP() << "no animation type is in the library yet";
}

TEST_F(RealConversion, LayerVisibilityFromText) {
  REQUIRE_KEYFRAME(CLSID_LayerKeyframe);
  VARIANT_BOOL visible = VARIANT_FALSE;
  // A word outside the Yes and No choices is accepted and reads as false; a lower-case yes then
  // has to turn the flag on.
  ASSERT_EQ(SetText(0, 0, u"Nein"), S_OK);
  keyframe->GetBooleanValue(0, &visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
  ASSERT_EQ(SetText(0, 0, u"yes"), S_OK);
  keyframe->GetBooleanValue(0, &visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
}

TEST_F(RealConversion, CameraProjectionFromText) {
  REQUIRE_KEYFRAME(CLSID_Bookmark3D);
  LONG projection = 0;
  ASSERT_EQ(SetText(0, 0, u"ortho"), S_OK);
  keyframe->GetEnumValue(0, &projection);
  EXPECT_EQ(projection, 2);
  // An unknown name is not an error: the call succeeds and the projection still reads 2, the value
  // that ortho set just before.
  ASSERT_EQ(SetText(0, 0, u"Fisheye"), S_OK);
  keyframe->GetEnumValue(0, &projection);
  EXPECT_EQ(projection, 2);
}

TEST_F(RealConversion, SceneContrastFromUnparsableText) {
  REQUIRE_KEYFRAME(CLSID_SceneKeyframe);
  // Starts at -1 so that the 0 checked below has to come from the keyframe. Unlike the double
  // value in ValueRefusalsSayWhy, unparsable text is accepted here and reads back as 0.
  LONG contrast = -1;
  ASSERT_EQ(SetText(3, 0, u"abc"), S_OK);
  keyframe->GetLongValue(3, &contrast);
  EXPECT_EQ(contrast, 0);
}

TEST_F(RealConversion, LayerTranslationComponent) {
  REQUIRE_KEYFRAME(CLSID_LayerKeyframe);
  ASSERT_EQ(keyframe->SetPointValue(2, MakePoint(1, 2, 3).get()), S_OK);
  // Component 1 is y, so only the middle coordinate changes while x and z keep 1 and 3.
  ASSERT_EQ(SetText(2, 1, u"12.5"), S_OK);
  ComPtr<IGeoPoint> point;
  ASSERT_EQ(keyframe->GetPointValue(2, point.put()), S_OK);
  EXPECT_EQ(Coords(point.get()), (WKSPointZ{1, 12.5, 3}));
}

TEST_F(RealConversion, SceneBackgroundIsANewObject) {
  REQUIRE_KEYFRAME(CLSID_SceneKeyframe);
  VARIANT value;
  VariantInit(&value);
  ASSERT_EQ(keyframe.query<IKxKeyframe>()->GetPropertyValue(4, &value), S_OK);
  ASSERT_EQ(value.vt, VT_UNKNOWN);
  ComPtr<IHostColor> color = com_query<IHostColor>(value.punkVal);
  VariantClear(&value);
  ASSERT_TRUE(color);
  LONG before = 0;
  color->GetRGB(&before);
  // The exclusive or flips the low sixteen bits, so the colour written differs from before
  // whatever it was: 0 becomes 65535. If the getter had handed out the stored object, after would
  // show the change.
  color->PutRGB(before ^ 0x00FFFF);
  ComPtr<IHostColor> stored;
  ASSERT_EQ(keyframe->GetColorValue(4, stored.put()), S_OK);
  LONG after = 0;
  stored->GetRGB(&after);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace keyframe_test
