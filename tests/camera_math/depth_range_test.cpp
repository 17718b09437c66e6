// The depth range of a scene box or a sphere as seen from the eye, and the unit line of
// sight it is measured along: which corners count, and what degenerate views give.
#include "camera/camera_gl_clipping.h"

#include "number_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace camera_math_test {
namespace {

using stratix::camera_gl::BoxDepthRange;
using stratix::camera_gl::DepthRange;
using stratix::camera_gl::LineOfSight;
using stratix::camera_gl::SphereDepthRange;

// Absolute tolerance, which SameNumber applies to finite expected values only; beside kMax it
// amounts to an exact match.
constexpr double kTight = 1e-12;

const WKSPointZ kOrigin{0, 0, 0};
const WKSPointZ kAlongY{0, 1, 0};

// low and high are any two opposite corners and need not be ordered. A dmin above dmax stands for
// a box with no corner that counts.
struct BoxCase {
  const char* what;
  WKSPointZ observer, unit, low, high;
  double dmin, dmax;
};

TEST(BoxDepthRange, LeastAndGreatestCornerDepth) {
  const double s = 1 / std::sqrt(2.0);
  // A corner's depth is its offset from the observer dotted with the unit vector, so an observer
  // at y = 50 sees y = 10..100 as -40..50. An infinite coordinate times a zero component is NaN:
  // with only high.X infinite, the four corners at x = -5 still give 10 and 100, but with both x
  // bounds infinite all eight drop out.
  const BoxCase cases[] = {
      {"in front", kOrigin, kAlongY, {-1, 10, -1}, {1, 100, 1}, 10, 100},
      {"bounds given high first", kOrigin, kAlongY, {1, 100, 1}, {-1, 10, -1}, 10, 100},
      {"observer inside", {0, 50, 0}, kAlongY, {-1, 10, -1}, {1, 100, 1}, -40, 50},
      {"behind", kOrigin, kAlongY, {-1, -100, -1}, {1, -10, 1}, -100, -10},
      {"a point", kOrigin, kAlongY, {3, 7, 5}, {3, 7, 5}, 7, 7},
      {"diagonal sight", kOrigin, {s, s, 0}, {0, 0, 0}, {1, 1, 1}, 0, 2 * s},
      // Corners whose depth is NaN are left out.
      {"infinite across the sight", kOrigin, kAlongY, {-5, 10, -1}, {kInf, 100, 1}, 10, 100},
      {"infinite along the sight", kOrigin, kAlongY, {-1, 10, -1}, {1, kInf, 1}, 10, kInf},
      // No corner left: (+max, -max).
      {"plan-only box (z NaN)", kOrigin, {0, s, s}, {-1, 10, kNaN}, {1, 100, kNaN}, kMax, -kMax},
      {"NaN z even across the sight", kOrigin, kAlongY, {-1, 10, kNaN}, {1, 100, kNaN}, kMax,
       -kMax},
      {"unbounded across the sight", kOrigin, kAlongY, {-kInf, 10, -1}, {kInf, 100, 1}, kMax,
       -kMax},
  };
  for (const BoxCase& c : cases) {
    const DepthRange r = BoxDepthRange(c.observer, c.unit, c.low, c.high);
    EXPECT_TRUE(SameNumber(c.dmin, r.dmin, kTight)) << c.what;
    EXPECT_TRUE(SameNumber(c.dmax, r.dmax, kTight)) << c.what;
  }
}

struct SphereCase {
  const char* what;
  WKSPointZ centre;
  double radius;
  double dmin, dmax;
};

// With the eye at the origin looking along +y, the depth is centre.Y alone: 55 - 45 = 10 and 55 +
// 45 = 100. The radius keeps its sign, so -45 swaps the two ends.
TEST(SphereDepthRange, CentreDepthPlusAndMinusTheRadius) {
  const SphereCase cases[] = {
      {"ahead", {0, 55, 0}, 45, 10, 100},
      {"off the axis: only the depth counts", {3, 55, -7}, 45, 10, 100},
      {"around the observer", {0, 0, 0}, 10, -10, 10},
      {"radius 0", {0, 55, 0}, 0, 55, 55},
      {"negative radius: inside out", {0, 55, 0}, -45, 100, 10},
      {"infinite radius", {0, 55, 0}, kInf, -kInf, kInf},
      {"NaN radius", {0, 55, 0}, kNaN, kNaN, kNaN},
      {"NaN centre", {0, kNaN, 0}, 1, kNaN, kNaN},
  };
  for (const SphereCase& c : cases) {
    const DepthRange r = SphereDepthRange(kOrigin, kAlongY, c.centre, c.radius);
    EXPECT_TRUE(SameNumber(c.dmin, r.dmin, kTight)) << c.what;
    EXPECT_TRUE(SameNumber(c.dmax, r.dmax, kTight)) << c.what;
  }
}

struct SightCase {
  const char* what;
  WKSPointZ observer, target;
  bool defined;
  // Read only when defined is true.
  WKSPointZ unit;
};

TEST(LineOfSight, UnitVectorOrUndefined) {
  // Chosen for their squares: 1e310 is past the largest double and 1e-326 rounds to 0, while the
  // 1e150 and 1e-150 rows square to 1e300 and 1e-300, which still fit.
  const double big = 1e155, small = 1e-163;
  const SightCase cases[] = {
      {"along +y", {0, 0, 0}, {0, 10, 0}, true, {0, 1, 0}},
      {"down a diagonal", {1, 1, 1}, {4, 5, 1}, true, {0.6, 0.8, 0}},
      {"huge but representable", {0, 0, 0}, {1e150, 0, 0}, true, {1, 0, 0}},
      {"tiny but representable", {0, 0, 0}, {0, 0, 1e-150}, true, {0, 0, 1}},
      {"coincident", {5, 5, 5}, {5, 5, 5}, false, {}},
      {"empty target", {0, 0, 0}, {kNaN, kNaN, kNaN}, false, {}},
      {"NaN observer", {0, kNaN, 0}, {0, 1, 0}, false, {}},
      {"infinite target", {0, 0, 0}, {0, kInf, 0}, false, {}},
      {"distance overflows", {0, 0, 0}, {big, 0, 0}, false, {}},
      {"distance underflows", {0, 0, 0}, {small, 0, 0}, false, {}},
  };
  for (const SightCase& c : cases) {
    // No row expects 7, 8, 9 as its unit vector, so a write to the output by a call that returns
    // false shows up below.
    const WKSPointZ untouched{7, 8, 9};
    WKSPointZ unit = untouched;
    // A wrong verdict ends the test here, since the expected vector depends on it; later rows then
    // do not run.
    ASSERT_EQ(LineOfSight(c.observer, c.target, unit), c.defined) << c.what;
    const WKSPointZ expected = c.defined ? c.unit : untouched;
    EXPECT_NEAR(unit.X, expected.X, kTight) << c.what;
    EXPECT_NEAR(unit.Y, expected.Y, kTight) << c.what;
    EXPECT_NEAR(unit.Z, expected.Z, kTight) << c.what;
  }
}

}  // namespace
}  // namespace camera_math_test
