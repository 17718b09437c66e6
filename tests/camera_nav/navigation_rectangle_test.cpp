// Zooming into a rubber-band rectangle given in viewport pixels.
#include "camera_nav_support.h"

#include <cmath>
#include <numbers>

namespace nav_test {
namespace {

using RectangleTest = CameraTest;

WKSPointZ Unit(const WKSPointZ& v) { return (1 / std::sqrt(Dot(v, v))) * v; }

double AngleDegrees(const WKSPointZ& a, const WKSPointZ& b) {
  return std::acos(Dot(Unit(a), Unit(b))) * 180 / std::numbers::pi;
}

// 800 x 600, 90 degrees, looking along +y: pixel (x, y) has the ray (x - 400, 500, 300 - y).
WKSPointZ PinholeRay(double x, double y) { return {x - 400, 500, 300 - y}; }

TEST_F(RectangleTest, ZoomsOntoTheRectanglesCentreRay) {
  const struct {
    double xmin, ymin, xmax, ymax;
    LONG cx, cy;  // the centre pixel, truncated toward zero
  } cases[] = {
      {200, 150, 600, 450, 400, 300},    // centred: the target stays
      {400, 300, 800, 600, 600, 450},    // off-centre: the view turns
      {0, 0, 201, 101, 100, 50},         // centre (100.5, 50.5)
      {100.7, 80.2, 300.9, 200.6, 200, 140},
  };
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    LookNorth(c.get(), 100, 800, 600, 90);
    ASSERT_EQ(c->ZoomToRectangle(MakeRect(k.xmin, k.ymin, k.xmax, k.ymax).get()), S_OK);
    const WKSPointZ centre = PinholeRay(k.cx, k.cy);
    const WKSPointZ corner = PinholeRay(LONG(k.xmin), LONG(k.ymin));
    ExpectSame({0, 0, 0}, ObserverPoint(c.get()));
    ExpectNear(100 * Unit(centre), TargetPoint(c.get()), 1e-9);
    EXPECT_NEAR(Distance(c.get()), 100, 1e-12);
    EXPECT_NEAR(ViewAngle(c.get()), 2 * AngleDegrees(centre, corner), 1e-9);
    // Recalculated: the up direction is the level up vector of the new line of sight.
    EXPECT_NEAR(Dot(Up(c.get()), centre), 0, 1e-9);
    EXPECT_NEAR(Roll(c.get()), 0, 0);
  }
}

TEST_F(RectangleTest, NeedsADefinedCamera) {
  EXPECT_EQ(camera->ZoomToRectangle(MakeRect(0, 0, 10, 10).get()), E_FAIL);
  EXPECT_EQ(camera->ZoomToRectangle(nullptr), E_POINTER);
}

// A rectangle whose centre pixel is its corner pixel would leave a field angle of 0;
// coordinates that are no pixels are refused. Nothing changes.
TEST_F(RectangleTest, RefusesRectanglesWithoutPixels) {
  LookNorth(camera.get(), 100, 800, 600, 90);
  const double nan = std::nan("");
  const double cases[][4] = {
      {300, 200, 300, 200}, {300, 200, 301.5, 201.9}, {nan, 0, 10, 10}, {0, 0, 1e12, 10}};
  for (const auto& k : cases) {
    EXPECT_EQ(camera->ZoomToRectangle(MakeRect(k[0], k[1], k[2], k[3]).get()), E_INVALIDARG)
        << k[0] << " " << k[1] << " " << k[2] << " " << k[3];
  }
  ExpectSame({0, 100, 0}, TargetPoint(camera.get()));
  EXPECT_EQ(ViewAngle(camera.get()), 90);
}

}  // namespace
}  // namespace nav_test
