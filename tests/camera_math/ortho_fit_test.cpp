// The orthographic top view's arithmetic: the rectangle widened to the viewport's aspect,
// pixels per world unit, and the depth of the view box below the scene's top.
#include "camera/ortho_math.h"

#include "number_checks.h"
#include "support/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace camera_math_test {
namespace {

using stratix::ortho_math::FitToViewport;
using stratix::ortho_math::kFlatSceneEpsilon;
using stratix::ortho_math::PixelsPerUnit;
using test_support::RectBox;
using stratix::ortho_math::ViewBoxDepth;

constexpr double kTight = 1e-9;

struct FitCase {
  const char* what;
  BoundingBox given;
  LONG width, height;
  BoundingBox fitted;
};

TEST(FitToViewport, WidensOneAxisToTheViewportsAspect) {
  const double third = 100.0 / 6;  // (800/600 - 1) * 100 / 2
  const FitCase cases[] = {
      {"wider viewport widens x", RectBox(0, 0, 100, 100), 800, 600,
        RectBox(-third, 0, 100 + third, 100)},
      {"taller viewport widens y", RectBox(0, 0, 100, 100), 600, 800,
        RectBox(0, -third, 100, 100 + third)},
      {"same aspect", RectBox(10, 20, 90, 80), 400, 300, RectBox(10, 20, 90, 80)},
      {"off-centre keeps its centre", RectBox(100, 200, 300, 300), 100, 100,
        RectBox(100, 150, 300, 350)},
      // No height (or no width): the other form of the same widening.
      {"height 0", RectBox(0, 5, 100, 5), 800, 600, RectBox(0, 5 - 37.5, 100, 5 + 37.5)},
      {"width 0", RectBox(5, 0, 5, 100), 800, 600, RectBox(5 - 200.0 / 3, 0, 5 + 200.0 / 3, 100)},
      // Nothing to fit: unchanged.
      {"a point", RectBox(3, 4, 3, 4), 800, 600, RectBox(3, 4, 3, 4)},
      {"viewport width 0", RectBox(0, 0, 100, 50), 0, 600, RectBox(0, 0, 100, 50)},
      {"viewport height 0", RectBox(0, 0, 100, 50), 800, 0, RectBox(0, 0, 100, 50)},
      {"negative viewport", RectBox(0, 0, 100, 50), -800, -600, RectBox(0, 0, 100, 50)},
      {"NaN bound", RectBox(0, 0, kNaN, 50), 800, 600, RectBox(0, 0, kNaN, 50)},
      // An infinite side makes the other infinite too.
      {"infinite width", RectBox(-kInf, 0, kInf, 100), 800, 600, RectBox(-kInf, -kInf, kInf, kInf)},
  };
  for (const FitCase& c : cases) {
    const BoundingBox r = FitToViewport(c.given, c.width, c.height);
    EXPECT_TRUE(SameNumber(c.fitted.xmin, r.xmin, kTight)) << c.what;
    EXPECT_TRUE(SameNumber(c.fitted.ymin, r.ymin, kTight)) << c.what;
    EXPECT_TRUE(SameNumber(c.fitted.xmax, r.xmax, kTight)) << c.what;
    EXPECT_TRUE(SameNumber(c.fitted.ymax, r.ymax, kTight)) << c.what;
  }
}

// The fitted rectangle contains the given one and has the viewport's aspect exactly enough
// for the pixels to be square.
TEST(FitToViewport, ResultHasTheViewportsAspect) {
  const BoundingBox rects[] = {RectBox(0, 0, 1, 1000), RectBox(-5e6, 2, 5e6, 3),
                               RectBox(0.25, 0.5, 0.75, 0.5000001)};
  const LONG viewports[][2] = {{1920, 1080}, {1, 1000}, {333, 77}};
  for (const BoundingBox& given : rects) {
    for (const auto& v : viewports) {
      const BoundingBox r = FitToViewport(given, v[0], v[1]);
      const double aspect = (r.xmax - r.xmin) / (r.ymax - r.ymin);
      EXPECT_NEAR(aspect / (double(v[0]) / v[1]), 1, 1e-9) << v[0] << " x " << v[1];
      EXPECT_TRUE(r.xmin <= given.xmin && r.ymin <= given.ymin && r.xmax >= given.xmax &&
                  r.ymax >= given.ymax);
    }
  }
}

struct ScaleCase {
  const char* what;
  LONG width, height;
  double rectWidth, rectHeight;
  double scale;
};

TEST(PixelsPerUnit, SmallerOfTheTwoScalesOrOne) {
  const ScaleCase cases[] = {
      {"square rectangle", 800, 600, 100, 100, 6},
      {"flat rectangle", 800, 600, 100, 50, 8},
      {"height alone", 800, 600, 0, 100, 6},
      {"width alone", 800, 600, 100, 0, 8},
      {"NaN width is passed over", 800, 600, kNaN, 100, 6},
      // No positive finite scale: 1.
      {"no size", 800, 600, 0, 0, 1},
      {"viewport width 0", 0, 600, 100, 100, 1},
      {"negative viewport", -800, 600, 100, 100, 1},
      {"negative width", 800, 600, -100, 100, 1},
      {"infinite width", 800, 600, kInf, 100, 1},
      {"both NaN", 800, 600, kNaN, kNaN, 1},
      {"subnormal sizes", 800, 600, 1e-320, 1e-320, 1},
  };
  for (const ScaleCase& c : cases)
    EXPECT_DOUBLE_EQ(PixelsPerUnit(c.width, c.height, c.rectWidth, c.rectHeight), c.scale)
        << c.what;
}

// Compared exactly: the flat-scene epsilon is below the tolerance any looser check would have.
TEST(ViewBoxDepth, SceneHeightPlusATenth) {
  const double cases[][3] = {
      {0, 10, 10.1},
      {-5, 5, 10.1},
      {-1e6, -1e6 + 1, 1.1},
      // Flat scenes: the epsilon on top where it survives rounding.
      {0, 0, kFlatSceneEpsilon + 0.1},
      {0.5, 0.5, kFlatSceneEpsilon + 0.1},
      {5, 5, 0.1},
      // zmin above zmax.
      {10, 0, -9.9},
      {0.05, 0, kFlatSceneEpsilon - 0.05 + 0.1},
      // Not finite.
      {0, kInf, kInf},
      {-kInf, 0, kInf},
      {kInf, kInf, kNaN},
      {kNaN, 0, kNaN},
      {0, kNaN, kNaN},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameNumber(c[2], ViewBoxDepth(c[0], c[1]), 0)) << c[0] << ".." << c[1];
}

}  // namespace
}  // namespace camera_math_test
