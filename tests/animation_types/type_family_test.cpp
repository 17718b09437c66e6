// What the three animation types share, checked on each of them: names, the property
// table through both interfaces (whose name and type slots are swapped), class
// identifiers, the argument checks and the container-neutral twins of the scene operations.
#include "animation_types_support.h"

#include <climits>
#include <ostream>
#include <utility>

using namespace type_test;

namespace {

// One row of expectations per animation type. A property's position in the list is the index that
// the interfaces take for it.
struct TypeCase {
  const char* label;
  const CLSID* clsid;
  const char* name;
  std::vector<std::pair<const char*, LONG>> properties;  // caption, value type
  // The class that GetKeyframeClassId has to report for this type.
  const CLSID* keyframe;
  LONG typeCode;
  LONG enumerated;  // the enumerated property's index, or -1
  // True only for the layer type. The other two answer S_OK to ResetObject whatever they are
  // given, so the refusal tests below pick the expected result by this flag.
  bool resetChecksArguments;
};

// The label, in the test names and failure messages (not the bytes of the case).
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.label; }

// The order matters: SceneAskingType is instantiated with the first two rows by position. An
// enumerated value of -1 matches no property index, so such a type must report every property as
// not enumerated.
const TypeCase kTypes[] = {
    {"Camera", &CLSID_AnimationTypeCamera, "Camera",
     {{"Projection Type", PropertyTypeEnum}, {"Target", PropertyTypePoint},
      {"Azimuth", PropertyTypeDouble}, {"Inclination", PropertyTypeDouble},
      {"Roll", PropertyTypeDouble}, {"Distance", PropertyTypeDouble},
      {"View Angle", PropertyTypeDouble}, {"Ortho Extent", PropertyTypeEnvelope}},
     &CLSID_Bookmark3D, AnimationTypeCodeCamera, 0, false},
    {"Layer", &CLSID_AnimationTypeLayer, "Layer",
     {{"Visibility", PropertyTypeBoolean}, {"Transparency", PropertyTypeLong},
      {"Translation", PropertyTypePoint}, {"Scale", PropertyTypePoint},
      {"Rotation", PropertyTypePoint}, {"Center offset", PropertyTypePoint}},
     &CLSID_LayerKeyframe, AnimationTypeCodeLayer, -1, true},
    {"Scene", &CLSID_AnimationTypeScene, "Scene",
     {{"Vertical Exaggeration", PropertyTypeDouble}, {"Sun Azimuth", PropertyTypeLong},
      {"Sun Inclination", PropertyTypeLong}, {"Sun Contrast", PropertyTypeLong},
      {"Background Color", PropertyTypeColor}},
     &CLSID_SceneKeyframe, AnimationTypeCodeScene, -1, false},
};

// SampleScene already brings in testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class TypeFamily : public SampleScene, public ::testing::WithParamInterface<TypeCase> {
 protected:
  void SetUp() override {
    SampleScene::SetUp();
    type = NewType<IAnimationType>(*GetParam().clsid);
    ASSERT_TRUE(type);
    // Queried from the same object and not created anew, so the tests compare two interfaces of
    // one instance.
    kx = type.query<IKxAnimationType>();
    ASSERT_TRUE(kx);
  }

  // The objects the type lists for the sample scene, in order.
  std::vector<IUnknown*> Expected() const {
    // The pointers own nothing. The temporary camera references are gone when this returns, so the
    // scene has to keep the listed objects alive while a test uses them.
    const std::string label = GetParam().label;
    if (label == "Camera")
      return {Identity(CameraOf(main.get()).get()), Identity(CameraOf(left.get()).get()),
              Identity(CameraOf(top.get()).get())};
    if (label == "Layer")
      return {Identity(a.get()), Identity(g.get()), Identity(b.get()),
              Identity(g2.get()), Identity(c.get()), Identity(d.get())};
    return {Identity(scene())};
  }
  // An object of another type's kind.
  IUnknown* Foreign() const {
    // The layer type gets a camera; the camera and scene types both get layer A.
    return std::string(GetParam().label) == "Layer" ? Identity(CameraOf(main.get()).get())
                                                     : Identity(a.get());
  }

  ComPtr<IAnimationType> type;
  ComPtr<IKxAnimationType> kx;
};

