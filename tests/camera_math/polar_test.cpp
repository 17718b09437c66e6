// The polar form of a view offset: azimuth from +y towards +x and inclination above the x-y
// plane, in degrees, from an offset and back; the turn about the vertical axis that keeps
// the horizontal length and height; and the one-step wrap of an azimuth turn.
#include "camera/polar_math.h"

#include "number_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace camera_math_test {
namespace {

using stratix::polar_math::AzimuthOf;
using stratix::polar_math::InclinationOf;
using stratix::polar_math::OffsetAtAzimuth;
using stratix::polar_math::OffsetFromPolar;
using stratix::polar_math::TurnedAzimuth;

constexpr double kTight = 1e-9;

void ExpectOffset(const WKSPointZ& expected, const WKSPointZ& actual, const char* what) {
  EXPECT_TRUE(SameNumber(expected.X, actual.X, kTight)) << what << ": x";
  EXPECT_TRUE(SameNumber(expected.Y, actual.Y, kTight)) << what << ": y";
  EXPECT_TRUE(SameNumber(expected.Z, actual.Z, kTight)) << what << ": z";
}

// How far apart two azimuths are around the circle (0 and 359.9999999 are close).
double AngleApart(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360);
  return std::fmin(d, 360 - d);
}

struct AzimuthCase {
  const char* what;
  WKSPointZ offset;
  double azimuth;
};

TEST(AzimuthOf, CompassDirectionFromPlusYTowardsPlusX) {
  const AzimuthCase cases[] = {
      {"north", {0, 1, 0}, 0},
      {"east", {1, 0, 0}, 90},
      {"south", {0, -1, 0}, 180},
      {"west", {-1, 0, 0}, 270},
      {"north-east", {1, 1, 0}, 45},
      {"south-west", {-3, -3, 9}, 225},
      {"north-west", {-1, 1, 0}, 315},
      {"height does not count", {0, 5, -100}, 0},
      // No horizontal part: 0.
      {"zero offset", {0, 0, 0}, 0},
      {"negative zeros", {-0.0, -0.0, 1}, 0},
      {"straight up", {0, 0, 5}, 0},
      // Just west of north rounds to 360, which is brought back to 0.
      {"a hair west of north", {-1e-16, 1, 0}, 0},
      // Not finite.
      {"infinite north-east", {kInf, kInf, 0}, 45},
      {"infinitely far east", {kInf, 7, 0}, 90},
      {"infinitely far south", {3, -kInf, 0}, 180},
      {"NaN x", {kNaN, 1, 0}, kNaN},
      {"NaN y", {1, kNaN, 0}, kNaN},
  };
  for (const AzimuthCase& c : cases)
    EXPECT_TRUE(SameNumber(c.azimuth, AzimuthOf(c.offset), kTight)) << c.what;
}

// Offsets just west of north, where rounding may reach 360: every result is below 360.
TEST(AzimuthOf, StaysBelow360) {
  for (double x = -1e-10; x < -1e-30; x *= 0.7) {
    for (double y : {1e-3, 1.0, 1e5}) {
      const double a = AzimuthOf({x, y, 0});
      EXPECT_TRUE(a >= 0 && a < 360) << x << ", " << y << ": " << a;
    }
  }
}

struct InclinationCase {
  const char* what;
  double z, distance;
  double inclination;
};

TEST(InclinationOf, AngleAboveThePlane) {
  const InclinationCase cases[] = {
      {"above", 5, 10, 30},
      {"below", -5, 10, -30},
      {"level", 0, 10, 0},
      {"straight above", 10, 10, 90},
      // A stored offset longer than the distance: the sine is kept within +-1.
      {"stale offset above", 20, 10, 90},
      {"stale offset below", -20, 10, -90},
      {"distance 0 above", 5, 0, 90},
      {"distance 0 below", -5, 0, -90},
      {"negative distance mirrors", 5, -10, -30},
      {"infinite height", kInf, 10, 90},
      {"infinite distance", 1, kInf, 0},
      // No angle.
      {"nothing at all", 0, 0, kNaN},
      {"both infinite", kInf, kInf, kNaN},
      {"NaN height", kNaN, 10, kNaN},
      {"NaN distance", 1, kNaN, kNaN},
  };
  for (const InclinationCase& c : cases)
    EXPECT_TRUE(SameNumber(c.inclination, InclinationOf(c.z, c.distance), kTight)) << c.what;
}

struct PolarCase {
  const char* what;
  double azimuth, inclination, distance;
  WKSPointZ offset;
};

