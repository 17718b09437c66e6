// A red box in front of the camera, and what the layer keyframe does to it; the
// background of an empty view; blending of a half-transparent layer.
#include "render_support.h"

namespace render_test {
namespace {

constexpr BoundingBox kCube{-10, -10, -10, 10, 10, 10};
constexpr vistaro::Rgb kRedBox{255, 0, 0};

class RedBox : public RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    box = AddBox(u"box", kCube, kRedBox);
    ASSERT_TRUE(box);
    Look({0, -100, 40}, {0, 0, 0});
  }
  Rgb8 Centre() const { return Draw().At(kSurfaceWidth / 2, kSurfaceHeight / 2); }

  ComPtr<IHostLayer> box;
};

TEST_F(RedBox, CoversTheCentrePixelButNotTheCorners) {
  const Picture picture = Draw();
  EXPECT_EQ(picture.At(kSurfaceWidth / 2, kSurfaceHeight / 2), kRed);
  EXPECT_EQ(picture.At(1, 1), kWhite);
  EXPECT_EQ(picture.At(kSurfaceWidth - 2, kSurfaceHeight - 2), kWhite);
}

struct Disappearance {
  const char* label;
  std::function<void(IKeyframe*)> edit;
};
void PrintTo(const Disappearance& d, std::ostream* os) { *os << d.label; }

class RedBoxGone : public RedBox, public ::testing::WithParamInterface<Disappearance> {};

TEST_P(RedBoxGone, LeavesTheBackground) {
  ASSERT_EQ(Centre(), kRed);
  ApplyLayerKeyframe(box.get(), GetParam().edit);
  EXPECT_EQ(Centre(), kWhite);
}

INSTANTIATE_TEST_SUITE_P(
    LayerKeyframe, RedBoxGone,
    ::testing::Values(
        Disappearance{"hidden", [](IKeyframe* k) { k->SetBooleanValue(0, VARIANT_FALSE); }},
        Disappearance{"fully_transparent", [](IKeyframe* k) { k->SetLongValue(1, 100); }},
        Disappearance{"moved_out_of_view",
                      [](IKeyframe* k) {
                        k->SetPointValue(2, test_support::MakePoint(500, 0, 0).get());
                      }},
        Disappearance{"scaled_away",
                      [](IKeyframe* k) {
                        k->SetPointValue(3, test_support::MakePoint(0.01, 0.01, 0.01).get());
                      }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RedBox, ComesBackWhenShownAgain) {
  ApplyLayerKeyframe(box.get(), [](IKeyframe* k) { k->SetBooleanValue(0, VARIANT_FALSE); });
  ASSERT_EQ(Centre(), kWhite);
  ApplyLayerKeyframe(box.get(), [](IKeyframe*) {});
  EXPECT_EQ(Centre(), kRed);
}

// Transparency p blends the box over the white background: red stays 255, green and
// blue become 255 * p / 100.
TEST_F(RedBox, HalfTransparentBlendsWithTheBackground) {
  ApplyLayerKeyframe(box.get(), [](IKeyframe* k) { k->SetLongValue(1, 50); });
  EXPECT_TRUE(ColorNear({255, 128, 128}, Centre(), 3));
  ApplyLayerKeyframe(box.get(), [](IKeyframe* k) { k->SetLongValue(1, 25); });
  EXPECT_TRUE(ColorNear({255, 64, 64}, Centre(), 3));
}

// A half-transparent layer in front of an opaque one (on the line of sight) shows both
// blended.
TEST_F(RedBox, BlendedLayerInFrontShowsTheOpaqueOneBehind) {
  ComPtr<IHostLayer> front = AddBox(u"front", {-5, -30, 6, 5, -25, 16}, {0, 0, 255});
  ApplyLayerKeyframe(front.get(), [](IKeyframe* k) { k->SetLongValue(1, 50); });
  EXPECT_TRUE(ColorNear({128, 0, 128}, Centre(), 3));
}

// Two half-transparent layers, the nearer added first: drawn far to near, red over white
// gives (255, 128, 128) and blue over that (128, 64, 191); the other order would give
// (191, 64, 128).
TEST_F(RenderScene, BlendedLayersAreDrawnFarToNear) {
  ComPtr<IHostLayer> front = AddBox(u"front", {-5, -30, 6, 5, -25, 16}, {0, 0, 255});
  ComPtr<IHostLayer> back = AddBox(u"back", kCube, kRedBox);
  Look({0, -100, 40}, {0, 0, 0});
  for (IHostLayer* layer : {front.get(), back.get()})
    ApplyLayerKeyframe(layer, [](IKeyframe* k) { k->SetLongValue(1, 50); });
  EXPECT_TRUE(ColorNear({128, 64, 191}, Draw().At(kSurfaceWidth / 2, kSurfaceHeight / 2), 3));
}

// A group layer's visibility and transform apply to its members.
TEST_F(RenderScene, GroupLayerCarriesItsMembers) {
  ComPtr<IHostLayer> group = build.Group(u"group");
  ASSERT_TRUE(group);
  ASSERT_EQ(vistaro::AddBoxLayer(build.scene(), group.get(), u"member", kCube, kRedBox, nullptr),
            S_OK);
  Look({0, -100, 40}, {0, 0, 0});
  const auto centre = [&] { return Draw().At(kSurfaceWidth / 2, kSurfaceHeight / 2); };
  ASSERT_EQ(centre(), kRed);
  ApplyLayerKeyframe(group.get(), [](IKeyframe* k) {
    k->SetPointValue(2, test_support::MakePoint(0, 0, 300).get());
  });
  EXPECT_EQ(centre(), kWhite);
  ApplyLayerKeyframe(group.get(), [](IKeyframe* k) { k->SetBooleanValue(0, VARIANT_FALSE); });
  EXPECT_EQ(centre(), kWhite);
  ApplyLayerKeyframe(group.get(), [](IKeyframe*) {});
  EXPECT_EQ(centre(), kRed);
}

TEST_F(RenderScene, EmptyViewShowsTheBackgroundEverywhere) {
  ApplySceneKeyframe([](IKeyframe* k) {
    ComPtr<IHostColor> colour = ObCreate<IHostColor>(CLSID_RgbColor);
    colour->PutRGB(0x996633);  // red 0x33, green 0x66, blue 0x99
    k->SetColorValue(4, colour.get());
    k->SetPropertyActive(4, VARIANT_TRUE);
  });
  Look({0, -100, 40}, {0, 0, 0});
  const Picture picture = Draw();
  for (int y = 0; y < picture.height(); y += 7)
    for (int x = 0; x < picture.width(); x += 5)
      ASSERT_TRUE(ColorNear({0x33, 0x66, 0x99}, picture.At(x, y), 1)) << x << ", " << y;
}

}  // namespace
}  // namespace render_test