TEST_P(TypeFamily, NameCountAndTypeCode) {
  BString name, kxName;
  ASSERT_EQ(type->GetName(&name), S_OK);
  ASSERT_EQ(kx->GetName(&kxName), S_OK);
  EXPECT_EQ(name.utf8(), GetParam().name);
  EXPECT_EQ(kxName.utf8(), GetParam().name);
  LONG count = 0, kxCount = 0, code = -1;
  ASSERT_EQ(type->GetPropertyCount(&count), S_OK);
  ASSERT_EQ(kx->GetPropertyCount(&kxCount), S_OK);
  // The expected count comes from the table row, so a property added to a type needs its row
  // extended too.
  EXPECT_EQ(count, LONG(GetParam().properties.size()));
  EXPECT_EQ(kxCount, count);
  ASSERT_EQ(kx->GetTypeCode(&code), S_OK);
  EXPECT_EQ(code, GetParam().typeCode);
}

// Every call is made by name through its own interface. If an implementation filled the slots of
// one interface in the other's order, a caption request would reach the type method, and the
// mismatch would show here.
TEST_P(TypeFamily, EachSlotAnswersWhatItsNameSays) {
  const auto& properties = GetParam().properties;
  for (LONG i = 0; i < LONG(properties.size()); ++i) {
    BString caption, kxCaption;
    LONG valueType = 0, kxValueType = 0;
    ASSERT_EQ(type->GetPropertyName(i, &caption), S_OK);
    ASSERT_EQ(type->GetPropertyType(i, &valueType), S_OK);
    ASSERT_EQ(kx->GetPropertyName(i, &kxCaption), S_OK);
    ASSERT_EQ(kx->GetPropertyType(i, &kxValueType), S_OK);
    EXPECT_EQ(caption.utf8(), properties[i].first) << i;
    EXPECT_EQ(kxCaption.utf8(), properties[i].first) << i;
    EXPECT_EQ(valueType, properties[i].second) << i;
    EXPECT_EQ(kxValueType, properties[i].second) << i;
  }
}

TEST_P(TypeFamily, PropertyIndexOutsideTheTableIsRefused) {
  const LONG count = LONG(GetParam().properties.size());
  // The scene type has five properties, for example, so this tries -1, 5, 6 and both ends of the
  // integer range. The two extremes would expose a check that does arithmetic on the index before
  // comparing it.
  for (LONG bad : {LONG(-1), count, count + 1, LONG(INT_MIN), LONG(INT_MAX)}) {
    BString caption;
    LONG valueType = 0;
    VARIANT_BOOL enumerated = VARIANT_FALSE;
    EXPECT_EQ(type->GetPropertyName(bad, &caption), E_INVALIDARG) << bad;
    EXPECT_EQ(kx->GetPropertyName(bad, &caption), E_INVALIDARG) << bad;
    EXPECT_EQ(type->GetPropertyType(bad, &valueType), E_INVALIDARG) << bad;
    EXPECT_EQ(kx->GetPropertyType(bad, &valueType), E_INVALIDARG) << bad;
    EXPECT_EQ(type->IsPropertyEnumerated(bad, &enumerated), E_INVALIDARG) << bad;
    // Two refused calls were given this string, and neither may leave text in it.
    EXPECT_FALSE(caption.get());
  }
}

TEST_P(TypeFamily, NullOutPointersAreRefused) {
  // A valid object of the type's own kind, so in the calls that use it the null output pointer is
  // the only thing wrong.
  Variant object(Expected().front());
  EXPECT_EQ(type->GetName(nullptr), E_POINTER);
  EXPECT_EQ(type->GetClassId(nullptr), E_POINTER);
  EXPECT_EQ(type->GetKeyframeClassId(nullptr), E_POINTER);
  EXPECT_EQ(type->AppliesToObject(object.get(), nullptr), E_POINTER);
  EXPECT_EQ(type->AppliesToObject(NotAnObject().get(), nullptr), E_POINTER);  // pointer first
  EXPECT_EQ(type->GetPropertyCount(nullptr), E_POINTER);
  EXPECT_EQ(type->GetPropertyType(0, nullptr), E_POINTER);
  EXPECT_EQ(type->GetPropertyName(0, nullptr), E_POINTER);
  EXPECT_EQ(type->IsPropertyEnumerated(0, nullptr), E_POINTER);
  EXPECT_EQ(kx->GetTypeCode(nullptr), E_POINTER);
  EXPECT_EQ(type->GetObjects(scene(), nullptr), E_POINTER);
  EXPECT_EQ(type->GetObjectIndex(scene(), object.get(), nullptr), E_POINTER);
  EXPECT_EQ(type->GetObjectAt(scene(), 0, nullptr), E_POINTER);
  EXPECT_EQ(type->GetObjectName(scene(), object.get(), nullptr), E_POINTER);
}

