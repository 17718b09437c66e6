// Orbiting about the target (clamped or over the poles) and rotating the azimuth.
#include "camera_nav_support.h"

#include <cmath>

namespace nav_test {
namespace {

using OrbitTest = CameraTest;

// A camera at azimuth 30, inclination `inclination`, distance 100 around (5, 5, 5),
// with its up direction recomputed for the roll.
void Orbitable(ICamera3* camera, double inclination, double roll = 0) {
  ASSERT_EQ(camera->ZoomToSphere(MakePoint(5, 5, 5).get(), 1), S_OK);
  ASSERT_EQ(camera->SetViewingDistance(100), S_OK);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
  ASSERT_EQ(camera->SetAzimuth(30), S_OK);
  ASSERT_EQ(camera->SetInclination(inclination), S_OK);
  ASSERT_EQ(camera->SetRollAngle(roll), S_OK);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
}

struct OrbitCase {
  const char* name;
  double startInclination, startRoll;
  double zoom, azimuthDelta, inclinationDelta;
  VARIANT_BOOL clamp;
  double azimuth, roll, inclination, distance;
};

const OrbitCase kOrbitCases[] = {
    {"over the pole", 80, 0, 1, 0, 20, VARIANT_FALSE, 210, 180, 80, 100},
    {"clamped at the pole", 80, 0, 1, 0, 20, VARIANT_TRUE, 30, 0, 89.9, 100},
    {"any nonzero clamp flag", 80, 0, 1, 0, 20, 1, 30, 0, 89.9, 100},
    {"snapped near the pole", 80, 0, 1, 0, 10, VARIANT_FALSE, 30, 0, 89.9, 100},
    {"snapped near the south pole", -80, 0, 1, 0, -10, VARIANT_FALSE, 30, 0, -89.9, 100},
    {"under the south pole", -80, 0, 1, 0, -40, VARIANT_FALSE, 210, 180, -60, 100},
    {"roll wraps past 360", 80, 300, 1, 0, 20, VARIANT_FALSE, 210, 120, 80, 100},
    {"inside the range", 20, 0, 1, 0, 15, VARIANT_FALSE, 30, 0, 35, 100},
    {"clamped below", -80, 0, 1, 0, -30, VARIANT_TRUE, 30, 0, -89.9, 100},
    // An upside-down camera (up z < 0, roll 180) tilts the other way.
    {"upside down", 40, 180, 1, 0, 10, VARIANT_FALSE, 30, 180, 30, 100},
    // Without a tilt only zoom and azimuth act.
    {"zoom and azimuth only", 40, 0, 2, 15, 0, VARIANT_FALSE, 45, 0, 40, 200},
    // All three steps at once: the zoom survives the turn and the tilt.
    {"zoom, azimuth and tilt", 40, 0, 2, 15, 10, VARIANT_TRUE, 45, 0, 50, 200},
    {"zoom and tilt", 40, 0, 0.5, 0, -10, VARIANT_FALSE, 30, 0, 30, 50},
    {"azimuth wraps", 40, 0, 1, 340, 0, VARIANT_TRUE, 10, 0, 40, 100},
};

TEST_F(OrbitTest, OrbitCases) {
  for (const OrbitCase& k : kOrbitCases) {
    SCOPED_TRACE(k.name);
    ComPtr<ICamera3> c = NewCamera();
    Orbitable(c.get(), k.startInclination, k.startRoll);
    ASSERT_EQ(c->Orbit(k.zoom, k.azimuthDelta, k.inclinationDelta, k.clamp), S_OK);
    EXPECT_NEAR(Azimuth(c.get()), k.azimuth, 1e-9);
    EXPECT_NEAR(Roll(c.get()), k.roll, 1e-9);
    EXPECT_NEAR(Inclination(c.get()), k.inclination, 1e-9);
    EXPECT_NEAR(Distance(c.get()), k.distance, 1e-9);
    ExpectSame({5, 5, 5}, TargetPoint(c.get()));
  }
}

// Orbit leaves the up direction to the caller's Recalculate.
TEST_F(OrbitTest, UpDirectionFollowsOnlyAtRecalculate) {
  Orbitable(camera.get(), 80);
  const WKSPointZ before = Up(camera.get());
  ASSERT_EQ(camera->Orbit(1, 0, 20, VARIANT_FALSE), S_OK);
  ExpectSame(before, Up(camera.get()));
  ASSERT_EQ(camera->Recalculate(), S_OK);
  EXPECT_LT(Up(camera.get()).Z, 0);  // rolled by 180 over the pole
}

TEST_F(OrbitTest, OrbitNeedsObserverAndTarget) {
  EXPECT_EQ(camera->Orbit(2, 10, 10, VARIANT_TRUE), E_FAIL);
  ASSERT_EQ(camera->SetObserver(MakePoint(0, -10, 0).get()), S_OK);
  EXPECT_EQ(camera->Orbit(2, 10, 10, VARIANT_TRUE), E_FAIL);
  ExpectSame({0, -10, 0}, ObserverPoint(camera.get()));
}

TEST_F(OrbitTest, OrbitRefusesValuesThatAreNotFinite) {
  Orbitable(camera.get(), 40);
  const WKSPointZ observer = ObserverPoint(camera.get());
  const double nan = std::nan("");
  EXPECT_EQ(camera->Orbit(nan, 0, 0, VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(camera->Orbit(1, INFINITY, 0, VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(camera->Orbit(1, 0, nan, VARIANT_FALSE), E_INVALIDARG);
  ExpectSame(observer, ObserverPoint(camera.get()));
}

// Observer on the target: no inclination to tilt from.
TEST_F(OrbitTest, OrbitWithoutDistanceFailsToTilt) {
  ASSERT_EQ(camera->SetObserver(MakePoint(1, 2, 3).get()), S_OK);
  ASSERT_EQ(camera->SetTarget(MakePoint(1, 2, 3).get()), S_OK);
  EXPECT_EQ(camera->Orbit(1, 0, 10, VARIANT_TRUE), E_FAIL);
}

TEST_F(OrbitTest, RotateAzimuthSteps360OnceEachWay) {
  const struct {
    double start, delta, azimuth;
  } cases[] = {
      {350, 30, 20},
      {10, -30, 340},
      {0, 800, 80},  // 440 reaches SetAzimuth: the same view as 80
      {100, 20, 120},
      {200, -500, 60},  // -300 + 360
  };
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    Orbitable(c.get(), 20);
    ASSERT_EQ(c->SetAzimuth(k.start), S_OK);
    ASSERT_EQ(c->RotateAzimuth(k.delta), S_OK);
    EXPECT_NEAR(Azimuth(c.get()), k.azimuth, 1e-9) << k.start << " + " << k.delta;
    EXPECT_NEAR(Inclination(c.get()), 20, 1e-9);
    EXPECT_NEAR(Distance(c.get()), 100, 1e-9);
  }
  EXPECT_EQ(camera->RotateAzimuth(std::nan("")), E_INVALIDARG);
}

}  // namespace
}  // namespace nav_test
