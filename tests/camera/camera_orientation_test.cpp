// Azimuth, inclination and the up direction: the polar parameters read from the stored
// view offset and the up vector that belongs to observer, target and roll.
#include "camera_support.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace camera_test {
namespace {

using CameraOrientationTest = CameraTest;

const double kInvSqrt2 = 1 / std::sqrt(2.0);

// A camera whose view offset is observer - target (refreshed by UpdateUpDirection).
void Orient(ICamera3* camera, WKSPointZ observer, WKSPointZ target) {
  Place(camera, observer, target);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
}

TEST_F(CameraOrientationTest, PolarValuesFollowOnlyAfterUpdateUpDirection) {
  Place(camera.get(), {0, -100, 100}, {0, 0, 0});
  EXPECT_NEAR(Distance(camera.get()), 141.42, 0.005);
  // The view offset of a new camera is still (0, 0, 0).
  EXPECT_EQ(Azimuth(camera.get()), 0.0);
  EXPECT_EQ(Inclination(camera.get()), 0.0);
  ASSERT_EQ(camera->UpdateUpDirection(), S_OK);
  EXPECT_NEAR(Azimuth(camera.get()), 180, 1e-12);
  EXPECT_NEAR(Inclination(camera.get()), 45, 1e-12);
}

TEST_F(CameraOrientationTest, AzimuthOfOffsets) {
  const struct {
    WKSPointZ offset;
    double azimuth;
  } cases[] = {{{1, 0, 0}, 90},   {{-1, 0, 0}, 270}, {{0, 0, 5}, 0},  {{0, 1, 0}, 0},
               {{0, -1, 0}, 180}, {{1, 1, 0}, 45},   {{-1, 1, 3}, 315}, {{-1, -1, -2}, 225}};
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    Orient(c.get(), {10 + k.offset.X, 20 + k.offset.Y, 30 + k.offset.Z}, {10, 20, 30});
    EXPECT_NEAR(Azimuth(c.get()), k.azimuth, 1e-9)
        << k.offset.X << "," << k.offset.Y << "," << k.offset.Z;
  }
}

// An azimuth a hair below 360 never rounds up to 360.
TEST_F(CameraOrientationTest, AzimuthStaysBelow360) {
  Orient(camera.get(), {-1e-17, 1, 0}, {0, 0, 0});
  const double a = Azimuth(camera.get());
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 360);
}

TEST_F(CameraOrientationTest, SetInclinationClampsAndKeepsAzimuthAndDistance) {
  const struct {
    double given, reported;
  } cases[] = {{95, 89.9},  {-90, -89.9}, {89.9, 89.9}, {30, 30},
               {0, 0},      {-45, -45},   {std::numeric_limits<double>::infinity(), 89.9}};
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    Orient(c.get(), {0, -100, 100}, {5, 5, 5});
    const double azimuth = Azimuth(c.get());
    const double distance = Distance(c.get());
    ASSERT_EQ(c->SetInclination(k.given), S_OK);
    EXPECT_NEAR(Inclination(c.get()), k.reported, 1e-9) << k.given;
    EXPECT_NEAR(Azimuth(c.get()), azimuth, 1e-9) << k.given;
    EXPECT_NEAR(Distance(c.get()), distance, 1e-9) << k.given;
    ExpectNear({5, 5, 5}, Target(c.get()), 0);
  }
}

TEST_F(CameraOrientationTest, SetInclinationPlacesTheObserver) {
  Orient(camera.get(), {0, -10, 0}, {0, 0, 0});  // azimuth 180, distance 10
  ASSERT_EQ(camera->SetInclination(30), S_OK);
  ExpectNear({0, -10 * std::cos(std::numbers::pi / 6), 5}, Observer(camera.get()), 1e-9);
}

TEST_F(CameraOrientationTest, SetAzimuthKeepsHorizontalLengthAndHeight) {
  const double azimuths[] = {0, 90, 135, 270, 359, 450, -90};
  for (double a : azimuths) {
    ComPtr<ICamera3> c = NewCamera();
    Orient(c.get(), {3, 4, 12}, {0, 0, 2});  // horizontal length 5, height 10
    ASSERT_EQ(c->SetAzimuth(a), S_OK);
    const WKSPointZ o = Observer(c.get());
    EXPECT_NEAR(std::hypot(o.X, o.Y), 5, 1e-9) << a;
    EXPECT_NEAR(o.Z, 12, 1e-12) << a;
    const double r = a * std::numbers::pi / 180;
    EXPECT_NEAR(o.X, 5 * std::sin(r), 1e-9) << a;
    EXPECT_NEAR(o.Y, 5 * std::cos(r), 1e-9) << a;
    EXPECT_NEAR(Distance(c.get()), std::sqrt(125.0), 1e-9) << a;
    EXPECT_NEAR(Azimuth(c.get()), std::fmod(std::fmod(a, 360) + 360, 360), 1e-9) << a;
  }
}