TEST_P(TypeFamily, ClassIdentifiersAreNewFrameworkObjects) {
  // All five results are held to the end of the test. Because own and again are alive together,
  // different addresses really mean two objects and not one address used twice.
  ComPtr<IUidObject> own, keyframe, kxOwn, kxKeyframe, again;
  ASSERT_EQ(type->GetClassId(own.put()), S_OK);
  ASSERT_EQ(type->GetKeyframeClassId(keyframe.put()), S_OK);
  ASSERT_EQ(kx->GetClassId(kxOwn.put()), S_OK);
  ASSERT_EQ(kx->GetKeyframeClassId(kxKeyframe.put()), S_OK);
  ASSERT_EQ(type->GetClassId(again.put()), S_OK);
  EXPECT_EQ(GuidOf(own.get()), *GetParam().clsid);
  EXPECT_EQ(GuidOf(kxOwn.get()), *GetParam().clsid);
  EXPECT_EQ(GuidOf(keyframe.get()), *GetParam().keyframe);
  EXPECT_EQ(GuidOf(kxKeyframe.get()), *GetParam().keyframe);
  EXPECT_NE(own.get(), again.get());
}

TEST_P(TypeFamily, OnlyTheTablesPropertyIsEnumerated) {
  for (LONG i = 0; i < LONG(GetParam().properties.size()); ++i) {
    // 7 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, which is 0, so an output left
    // unwritten fails the comparison.
    VARIANT_BOOL enumerated = 7;
    ASSERT_EQ(type->IsPropertyEnumerated(i, &enumerated), S_OK);
    const bool expected = i == GetParam().enumerated;
    EXPECT_EQ(enumerated, expected ? VARIANT_TRUE : VARIANT_FALSE) << i;
    // The calls below must fail only for properties without an enumeration. For the camera type
    // this skips index 0, the projection type.
    if (expected) continue;
    BString text;
    LONG bound = 0;
    EXPECT_EQ(type->GetEnumValueName(i, 1, &text), E_INVALIDARG) << i;
    EXPECT_EQ(type->GetEnumMinimum(i, &bound), E_INVALIDARG) << i;
    EXPECT_EQ(type->GetEnumMaximum(i, &bound), E_INVALIDARG) << i;
    EXPECT_EQ(type->GetEnumMinimum(i, nullptr), E_INVALIDARG) << i;  // the index comes first
  }
}

