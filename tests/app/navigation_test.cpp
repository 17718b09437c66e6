// The window's camera moves on a library camera: zooming keeps the scene point under the
// cursor where it is, and orbiting turns by the degrees per pixel.
#include "app_support.h"

#include "camera_navigation.h"
#include "keyframe_values.h"

#include <cmath>

namespace app_test {
namespace {

using namespace vistaro::app;

// ASSERT macros need a void function, so a failed creation is noted with EXPECT and an empty
// pointer returned, which the callers check. The up direction is updated last, once observer and
// target are both set.
ComPtr<ICamera> Camera() {
  ComPtr<ICamera> camera = ObCreate<ICamera>(CLSID_Camera);
  EXPECT_TRUE(camera);
  if (!camera) return {};
  camera->SetViewport(0, 0, 320, 240);
  camera->SetObserver(MakePoint({100, -700, 400}).get());
  camera->SetTarget(MakePoint({50, 20, 10}).get());
  camera->UpdateUpDirection();
  return camera;
}

double Gap(const Vec3& a, const Vec3& b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// The factor multiplies the viewing distance: 0.8 comes closer, 1.25 moves away.
struct Pixel {
  double x, y, factor;
};

class ZoomAtPixels : public ::testing::TestWithParam<Pixel> {};

TEST_P(ZoomAtPixels, KeepsThePointUnderTheCursor) {
  const Pixel p = GetParam();
  ComPtr<ICamera> camera = Camera();
  ASSERT_TRUE(camera);
  Vec3 before, after;
  ASSERT_TRUE(PointUnderPixel(camera.get(), p.x, p.y, &before));
  double distance = 0;
  camera->GetViewingDistance(&distance);
  ASSERT_EQ(ZoomAtPixel(camera.get(), p.x, p.y, p.factor), S_OK);
  ASSERT_TRUE(PointUnderPixel(camera.get(), p.x, p.y, &after));
  // The tolerance grows with the scene's scale. Observer and target lie about 820 apart, which
  // allows a gap of roughly 0.0008.
  EXPECT_LT(Gap(before, after), 1e-6 * distance);
  double zoomed = 0;
  camera->GetViewingDistance(&zoomed);
  EXPECT_NEAR(zoomed, distance * p.factor, 1e-9 * distance);
}

// The centre, two places away from it, and a corner: in a viewport of 320 by 240 the last row is
// 239.
INSTANTIATE_TEST_SUITE_P(Cursor, ZoomAtPixels,
                         ::testing::Values(Pixel{160, 120, 0.8}, Pixel{20, 200, 0.8}, Pixel{300, 30, 1.25},
                                           Pixel{0, 239, 0.5}));

TEST(Orbit, TurnsByTheDegreesPerPixel) {
  ComPtr<ICamera> camera = Camera();
  ASSERT_TRUE(camera);
  double azimuth = 0, inclination = 0;
  camera->GetAzimuth(&azimuth);
  camera->GetInclination(&inclination);
  ASSERT_EQ(OrbitByPixels(camera.get(), 100, -50), S_OK);
  double turned = 0, tilted = 0;
  camera->GetAzimuth(&turned);
  camera->GetInclination(&tilted);
  // Dragging right lowers the azimuth, so adding the turn back must leave nothing; the remainder
  // by 360 accepts a value that wrapped round. Dragging by -50 lowers the inclination in the same
  // proportion.
  EXPECT_NEAR(std::remainder(turned - azimuth + 100 * kOrbitDegreesPerPixel, 360), 0, 1e-9);
  EXPECT_NEAR(tilted, inclination - 50 * kOrbitDegreesPerPixel, 1e-9);
}

}  // namespace
}  // namespace app_test
