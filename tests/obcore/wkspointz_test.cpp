// WKSPointZ arithmetic.
#include "obcore_support.h"

#include <cmath>
#include <numbers>

namespace obcore_test {
namespace {

// The tolerance is absolute and applies to each coordinate. A NaN fails the check, so an empty
// point never passes as near to anything.
void ExpectNear(const WKSPointZ& a, const WKSPointZ& b) {
  EXPECT_NEAR(a.X, b.X, 1e-12);
  EXPECT_NEAR(a.Y, b.Y, 1e-12);
  EXPECT_NEAR(a.Z, b.Z, 1e-12);
}

TEST(WKSPointZ, EmptyIsDistinctFromEveryRealPoint) {
  WKSPointZ p{1, 2, 3};
  EXPECT_FALSE(p.IsEmpty());
  p.SetEmpty();
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_FALSE(p == p);  // no real point, not even itself, compares equal
  // A NaN in Z alone is enough to make the point empty.
  EXPECT_TRUE((WKSPointZ{0, 0, std::nan("")}).IsEmpty());
}

TEST(WKSPointZ, Norms) {
  const WKSPointZ p{3, -4, 12};
  // sqrt(9 + 16 + 144) = 13, while the 1-norm below adds the magnitudes: 3 + 4 + 12 = 19.
  EXPECT_EQ(p.Norm(), 13);
  EXPECT_EQ(p.Norm(2), 13);
  EXPECT_EQ(p.Norm(1), 19);
  EXPECT_EQ(p.Norm(0), 12);  // the largest magnitude
  EXPECT_NEAR(p.Norm(3), std::cbrt(27.0 + 64.0 + 1728.0), 1e-12);
}

TEST(WKSPointZ, ScaleGivesLengthAndSense) {
  // The argument is the new length, not a factor: length 5 scaled to 10 doubles each coordinate,
  // and -5 keeps the length but reverses the direction.
  ExpectNear(WKSPointZ{3, 4, 0}.Scale(10), {6, 8, 0});
  ExpectNear(WKSPointZ{3, 4, 0}.Scale(-5), {-3, -4, 0});
  // A zero vector has no direction. Dividing by its length would give NaN, which ExpectNear
  // refuses.
  ExpectNear(WKSPointZ{0, 0, 0}.Scale(3), {0, 0, 0});
  EXPECT_NEAR((WKSPointZ{1, 2, 3}.Scale(7).Norm()), 7, 1e-12);
}

TEST(WKSPointZ, CrossProductIsRightHanded) {
  ExpectNear(WKSPointZ{1, 0, 0} % WKSPointZ{0, 1, 0}, {0, 0, 1});
  ExpectNear(WKSPointZ{0, 1, 0} % WKSPointZ{1, 0, 0}, {0, 0, -1});
  // Worked out: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6 - 3*5 = -3.
  ExpectNear(WKSPointZ{2, 3, 4} % WKSPointZ{5, 6, 7}, {-3, 6, -3});
  ExpectNear(2.0 * WKSPointZ{1, -2, 3}, {2, -4, 6});
}

TEST(WKSPointZ, PolarMove) {
  struct Case {
    const char* what;
    WKSPointZ start, centre;
    // Angles are in radians and, like the distance, are changes to the point's present position
    // about the centre. From {3, 4, 0} the radius is 5, so a distance of 5 gives {6, 8, 0}, while
    // -10 stops at radius 0 instead of passing through to the other side.
    double azimuth, inclination, distance;
    WKSPointZ expected;
  };
  const Case cases[] = {
      {"azimuth turns counter-clockwise seen from above",
       {1, 0, 0},
       {0, 0, 0},
       std::numbers::pi / 2,
       0,
       0,
       {0, 1, 0}},
      {"about an off-origin centre", {11, 20, 3}, {10, 20, 0}, std::numbers::pi, 0, 0, {9, 20, 3}},
      {"inclination lifts the point", {1, 0, 0}, {0, 0, 0}, 0, std::numbers::pi / 2, 0, {0, 0, 1}},
      {"inclination keeps the heading",
       {0, 2, 0},
       {0, 0, 0},
       0,
       std::numbers::pi / 4,
       0,
       {0, std::sqrt(2.0), std::sqrt(2.0)}},
      {"distance moves along the radius", {3, 4, 0}, {0, 0, 0}, 0, 0, 5, {6, 8, 0}},
      {"distance stops at the centre", {3, 4, 0}, {0, 0, 0}, 0, 0, -10, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WKSPointZ p = c.start;
    p.PolarMove(c.centre, c.azimuth, c.inclination, c.distance);
    ExpectNear(p, c.expected);
  }
}

TEST(WKSPointZ, PolarMoveByAzimuthKeepsTheHeightExactly) {
  WKSPointZ p{3.3, -1.7, 123.456789};
  p.PolarMove({1, 1, 100}, 0.7, 0, 0);
  // Compared exactly: a height rebuilt from radius and angle could differ in the last bits.
  EXPECT_EQ(p.Z, 123.456789);
  EXPECT_NEAR(std::hypot(p.X - 1, p.Y - 1), std::hypot(2.3, -2.7), 1e-12);
}

}  // namespace
}  // namespace obcore_test