TEST_P(TypeFamily, AppliesToItsOwnKindOfObjectOnly) {
  const std::string label = GetParam().label;
  struct Case {
    IUnknown* object;
    bool applies;
  };
  // The last two rows apply to no type: a viewer is not what the camera type animates, only its
  // camera is, and a null object is answered with false, not with an error.
  const Case cases[] = {
      {Identity(CameraOf(left.get()).get()), label == "Camera"},
      {Identity(a.get()), label == "Layer"},
      {Identity(g2.get()), label == "Layer"},
      {Identity(scene()), label == "Scene"},
      {Identity(main.get()), false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    Variant object(c.object);
    VARIANT_BOOL applies = 7, kxApplies = 7;
    ASSERT_EQ(type->AppliesToObject(object.get(), &applies), S_OK);
    ASSERT_EQ(kx->AppliesToObject(object.get(), &kxApplies), S_OK);
    EXPECT_EQ(applies, c.applies ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_EQ(kxApplies, applies);
  }
  VARIANT_BOOL applies = 7;
  // A variant that does not hold an object at all is an error, unlike the null object above.
  EXPECT_EQ(type->AppliesToObject(NotAnObject().get(), &applies), E_INVALIDARG);
  EXPECT_EQ(kx->AppliesToObject(NotAnObject().get(), &applies), E_INVALIDARG);
}

TEST_P(TypeFamily, ObjectListIsTheScenesObjectsInOrder) {
  ComPtr<IObjectArray> objects;
  ASSERT_EQ(type->GetObjects(scene(), objects.put()), S_OK);
  // Compares whole vectors, so a missing, extra or misplaced object fails as well as a wrong one.
  EXPECT_EQ(Items(objects.get()), Expected());
}

TEST_P(TypeFamily, EveryListedObjectIsFoundAtItsPosition) {
  const std::vector<IUnknown*> expected = Expected();
  // The scene type reports S_FALSE even for the scene it has found, so the expected code depends
  // on the type while the index does not.
  const HRESULT found = std::string(GetParam().label) == "Scene" ? S_FALSE : S_OK;
  for (LONG i = 0; i < LONG(expected.size()); ++i) {
    Variant at;
    ASSERT_EQ(type->GetObjectAt(scene(), i, &at), S_OK) << i;
    ASSERT_EQ(at.get().vt, VT_UNKNOWN);
    EXPECT_EQ(Identity(at.get().punkVal), expected[i]) << i;
    // Starts at -2 because -1 is what the types write for an object that is not found.
    LONG index = -2;
    EXPECT_EQ(type->GetObjectIndex(scene(), at.get(), &index), found) << i;
    EXPECT_EQ(index, i);
  }
}

TEST_P(TypeFamily, ContainerNeutralTwinsDoWhatTheSceneOperationsDo) {
  // The scene itself serves as the container, queried for the neutral interface. Both families of
  // calls therefore work on the same objects and can be compared directly.
  ComPtr<IAnimationContainer> container = com_query<IAnimationContainer>(scene());
  ASSERT_TRUE(container);
  ComPtr<IObjectArray> objects;
  ASSERT_EQ(kx->GetObjects(container.get(), objects.put()), S_OK);
  EXPECT_EQ(Items(objects.get()), Expected());
  const std::vector<IUnknown*> expected = Expected();
  for (LONG i = 0; i < LONG(expected.size()); ++i) {
    Variant at, sceneAt;
    ASSERT_EQ(kx->GetObjectAt(container.get(), i, &at), S_OK);
    ASSERT_EQ(type->GetObjectAt(scene(), i, &sceneAt), S_OK);
    // Stricter than identity: both calls must put the very same interface pointer into the
    // variant.
    EXPECT_EQ(at.get().punkVal, sceneAt.get().punkVal);
    // The two start values differ, so the comparison below cannot succeed when neither call writes
    // its index.
    LONG index = -2, sceneIndex = -3;
    // Only equality is asked, which covers the scene type's S_FALSE as well as the S_OK of the
    // others.
    EXPECT_EQ(kx->GetObjectIndex(container.get(), at.get(), &index),
              type->GetObjectIndex(scene(), at.get(), &sceneIndex));
    EXPECT_EQ(index, sceneIndex);
    BString name, sceneName;
    ASSERT_EQ(kx->GetObjectName(container.get(), at.get(), &name), S_OK);
    ASSERT_EQ(type->GetObjectName(scene(), at.get(), &sceneName), S_OK);
    EXPECT_EQ(name.utf8(), sceneName.utf8());
    // For the layer type this changes the scene graph by putting a transform under the layer's
    // node. Later rounds still have to find the remaining layers at their old indexes.
    EXPECT_EQ(kx->ResetObject(container.get(), at.get()), S_OK);
  }
}

TEST_P(TypeFamily, ContainerWithoutHostSceneIsRefused) {
  Variant object(Expected().front());
  // A viewer is a live object that is not a scene, so it tests the query for the host scene; null
  // tests the check before it.
  for (IUnknown* container : {static_cast<IUnknown*>(main.get()), static_cast<IUnknown*>(nullptr)}) {
    ComPtr<IObjectArray> objects;
    LONG index = 5;
    Variant at;
    BString name;
    EXPECT_EQ(kx->GetObjects(container, objects.put()), E_INVALIDARG);
    EXPECT_FALSE(objects);
    EXPECT_EQ(kx->GetObjectIndex(container, object.get(), &index), E_INVALIDARG);
    EXPECT_EQ(kx->GetObjectAt(container, 0, &at), E_INVALIDARG);
    EXPECT_EQ(kx->GetObjectName(container, object.get(), &name), E_INVALIDARG);
    // The camera and scene types do not look at the container when resetting, so even these two
    // are accepted.
    EXPECT_EQ(kx->ResetObject(container, object.get()),
              GetParam().resetChecksArguments ? E_INVALIDARG : S_OK);
  }
}

TEST_P(TypeFamily, NullSceneIsRefused) {
  // The object is valid for the type, which leaves the null scene as the only reason for a
  // refusal.
  Variant object(Expected().front());
  ComPtr<IObjectArray> objects;
  LONG index = 5;
  Variant at;
  BString name;
  EXPECT_EQ(type->GetObjects(nullptr, objects.put()), E_INVALIDARG);
  EXPECT_EQ(type->GetObjectIndex(nullptr, object.get(), &index), E_INVALIDARG);
  EXPECT_EQ(type->GetObjectAt(nullptr, 0, &at), E_INVALIDARG);
  EXPECT_EQ(type->GetObjectName(nullptr, object.get(), &name), E_INVALIDARG);
  EXPECT_FALSE(name.get());
}

TEST_P(TypeFamily, ObjectsOfOtherKindsAndNonObjectVariantsAreRefused) {
  // The first is an object that this type does not animate, the second a variant of the right kind
  // holding null. AppliesToObject answers false for both, but these calls need a usable object and
  // refuse.
  for (IUnknown* wrong : {Foreign(), static_cast<IUnknown*>(nullptr)}) {
    Variant object(wrong);
    LONG index = 5;
    BString name;
    EXPECT_EQ(type->GetObjectIndex(scene(), object.get(), &index), E_INVALIDARG);
    EXPECT_EQ(type->GetObjectName(scene(), object.get(), &name), E_INVALIDARG);
    // The index is set to -1 even when the argument is refused, so a caller never keeps a stale
    // position.
    EXPECT_EQ(index, -1);
  }
  LONG index = 5;
  BString name;
  EXPECT_EQ(type->GetObjectIndex(scene(), NotAnObject().get(), &index), E_INVALIDARG);
  EXPECT_EQ(type->GetObjectName(scene(), NotAnObject().get(), &name), E_INVALIDARG);
  // Only the layer type examines the variant before resetting.
  EXPECT_EQ(type->ResetObject(scene(), NotAnObject().get()),
            GetParam().resetChecksArguments ? E_INVALIDARG : S_OK);
}

TEST_P(TypeFamily, NoOperationAcceptsAnything) {
  // Neither the null container nor the variant without an object is looked at.
  EXPECT_EQ(kx->NoOperation(nullptr, NotAnObject().get()), S_OK);
  EXPECT_EQ(kx->NoOperation(scene(), Variant(Expected().front()).get()), S_OK);
}

// The camera and layer types ask the scene for its viewers or layers.
using SceneAskingType = TypeFamily;

// The alias gives these tests a suite name of their own, so they can be instantiated for two types
// without the scene type, which lists itself even for a bare scene.
TEST_P(SceneAskingType, ScenesThatCannotDeliverGiveFailures) {
  ComPtr<IHostScene> bare = BareScene();
  ComPtr<IObjectArray> objects;
  // The scene argument is valid but cannot deliver its viewers or layers, so the answer is E_FAIL
  // and not E_INVALIDARG.
  EXPECT_EQ(type->GetObjects(bare.get(), objects.put()), E_FAIL);
  EXPECT_FALSE(objects);
  Variant object(Expected().front());
  LONG index = 5;
  EXPECT_EQ(type->GetObjectIndex(bare.get(), object.get(), &index), E_FAIL);
  EXPECT_EQ(index, -1);
  Variant at;
  EXPECT_EQ(type->GetObjectAt(bare.get(), 0, &at), E_FAIL);
  // As with a bad index, the output becomes an empty object and does not stay as the caller passed
  // it.
  EXPECT_EQ(at.get().vt, VT_UNKNOWN);
  EXPECT_EQ(at.get().punkVal, nullptr);
}

// Googletest builds test names from this, so the labels must be unique within a suite and consist
// of letters, digits or underscores.
std::string Label(const ::testing::TestParamInfo<TypeCase>& info) { return info.param.label; }

INSTANTIATE_TEST_SUITE_P(AllTypes, TypeFamily, ::testing::ValuesIn(kTypes), Label);
INSTANTIATE_TEST_SUITE_P(CameraAndLayer, SceneAskingType,
                         ::testing::Values(kTypes[0], kTypes[1]), Label);

}  // namespace