// With a zero view offset the camera first falls back to ZoomToExtent without an
// extent: in perspective mode that empties the target.
TEST_F(CameraOrientationTest, SetAzimuthOnAZeroOffsetEmptiesTheTarget) {
  Place(camera.get(), {0, -100, 100}, {0, 0, 0});
  ASSERT_EQ(camera->SetAzimuth(90), S_OK);
  VARIANT_BOOL defined = VARIANT_TRUE;
  EXPECT_EQ(camera->IsDefined(&defined), S_FALSE);
  ComPtr<IGeoPoint> target;
  ASSERT_EQ(camera->GetTarget(target.put()), S_OK);
  VARIANT_BOOL empty = VARIANT_FALSE;
  target->IsEmpty(&empty);
  EXPECT_EQ(empty, VARIANT_TRUE);
}

TEST_F(CameraOrientationTest, UpDirectionCases) {
  const struct {
    WKSPointZ observer, target;
    WKSPointZ up;
  } cases[] = {
      {{0, 0, 10}, {0, 0, 0}, {0, 0, 0}},    // straight above: no level up vector
      {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}},   // straight below
      {{0, -1, 1}, {0, 0, 0}, {0, kInvSqrt2, kInvSqrt2}},
      {{-5, 0, 0}, {0, 0, 0}, {0, 0, 1}},    // level line of sight
      {{1, 0, 1}, {0, 0, 0}, {-kInvSqrt2, 0, kInvSqrt2}},
  };
  for (const auto& k : cases) {
    ComPtr<ICamera3> c = NewCamera();
    Orient(c.get(), k.observer, k.target);
    ExpectNear(k.up, Up(c.get()), 1e-12);
  }
}

TEST_F(CameraOrientationTest, UpdateUpDirectionNeedsTwoDistinctPoints) {
  EXPECT_EQ(camera->UpdateUpDirection(), S_FALSE);
  ASSERT_EQ(camera->SetObserver(MakePoint(1, 2, 3).get()), S_OK);
  EXPECT_EQ(camera->UpdateUpDirection(), S_FALSE);
  ASSERT_EQ(camera->SetTarget(MakePoint(1, 2, 3).get()), S_OK);
  ASSERT_EQ(camera->SetUpDirection(MakeVector(0, 0, 7).get()), S_OK);
  EXPECT_EQ(camera->UpdateUpDirection(), S_FALSE);
  EXPECT_EQ(camera->Recalculate(), S_FALSE);
  ExpectNear({0, 0, 7}, Up(camera.get()), 0);  // unchanged
}

// Rodrigues' rotation of v about the unit axis k by theta.
WKSPointZ Rotate(WKSPointZ v, WKSPointZ k, double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  const double dot = k.X * v.X + k.Y * v.Y + k.Z * v.Z;
  const WKSPointZ cross{k.Y * v.Z - k.Z * v.Y, k.Z * v.X - k.X * v.Z, k.X * v.Y - k.Y * v.X};
  return {v.X * c + cross.X * s + k.X * dot * (1 - c), v.Y * c + cross.Y * s + k.Y * dot * (1 - c),
          v.Z * c + cross.Z * s + k.Z * dot * (1 - c)};
}

// The roll turns the level up vector about the line of sight (from the target to the
// observer) by minus the roll angle.
TEST_F(CameraOrientationTest, RollRotatesUpAboutTheLineOfSight) {
  const struct {
    WKSPointZ observer, target;
    double roll;
  } cases[] = {{{0, -1, 1}, {0, 0, 0}, 90},
               {{3, -4, 5}, {1, 1, 1}, 37},
               {{-20, 7, -3}, {2, 2, 2}, -120},
               {{0, -1, 1}, {0, 0, 0}, 180}};
  for (const auto& k : cases) {
    ComPtr<ICamera3> plain = NewCamera();
    Orient(plain.get(), k.observer, k.target);
    const WKSPointZ level = Up(plain.get());

    ComPtr<ICamera3> rolled = NewCamera();
    Place(rolled.get(), k.observer, k.target);
    ASSERT_EQ(rolled->SetRollAngle(k.roll), S_OK);
    ASSERT_EQ(rolled->Recalculate(), S_OK);

    const WKSPointZ d{k.observer.X - k.target.X, k.observer.Y - k.target.Y,
                      k.observer.Z - k.target.Z};
    const double l = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    const WKSPointZ axis{d.X / l, d.Y / l, d.Z / l};
    ExpectNear(Rotate(level, axis, -k.roll * std::numbers::pi / 180), Up(rolled.get()), 1e-12);
  }
  // The first case by hand: up turns from (0, 1/sqrt2, 1/sqrt2) to +x.
  ComPtr<ICamera3> c = NewCamera();
  Place(c.get(), {0, -1, 1}, {0, 0, 0});
  ASSERT_EQ(c->SetRollAngle(90), S_OK);
  ASSERT_EQ(c->UpdateUpDirection(), S_OK);
  ExpectNear({1, 0, 0}, Up(c.get()), 1e-12);
}

