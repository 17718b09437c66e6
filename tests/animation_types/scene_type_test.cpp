// AnimationTypeScene: the scene as its one object, "The Scene".
#include "animation_types_support.h"

using namespace type_test;

namespace {

class SceneType : public SampleScene {
 protected:
  void SetUp() override {
    SampleScene::SetUp();
    type = NewType<IAnimationType>(CLSID_AnimationTypeScene);
    ASSERT_TRUE(type);
  }
  ComPtr<IAnimationType> type;
};

TEST_F(SceneType, TheSceneIsFoundAtZeroWithFalse) {
  LONG index = 5;
  // S_FALSE comes with a valid index here, whereas the layer type pairs it with -1 for an object
  // it did not find. Callers must read the index and not the result code.
  EXPECT_EQ(type->GetObjectIndex(scene(), Variant(scene()).get(), &index), S_FALSE);
  EXPECT_EQ(index, 0);
  // Any scene object gives the same answer: the argument is only checked for IHostScene.
  vistaro::SceneBuilder other;
  index = 5;
  EXPECT_EQ(type->GetObjectIndex(scene(), Variant(other.scene()).get(), &index), S_FALSE);
  EXPECT_EQ(index, 0);
}

TEST_F(SceneType, EveryIndexGivesTheScene) {
  // The index is ignored, so even -1 and 1000 succeed where the other types answer E_INVALIDARG.
  for (LONG i : {LONG(0), LONG(1), LONG(-1), LONG(1000)}) {
    Variant at;
    ASSERT_EQ(type->GetObjectAt(scene(), i, &at), S_OK) << i;
    ASSERT_EQ(at.get().vt, VT_UNKNOWN);
    // Compared by identity because COM guarantees equal pointers for one object only when both
    // were queried as IUnknown.
    EXPECT_EQ(Identity(at.get().punkVal), Identity(scene())) << i;
  }
}

TEST_F(SceneType, SceneIsNamedTheScene) {
  BString name;
  ASSERT_EQ(type->GetObjectName(scene(), Variant(scene()).get(), &name), S_OK);
  EXPECT_EQ(name.utf8(), "The Scene");
}

TEST_F(SceneType, ResetDoesNothingAndAsksNothing) {
  // A null scene together with a variant that holds no object would fail any argument check, so
  // S_OK shows that there is none.
  EXPECT_EQ(type->ResetObject(nullptr, NotAnObject().get()), S_OK);
  EXPECT_EQ(type->ResetObject(scene(), Variant(scene()).get()), S_OK);
}

TEST_F(SceneType, TheSceneAloneIsListed) {
  ComPtr<IObjectArray> objects;
  ASSERT_EQ(type->GetObjects(BareScene().get(), objects.put()), S_OK);  // nothing is asked
  EXPECT_EQ(Items(objects.get()).size(), 1u);
}

}  // namespace
