// IKxAnimationTypeUI on each type: components of a value, their captions and the closed
// lists of value texts.
#include "animation_types_support.h"

using namespace type_test;

namespace {

ComPtr<IKxAnimationTypeUI> UiOf(const CLSID& clsid) { return NewType<IKxAnimationTypeUI>(clsid); }

// Only for calls that should succeed. Refused indexes and null pointers are tested by calling the
// interface directly.
std::string Caption(IKxAnimationTypeUI* ui, LONG index, LONG component) {
  BString caption;
  EXPECT_EQ(ui->GetPropertyComponentCaption(index, component, &caption), S_OK);
  return caption.utf8();
}

// A property without a closed list answers S_OK with a null array, which ends up as an empty
// vector here, just as a failed count does.
std::vector<std::string> Choices(IKxAnimationTypeUI* ui, LONG index) {
  ComPtr<IStringArray> choices;
  EXPECT_EQ(ui->GetPropertyValueChoices(index, 0, choices.put()), S_OK);
  std::vector<std::string> texts;
  LONG count = 0;
  if (!choices || FAILED(choices->GetCount(&count))) return texts;
  for (LONG i = 0; i < count; ++i) {
    BString text;
    choices->GetElement(i, &text);
    texts.push_back(text.utf8());
  }
  return texts;
}

TEST(TypeUi, ComponentCountsFollowTheValueTypes) {
  struct Case {
    const CLSID* type;
    std::vector<LONG> counts;
  };
  // A point has three components, an envelope four, a colour three and everything else one. The
  // camera's Target at index 1 therefore gives 3 and its Ortho Extent at index 7 gives 4.
  const Case cases[] = {
      {&CLSID_AnimationTypeCamera, {1, 3, 1, 1, 1, 1, 1, 4}},
      {&CLSID_AnimationTypeLayer, {1, 1, 3, 3, 3, 3}},
      {&CLSID_AnimationTypeScene, {1, 1, 1, 1, 3}},
  };
  for (const Case& c : cases) {
    ComPtr<IKxAnimationTypeUI> ui = UiOf(*c.type);
    for (LONG i = 0; i < LONG(c.counts.size()); ++i) {
      LONG count = 0;
      ASSERT_EQ(ui->GetPropertyComponentCount(i, &count), S_OK);
      EXPECT_EQ(count, c.counts[i]) << i;
    }
    LONG count = 0;
    // The size of the expected list is the first index past the type's last property.
    EXPECT_EQ(ui->GetPropertyComponentCount(LONG(c.counts.size()), &count), E_INVALIDARG);
    EXPECT_EQ(ui->GetPropertyComponentCount(0, nullptr), E_POINTER);
  }
}

TEST(TypeUi, ComponentCaptionsNameTheComponent) {
  ComPtr<IKxAnimationTypeUI> camera = UiOf(CLSID_AnimationTypeCamera);
  ComPtr<IKxAnimationTypeUI> layer = UiOf(CLSID_AnimationTypeLayer);
  ComPtr<IKxAnimationTypeUI> scene = UiOf(CLSID_AnimationTypeScene);
  EXPECT_EQ(Caption(camera.get(), 1, 0), "Target:X");
  EXPECT_EQ(Caption(camera.get(), 1, 7), "Target:Z");  // any other component is the last
  // A property with several components is captioned as its name, a colon and the component.
  // Component 3 of an envelope is its last, Max Y.
  EXPECT_EQ(Caption(camera.get(), 7, 3), "Ortho Extent:Max Y");
  // A property with a single component keeps its plain name, without a colon or suffix.
  EXPECT_EQ(Caption(layer.get(), 1, 0), "Transparency");
  EXPECT_EQ(Caption(scene.get(), 4, 2), "Background Color:Blue");
  BString caption;
  // The camera type's properties end at index 7. Unlike a component that is too large, a property
  // index that is too large is refused.
  EXPECT_EQ(camera->GetPropertyComponentCaption(8, 0, &caption), E_INVALIDARG);
  EXPECT_EQ(camera->GetPropertyComponentCaption(1, 0, nullptr), E_POINTER);
}

TEST(TypeUi, ChoicesAreTheEnumerationOrYesAndNo) {
  ComPtr<IKxAnimationTypeUI> camera = UiOf(CLSID_AnimationTypeCamera);
  ComPtr<IKxAnimationTypeUI> layer = UiOf(CLSID_AnimationTypeLayer);
  ComPtr<IKxAnimationTypeUI> scene = UiOf(CLSID_AnimationTypeScene);
  EXPECT_EQ(Choices(camera.get(), 0), (std::vector<std::string>{"Perspective", "Ortho"}));
  EXPECT_EQ(Choices(layer.get(), 0), (std::vector<std::string>{"Yes", "No"}));
  ComPtr<IStringArray> none;
  // The vertical exaggeration is a free number, so there is no list to offer: the call succeeds
  // and leaves the array null.
  EXPECT_EQ(scene->GetPropertyValueChoices(0, 0, none.put()), S_OK);
  EXPECT_FALSE(none);
  EXPECT_EQ(camera->GetPropertyValueChoices(8, 0, none.put()), E_INVALIDARG);
  EXPECT_EQ(camera->GetPropertyValueChoices(0, 0, nullptr), E_POINTER);
}

}  // namespace