TEST_F(CameraOrientationTest, SettingTheRollAloneDoesNotMoveTheUpDirection) {
  Orient(camera.get(), {0, -1, 1}, {0, 0, 0});
  ASSERT_EQ(camera->SetRollAngle(90), S_OK);
  ExpectNear({0, kInvSqrt2, kInvSqrt2}, Up(camera.get()), 1e-12);
}

TEST_F(CameraOrientationTest, GetUpDirectionOfLengthZeroRunsUpdateUpDirection) {
  Place(camera.get(), {0, -1, 1}, {0, 0, 0});
  ASSERT_EQ(camera->SetUpDirection(MakeVector(0, 0, 0).get()), S_OK);
  ExpectNear({0, kInvSqrt2, kInvSqrt2}, Up(camera.get()), 1e-12);
  // ... which also refreshed the view offset.
  EXPECT_NEAR(Azimuth(camera.get()), 180, 1e-12);
  // A non-zero up direction is handed out as it is.
  ASSERT_EQ(camera->SetUpDirection(MakeVector(1, 0, 0).get()), S_OK);
  ExpectNear({1, 0, 0}, Up(camera.get()), 0);
}

// Asking for the inclination of a camera without a distance fails and leaves the
// camera as it was (the target is not emptied).
TEST_F(CameraOrientationTest, InclinationWithoutDistanceFailsAndChangesNothing) {
  Place(camera.get(), {1, 2, 3}, {1, 2, 3});
  ASSERT_EQ(camera->SetUpDirection(MakeVector(0, 0, 1).get()), S_OK);
  double i = 123;
  EXPECT_EQ(camera->GetInclination(&i), E_FAIL);
  EXPECT_EQ(i, 123);
  VARIANT_BOOL defined = VARIANT_FALSE;
  EXPECT_EQ(camera->IsDefined(&defined), S_OK);
  ExpectNear({1, 2, 3}, Target(camera.get()), 0);
}

// The stored view offset may be longer than the distance (SetViewingDistance keeps its
// length): the inclination stays a real angle.
TEST_F(CameraOrientationTest, InclinationOfAStaleOffsetIsStillAnAngle) {
  Orient(camera.get(), {0, 0, 5}, {0, 0, 0});
  ASSERT_EQ(camera->SetViewingDistance(2), S_OK);
  EXPECT_NEAR(Inclination(camera.get()), 90.0, 1e-12);
}

TEST_F(CameraOrientationTest, NonFiniteSettersAreRefusedAndChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Orient(camera.get(), {0, -100, 100}, {0, 0, 0});
  const WKSPointZ before = Observer(camera.get());
  EXPECT_EQ(camera->SetInclination(nan), E_INVALIDARG);
  EXPECT_EQ(camera->SetAzimuth(nan), E_INVALIDARG);
  EXPECT_EQ(camera->SetAzimuth(inf), E_INVALIDARG);
  EXPECT_EQ(camera->SetAzimuth(-inf), E_INVALIDARG);
  EXPECT_EQ(camera->SetRollAngle(nan), E_INVALIDARG);
  EXPECT_EQ(camera->SetRollAngle(inf), E_INVALIDARG);
  EXPECT_EQ(camera->SetViewingDistance(nan), E_INVALIDARG);
  EXPECT_EQ(camera->SetViewingDistance(-inf), E_INVALIDARG);
  EXPECT_EQ(camera->SetViewFieldAngle(nan), E_INVALIDARG);
  ExpectNear(before, Observer(camera.get()), 0);
  EXPECT_NEAR(Distance(camera.get()), 141.42135623730951, 1e-12);
  double value = 0;
  EXPECT_EQ(camera->GetRollAngle(&value), S_OK);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(camera->GetViewFieldAngle(&value), S_OK);
  EXPECT_EQ(value, 55.0);
  // Infinite inclinations clamp like any other value.
  EXPECT_EQ(camera->SetInclination(-inf), S_OK);
  EXPECT_NEAR(Inclination(camera.get()), -89.9, 1e-9);
}

}  // namespace
}  // namespace camera_test
