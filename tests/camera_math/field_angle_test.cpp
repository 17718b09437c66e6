// The field angles and the lengths that follow from them: the vertical field angle from the
// view field angle across the diagonal (with its deliberately inexact constants), the focal
// length of the pick rays and the distance at which a sphere fills the view.
#include "camera/camera_math.h"

#include "number_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace camera_math_test {
namespace {

using stratix::camera_math::FocalLength;
using stratix::camera_math::FramingDistance;
using stratix::camera_math::kDefaultHalfFieldAngle;
using stratix::camera_math::VerticalFieldAngle;
using stratix::camera_math::VerticalFieldAngleFromHalf;

constexpr double kPi = std::numbers::pi;

double Radians(double degrees) { return degrees * kPi / 180; }
double Degrees(double radians) { return radians * 180 / kPi; }

// The angle across the height of a W x H viewport whose diagonal spans `diagonal` degrees,
// with exact constants.
double ExactVertical(double diagonal, double w, double h) {
  return 2 * Degrees(std::atan(h / std::hypot(w, h) * std::tan(Radians(diagonal) / 2)));
}

struct VerticalCase {
  const char* what;
  double viewFieldAngle;
  LONG width, height;
  double expected;
  double tolerance;
};

TEST(VerticalFieldAngle, SpansTheViewportHeight) {
  // The inexact constants move results by less than 1e-5 degrees.
  const VerticalCase cases[] = {
      {"800 x 600 at 55", 55, 800, 600, ExactVertical(55, 800, 600), 1e-5},
      {"800 x 600 at 90", 90, 800, 600, ExactVertical(90, 800, 600), 1e-5},
      {"square", 40, 500, 500, ExactVertical(40, 500, 500), 1e-5},
      {"field angle 0", 0, 800, 600, 0, 0},
      {"width 0: the whole angle", 55, 0, 600, 55, 1e-5},
      {"height 1 of a wide viewport", 55, 100000, 1, ExactVertical(55, 100000, 1), 1e-9},
      {"negative height: negative angle", 55, 800, -600, -ExactVertical(55, 800, 600), 1e-5},
      {"no viewport", 55, 0, 0, kNaN, 0},
      {"NaN", kNaN, 800, 600, kNaN, 0},
      {"infinite", kInf, 800, 600, kNaN, 0},
  };
  for (const VerticalCase& c : cases)
    EXPECT_TRUE(SameNumber(c.expected, VerticalFieldAngle(c.viewFieldAngle, c.width, c.height),
                           c.tolerance))
        << c.what;
}

// 180 * 0.008726647 lies just past pi / 2: the tangent turns negative and so does the angle.
TEST(VerticalFieldAngle, FlipsNegativeJustBelow180) {
  EXPECT_GT(VerticalFieldAngle(179.99998, 800, 600), 179.9);
  EXPECT_LT(VerticalFieldAngle(179.99999, 800, 600), -179.9);
  EXPECT_LT(VerticalFieldAngle(180, 800, 600), -179.9);
}

TEST(VerticalFieldAngle, DefaultHalfAngleIsFiftyFiveDegrees) {
  const LONG viewports[][2] = {{800, 600}, {1, 1}, {0, 1}, {1920, 1080}};
  for (const auto& v : viewports)
    EXPECT_NEAR(VerticalFieldAngleFromHalf(kDefaultHalfFieldAngle, v[0], v[1]),
                VerticalFieldAngle(55, v[0], v[1]), 1e-12)
        << v[0] << " x " << v[1];
}

struct FocalCase {
  const char* what;
  double viewFieldAngle;
  LONG width, height;
  double expected;
};

// Half the viewport diagonal over tan(half the view field angle).
TEST(FocalLength, HalfDiagonalOverTheHalfAngleTangent) {
  const FocalCase cases[] = {
      {"90 degrees", 90, 800, 600, 500},
      {"60 degrees", 60, 800, 600, 500 / std::tan(Radians(30))},
      {"no viewport", 55, 0, 0, 0},
      {"field angle 0", 0, 800, 600, kInf},
      {"field angle 0, no viewport", 0, 0, 0, kNaN},
      {"NaN", kNaN, 800, 600, kNaN},
  };
  for (const FocalCase& c : cases)
    EXPECT_TRUE(SameNumber(c.expected, FocalLength(c.viewFieldAngle, c.width, c.height), 1e-9))
        << c.what;
  // 180 degrees: tan(pi / 2) is merely huge, so the length is tiny but positive.
  const double f = FocalLength(180, 800, 600);
  EXPECT_GT(f, 0);
  EXPECT_LT(f, 1e-12);
}

struct FramingCase {
  const char* what;
  double radius, viewFieldAngle;
  double expected;
};

// radius / sin(half the view field angle).
TEST(FramingDistance, SphereFillsTheViewFieldAngle) {
  const FramingCase cases[] = {
      {"60 degrees", 10, 60, 20},
      {"default 55", 10, 55, 10 / std::sin(Radians(27.5))},
      {"180 degrees", 10, 180, 10},
      {"radius 0", 0, 55, 0},
      {"negative radius", -10, 60, -20},
      {"field angle 0", 10, 0, kInf},
      {"radius and field angle 0", 0, 0, kNaN},
      {"NaN radius", kNaN, 55, kNaN},
      {"infinite radius", kInf, 55, kInf},
  };
  for (const FramingCase& c : cases)
    EXPECT_TRUE(SameNumber(c.expected, FramingDistance(c.radius, c.viewFieldAngle), 1e-12))
        << c.what;
}

}  // namespace
}  // namespace camera_math_test
