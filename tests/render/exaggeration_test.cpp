// Vertical exaggeration, as the scene keyframe sets it, scales heights: seen from the
// side at eye height 0, an edge of height h at distance D rises a = h / D / tan(fovy / 2)
// * H / 2 pixels above the horizon (the middle of the picture), twice that with
// exaggeration 2. The highest row covered is then the last whose centre lies below it.
#include "render_support.h"

#include <cmath>

namespace render_test {
namespace {

constexpr double kDistance = 200;
constexpr double kPeak = 20;

class Exaggeration : public RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    // 9 x 9 posts 10 units apart centred on the origin, flat but for a plateau of the
    // centre 3 x 3 posts, whose front edge (y = -10) is the highest thing in view.
    std::vector<float> heights(81, 0.0f);
    for (int r = 3; r <= 5; ++r)
      for (int c = 3; c <= 5; ++c) heights[std::size_t(r * 9 + c)] = float(kPeak);
    const double geoTransform[6] = {-45, 10, 0, 45, 0, -10};
    vistaro::TerrainOptions options;
    options.ramp = {{0.0, {0, 0, 0}}};
    ASSERT_EQ(vistaro::AddHeightGridLayer(build.scene(), nullptr, u"peak", 9, 9, heights.data(),
                                          geoTransform, options, nullptr),
              S_OK);
    Look({0, -kDistance, 0}, {0, 0, 0});
  }

  // The highest row of the picture's centre column that the terrain covers.
  int PeakRow() const {
    return Draw().TopRow(kSurfaceWidth / 2, [](Rgb8 c) { return c.r < 128; });
  }
};

TEST_F(Exaggeration, TwoLiftsThePeakByTheExpectedPixels) {
  const int plain = PeakRow();
  ApplySceneKeyframe([](IKeyframe* k) {
    k->SetDoubleValue(0, 2.0);
    k->SetPropertyActive(0, VARIANT_TRUE);
  });
  const int doubled = PeakRow();

  double nearPlane = 0, farPlane = 0, fovy = 0, aspect = 0;
  ASSERT_EQ(Camera()->ComputeClippingPlanes(test_support::MakeEnvelope(-1, -1, -1, 1, 1, 1).get(),
                                            &nearPlane, &farPlane, &fovy, &aspect),
            S_OK);
  const double edgeDistance = kDistance - 10;
  const double rise = kPeak / edgeDistance / std::tan(fovy * 3.141592653589793 / 360.0) *
                      kSurfaceHeight / 2.0;
  const auto topRow = [](double lift) { return int(std::floor(kSurfaceHeight / 2.0 + lift - 0.5)); };
  EXPECT_NEAR(plain, topRow(rise), 1);
  EXPECT_NEAR(doubled, topRow(2 * rise), 1);
  EXPECT_GE(doubled - plain, int(rise) - 1);
}

}  // namespace
}  // namespace render_test
