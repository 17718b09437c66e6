// The sun: a directional light from the scene graph's sun vector, its contrast the
// diffuse share. A face turned to the sun shows its full colour; a face the sun grazes
// shows the ambient share, 1 - contrast / 100, of it.
#include "render_support.h"

namespace render_test {
namespace {

struct Sun {
  const char* label;
  WKSPointZ towardsSun;
  LONG contrast;
  int southFaceRed;  // red channel of the box's south face (normal -y), seen from the south
};
void PrintTo(const Sun& s, std::ostream* os) { *os << s.label; }

class SunLight : public RenderScene, public ::testing::WithParamInterface<Sun> {};

TEST_P(SunLight, ShadesTheFaceByContrastAndDirection) {
  const Sun& sun = GetParam();
  AddBox(u"box", {-10, -10, -10, 10, 10, 10}, {255, 0, 0});
  graph->SetSunVector(
      test_support::MakeVector(sun.towardsSun.X, sun.towardsSun.Y, sun.towardsSun.Z).get());
  ApplySceneKeyframe([&](IKeyframe* k) {
    k->SetLongValue(3, sun.contrast);
    k->SetPropertyActive(3, VARIANT_TRUE);
  });
  Look({0, -100, 0}, {0, 0, 0});
  EXPECT_TRUE(ColorNear({sun.southFaceRed, 0, 0}, Draw().At(kSurfaceWidth / 2, kSurfaceHeight / 2), 2));
}

INSTANTIATE_TEST_SUITE_P(
    SceneGraph, SunLight,
    ::testing::Values(Sun{"overhead_flat", {0, 0, 1}, 0, 255},
                      Sun{"overhead_half", {0, 0, 1}, 50, 128},
                      Sun{"overhead_full", {0, 0, 1}, 100, 0},
                      Sun{"from_the_south_full", {0, -1, 0}, 100, 255},
                      Sun{"from_the_south_east_half", {0.7071067811865476, -0.7071067811865476, 0},
                          50, 128 + 90},
                      Sun{"from_the_north_half", {0, 1, 0}, 50, 128}),
    [](const auto& info) { return std::string(info.param.label); });

// A terrain of a north-up raster (rows run south) rising to the north: its surface faces
// up and south, normal (0, -1, 1) / sqrt 2, whatever way its grid turns.
struct Slope {
  const char* label;
  WKSPointZ towardsSun;
  int red;
};
void PrintTo(const Slope& s, std::ostream* os) { *os << s.label; }

class SlopeLight : public RenderScene, public ::testing::WithParamInterface<Slope> {};

TEST_P(SlopeLight, LightsTheTerrainsUpperSide) {
  const float heights[9] = {20, 20, 20, 10, 10, 10, 0, 0, 0};
  const double northUp[6] = {-15, 10, 0, 15, 0, -10};
  vistaro::TerrainOptions options;
  options.ramp = {{0.0, {255, 0, 0}}};
  ASSERT_EQ(vistaro::AddHeightGridLayer(build.scene(), nullptr, u"slope", 3, 3, heights, northUp,
                                        options, nullptr),
            S_OK);
  const WKSPointZ sun = GetParam().towardsSun;
  graph->SetSunVector(test_support::MakeVector(sun.X, sun.Y, sun.Z).get());
  graph->SetSunContrast(100);
  Look({0, -40, 100}, {0, 0, 10});
  EXPECT_TRUE(ColorNear({GetParam().red, 0, 0}, Draw().At(kSurfaceWidth / 2, kSurfaceHeight / 2), 2));
}

INSTANTIATE_TEST_SUITE_P(
    Terrain, SlopeLight,
    ::testing::Values(Slope{"overhead", {0, 0, 1}, 180}, Slope{"from_the_south", {0, -1, 0}, 180},
                      Slope{"from_the_north", {0, 1, 0}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace render_test