TEST(OffsetFromPolar, OffsetOfTheDistanceAtBothAngles) {
  const double h = std::sqrt(0.75);  // cos 30
  const PolarCase cases[] = {
      {"north, level", 0, 0, 10, {0, 10, 0}},
      {"east, level", 90, 0, 10, {10, 0, 0}},
      {"south, level", 180, 0, 10, {0, -10, 0}},
      {"straight up", 0, 90, 10, {0, 0, 10}},
      {"the default view", 225, 30, 2, {-h * std::sqrt(2.0), -h * std::sqrt(2.0), 1}},
      {"not wrapped: 450 is 90", 450, 0, 10, {10, 0, 0}},
      {"past the pole: not clamped", 0, 120, 2, {0, -1, 2 * h}},
      {"negative distance", 45, 0, -10, {-std::sqrt(50.0), -std::sqrt(50.0), 0}},
      {"distance 0", 123, 45, 0, {0, 0, 0}},
      // Not finite.
      {"NaN azimuth leaves z", kNaN, 30, 2, {kNaN, kNaN, 1}},
      {"NaN inclination", 30, kNaN, 2, {kNaN, kNaN, kNaN}},
      {"infinite azimuth", kInf, 0, 2, {kNaN, kNaN, 0}},
      {"infinite distance", 0, 0, kInf, {kNaN, kInf, kNaN}},
  };
  for (const PolarCase& c : cases)
    ExpectOffset(c.offset, OffsetFromPolar(c.azimuth, c.inclination, c.distance), c.what);
}

// Azimuth and inclination read back from the offset they made, and the length is the distance.
TEST(OffsetFromPolar, ReadsBackThroughAzimuthAndInclination) {
  const double azimuths[] = {0, 1e-9, 45, 89.9, 180, 225, 300, 359.999};
  const double inclinations[] = {-89.9, -30, 0, 1e-6, 45, 89.9};
  const double distances[] = {1e-6, 1, 141.42, 1e9};
  for (double a : azimuths)
    for (double i : inclinations)
      for (double d : distances) {
        const WKSPointZ o = OffsetFromPolar(a, i, d);
        EXPECT_LT(AngleApart(AzimuthOf(o), a), 1e-9) << a << ", " << i << ", " << d;
        EXPECT_NEAR(InclinationOf(o.Z, d), i, 1e-9) << a << ", " << i << ", " << d;
        EXPECT_NEAR(std::sqrt(Dot(o, o)) / d, 1, 1e-12) << a << ", " << i << ", " << d;
      }
}

struct TurnCase {
  const char* what;
  WKSPointZ offset;
  double azimuth;
  WKSPointZ turned;
};

TEST(OffsetAtAzimuth, KeepsHorizontalLengthAndHeight) {
  const TurnCase cases[] = {
      {"to east", {3, 4, 7}, 90, {5, 0, 7}},
      {"to north", {3, 4, 7}, 0, {0, 5, 7}},
      {"to south-west", {0, -2, -1}, 225, {-std::sqrt(2.0), -std::sqrt(2.0), -1}},
      {"not wrapped: -90 is 270", {1, 0, 0}, -90, {-1, 0, 0}},
      {"vertical stays vertical", {0, 0, 7}, 123, {0, 0, 7}},
      {"zero stays zero", {0, 0, 0}, 45, {0, 0, 0}},
      // Not finite.
      {"NaN x", {kNaN, 4, 7}, 90, {kNaN, kNaN, 7}},
      {"NaN azimuth", {3, 4, 7}, kNaN, {kNaN, kNaN, 7}},
      {"horizontal length overflows", {1e200, 0, 1}, 0, {kNaN, kInf, 1}},
  };
  for (const TurnCase& c : cases)
    ExpectOffset(c.turned, OffsetAtAzimuth(c.offset, c.azimuth), c.what);
}

TEST(OffsetAtAzimuth, ReadsBackAsThatAzimuthWithTheSameLengthAndHeight) {
  const WKSPointZ offsets[] = {{3, 4, 7}, {-1e-3, 2e-3, 0}, {1e6, -1e6, -5}};
  for (const WKSPointZ& o : offsets)
    for (double a = -720; a <= 720; a += 37.5) {
      const WKSPointZ turned = OffsetAtAzimuth(o, a);
      EXPECT_LT(AngleApart(AzimuthOf(turned), a), 1e-9) << a;
      const double length = std::hypot(o.X, o.Y);
      EXPECT_NEAR(std::hypot(turned.X, turned.Y), length, 1e-9 * length);
      EXPECT_EQ(turned.Z, o.Z);
    }
}

TEST(TurnedAzimuth, OneStepOf360EachWay) {
  const double cases[][3] = {
      {350, 30, 20},    {10, -30, 340},  {100, 50, 150},
      {0, 800, 440},    // one step only: the same view as 80
      {0, -800, -440},  // likewise below 0
      {0, 360, 360},    // 360 itself stays
      {180, 180, 360},  {0, -360, 0},     {90, 270, 360},
      {kNaN, 5, kNaN},  {0, kInf, kInf},  {0, -kInf, -kInf},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameNumber(c[2], TurnedAzimuth(c[0], c[1]), kTight)) << c[0] << " + " << c[1];
}

}  // namespace
}  // namespace camera_math_test
