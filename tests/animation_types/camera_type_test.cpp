// AnimationTypeCamera: the viewers' cameras, their names and the projection enumeration.
#include "animation_types_support.h"

using namespace type_test;

namespace {

class CameraType : public SampleScene {
 protected:
  void SetUp() override {
    SampleScene::SetUp();
    type = NewType<IAnimationType>(CLSID_AnimationTypeCamera);
    ASSERT_TRUE(type);
  }
  // Expects success, so a test of a failing lookup calls GetObjectName itself.
  std::string NameOf(IUnknown* camera) {
    BString name;
    EXPECT_EQ(type->GetObjectName(scene(), Variant(camera).get(), &name), S_OK);
    return name.utf8();
  }
  ComPtr<IAnimationType> type;
};

// Viewer 0 gets the fixed words "Main Viewer", though its caption is just "Main"; the others are
// named by their captions.
TEST_F(CameraType, CamerasAreNamedAfterTheirViewers) {
  EXPECT_EQ(NameOf(CameraOf(main.get()).get()), "Camera of Main Viewer");
  EXPECT_EQ(NameOf(CameraOf(left.get()).get()), "Camera of Left");
  EXPECT_EQ(NameOf(CameraOf(top.get()).get()), "Camera of Top");
}

// With the caption changed to "Renamed" the name stays the same, which rules out that it is built
// from the caption plus " Viewer".
TEST_F(CameraType, ViewerZeroIsTheMainViewerWhateverItsCaption) {
  BString caption(u"Renamed");
  ASSERT_EQ(main->SetCaption(caption), S_OK);
  EXPECT_EQ(NameOf(CameraOf(main.get()).get()), "Camera of Main Viewer");
}

// An ICamera3 pointer need not equal the ICamera pointer the viewer hands out, so the lookup has
// to match by object identity. Top was built third, hence index 2.
TEST_F(CameraType, CameraIsFoundThroughAnyOfItsInterfaces) {
  ComPtr<ICamera3> camera3 = CameraOf(top.get()).query<ICamera3>();
  ASSERT_TRUE(camera3);
  LONG index = -1;
  EXPECT_EQ(type->GetObjectIndex(scene(), Variant(camera3.get()).get(), &index), S_OK);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(NameOf(camera3.get()), "Camera of Top");
}

TEST_F(CameraType, CameraNoViewerShowsHasNoIndexAndNoName) {
  ComPtr<ICamera> loose = ObCreate<ICamera>(CLSID_Camera);
  ASSERT_TRUE(loose);
  Variant object(loose.get());
  // Starts at neither 0 nor -1, so the -1 expected below must have been written by the call.
  LONG index = 5;
  EXPECT_EQ(type->GetObjectIndex(scene(), object.get(), &index), S_FALSE);
  EXPECT_EQ(index, -1);
  BString name;
  EXPECT_EQ(type->GetObjectName(scene(), object.get(), &name), E_FAIL);
  EXPECT_FALSE(name.get());
}

// Three viewers make 0 to 2 valid, and 3 is the first index past the end. The variant starts as
// the number 9, so finding VT_UNKNOWN with a null pointer shows that the output is overwritten
// even when the answer is S_FALSE.
TEST_F(CameraType, IndexOutsideTheViewersGivesFalseAndAnEmptyObject) {
  for (LONG bad : {LONG(3), LONG(-1), LONG(100)}) {
    Variant at(LONG(9));
    EXPECT_EQ(type->GetObjectAt(scene(), bad, &at), S_FALSE) << bad;
    EXPECT_EQ(at.get().vt, VT_UNKNOWN);
    EXPECT_EQ(at.get().punkVal, nullptr);
  }
}

// An empty list is a success with no items, while asking for item 0 of it is S_FALSE.
TEST_F(CameraType, SceneWithoutViewersListsNothing) {
  vistaro::SceneBuilder empty;
  ComPtr<IObjectArray> objects;
  ASSERT_EQ(type->GetObjects(empty.scene(), objects.put()), S_OK);
  EXPECT_TRUE(Items(objects.get()).empty());
  Variant at;
  EXPECT_EQ(type->GetObjectAt(empty.scene(), 0, &at), S_FALSE);
}

TEST_F(CameraType, ProjectionTypeIsEnumeratedFromPerspectiveToOrtho) {
  LONG minimum = 0, maximum = 0;
  ASSERT_EQ(type->GetEnumMinimum(0, &minimum), S_OK);
  ASSERT_EQ(type->GetEnumMaximum(0, &maximum), S_OK);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 2);
  struct Case {
    LONG value;
    const char* text;
  };
  // 0 and 3 lie just outside the range 1 to 2. A value without a name is still S_OK, with empty
  // text.
  for (const Case& c : {Case{1, "Perspective"}, Case{2, "Ortho"}, Case{3, ""}, Case{0, ""},
                        Case{-1, ""}}) {
    BString text;
    ASSERT_EQ(type->GetEnumValueName(0, c.value, &text), S_OK) << c.value;
    EXPECT_EQ(text.utf8(), c.text) << c.value;
    EXPECT_TRUE(text.get());  // an empty string, not a null one
  }
  BString text;
  // Value 1 has a name when the first argument is 0; with 1 there, the call is refused.
  EXPECT_EQ(type->GetEnumValueName(1, 1, &text), E_INVALIDARG);
  EXPECT_EQ(type->GetEnumValueName(0, 1, nullptr), E_POINTER);
  EXPECT_EQ(type->GetEnumMinimum(0, nullptr), E_POINTER);
  EXPECT_EQ(type->GetEnumMaximum(0, nullptr), E_POINTER);
}

// Passing a null scene and a variant without an object still gives S_OK, so neither argument is a
// precondition here.
TEST_F(CameraType, ResetDoesNothingAndAsksNothing) {
  EXPECT_EQ(type->ResetObject(nullptr, NotAnObject().get()), S_OK);
  EXPECT_EQ(type->ResetObject(scene(), Variant(CameraOf(main.get()).get()).get()), S_OK);
}

TEST_F(CameraType, ListFollowsViewersAddedLater) {
  ComPtr<IHostViewer> fourth = build.Viewer(u"Fourth");
  ASSERT_TRUE(fourth);
  ComPtr<IObjectArray> objects;
  ASSERT_EQ(type->GetObjects(scene(), objects.put()), S_OK);
  ASSERT_EQ(Items(objects.get()).size(), 4u);
  // Compared through Identity, since the list and the viewer may hand out different interface
  // pointers of the same camera.
  EXPECT_EQ(Items(objects.get())[3], Identity(CameraOf(fourth.get()).get()));
  EXPECT_EQ(NameOf(CameraOf(fourth.get()).get()), "Camera of Fourth");
}

}  // namespace
