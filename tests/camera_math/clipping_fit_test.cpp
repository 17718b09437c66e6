// The near and far planes fitted to a depth range: the 1 % margins, the near plane pushed
// out for deep ranges, the keep-near-plane flag and latch set for ranges that are deep and
// far, the observer inside the range, and every range that gives the default planes.
#include "camera/camera_gl_clipping.h"

#include "number_checks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace camera_math_test {
namespace {

using stratix::camera_gl::ClippingPlanes;
using stratix::camera_gl::DefaultClippingPlanes;
using stratix::camera_gl::FitClippingPlanes;

// The registry defaults: far-over-near ratio R, maximum near distance M.
constexpr double R = 1024;
constexpr double M = 25;
constexpr VARIANT_BOOL kFalse = VARIANT_FALSE;
constexpr VARIANT_BOOL kTrue = VARIANT_TRUE;

struct FitCase {
  const char* name;
  double dmin, dmax;
  VARIANT_BOOL keepBefore;
  double nearPlane, farPlane;
  VARIANT_BOOL keepAfter;
  int16_t latchAfter;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

const FitCase kFitCases[] = {
    // In front and within the ratio: the range and 1 % on either side.
    {"Shallow", 10, 100, kFalse, 10 / 1.01, 100 * 1.01, kFalse, 0},
    {"ZeroDepthInFront", 5, 5, kFalse, 5 / 1.01, 5 * 1.01, kFalse, 0},
    {"ExactlyAtTheRatio", 10, 10 * R, kFalse, 10 / 1.01, 10 * R * 1.01, kFalse, 0},
    // Deeper than R: near pushed to dmax / R while dmin < M or dmax / dmin <= 4 R ...
    {"DeepAndNear", 2, 10000, kFalse, 10000 / R, 10100, kFalse, 0},
    {"DeepFarWithinFourRatios", 30, 100000, kFalse, 100000 / R, 101000, kFalse, 0},
    {"DeepFarAtFourRatios", 30, 30 * 4 * R, kFalse, 30 * 4, 30 * 4 * R * 1.01, kFalse, 0},
    {"JustBelowTheMaximumNearDistance", M - 0.5, 1e7, kFalse, 1e7 / R, 1e7 * 1.01, kFalse, 0},
    // ... otherwise the exact near plane is kept, and the flag and latch say so.
    {"DeepFarBeyondFourRatios", 30, 200000, kFalse, 30 / 1.01, 202000, kTrue, 1},
    {"AtTheMaximumNearDistance", M, 1e7, kFalse, M / 1.01, 1e7 * 1.01, kTrue, 1},
    // The flag set beforehand keeps the exact near plane without touching the latch.
    {"FlagKeepsTheExactNearPlane", 2, 10000, kTrue, 2 / 1.01, 10100, kTrue, 0},
    // The observer inside the range.
    {"InsideShallow", -10, 500, kFalse, 500 / R, 505, kFalse, 0},
    {"InsideNearPlaneBelowOne", -10, 1020, kFalse, 1, 1020 * 1.01, kFalse, 0},
    {"InsideDeep", -10, 5000, kFalse, 5000 / R, 5050, kFalse, 0},
    {"InsideFlagFarBeyondRatio", -10, 5000, kTrue, 1, 5050, kTrue, 0},
    {"InsideFlagFarWithinRatio", -10, 500, kTrue, 500 / R, 505, kTrue, 0},
    {"StartingAtTheObserver", 0, 100, kFalse, 100 / R, 101, kFalse, 0},
    // An inside-out range (a negative sphere radius) whose margins still overlap.
    {"InsideOutOverlapping", 100.1, 99.9, kFalse, 100.1 / 1.01, 99.9 * 1.01, kFalse, 0},
    // The default planes, near 1 and far R.
    {"AtTheObserver", 0, 0, kFalse, 1, R, kFalse, 0},
    {"TouchingTheObserverFromBehind", -50, 0, kFalse, 1, R, kFalse, 0},
    {"BehindTheObserver", -50, -10, kFalse, 1, R, kFalse, 0},
    {"BehindWithTheFlag", -50, -10, kTrue, 1, R, kTrue, 0},
    {"NoCornerLeft", kMax, -kMax, kFalse, 1, R, kFalse, 0},
    {"InsideOutApart", 110, 90, kFalse, 1, R, kFalse, 0},
    {"FarPlaneOverflows", 1, 1.79e308, kFalse, 1, R, kFalse, 0},
    {"NaNMinimum", kNaN, 100, kFalse, 1, R, kFalse, 0},
    {"NaNMaximum", 10, kNaN, kFalse, 1, R, kFalse, 0},
    {"InfiniteMaximum", 10, kInf, kFalse, 1, R, kFalse, 0},
    {"InfiniteMinimum", -kInf, 100, kFalse, 1, R, kFalse, 0},
    {"BothInfinite", -kInf, kInf, kTrue, 1, R, kTrue, 0},
};

class ClippingFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ClippingFit, PlanesFlagAndLatch) {
  const FitCase& c = GetParam();
  VARIANT_BOOL keep = c.keepBefore;
  int16_t latch = 0;
  const ClippingPlanes p = FitClippingPlanes({c.dmin, c.dmax}, {R, M, keep, latch});
  EXPECT_DOUBLE_EQ(p.nearPlane, c.nearPlane);
  EXPECT_DOUBLE_EQ(p.farPlane, c.farPlane);
  EXPECT_EQ(keep, c.keepAfter);
  EXPECT_EQ(latch, c.latchAfter);
  // Whatever the range, the planes are usable by OpenGL.
  EXPECT_TRUE(std::isfinite(p.nearPlane) && p.nearPlane > 0 && p.nearPlane < p.farPlane);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClippingFit, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fit sets the latch but never clears it, nor the flag: both belong to the caller.
TEST(ClippingFitState, NeverClearsTheFlagOrTheLatch) {
  VARIANT_BOOL keep = kTrue;
  int16_t latch = 1;
  const double ranges[][2] = {{10, 100}, {-50, -10}, {kNaN, 1}, {-10, 500}};
  for (const auto& range : ranges) {
    FitClippingPlanes({range[0], range[1]}, {R, M, keep, latch});
    EXPECT_EQ(keep, kTrue) << range[0] << ".." << range[1];
    EXPECT_EQ(latch, 1) << range[0] << ".." << range[1];
  }
}

// Once the fit has set the flag, the next deep range keeps its exact near plane too.
TEST(ClippingFitState, FlagSetByTheFitHoldsForTheNextFit) {
  VARIANT_BOOL keep = kFalse;
  int16_t latch = 0;
  FitClippingPlanes({30, 200000}, {R, M, keep, latch});
  ASSERT_EQ(keep, kTrue);
  const ClippingPlanes p = FitClippingPlanes({2, 10000}, {R, M, keep, latch});
  EXPECT_DOUBLE_EQ(p.nearPlane, 2 / 1.01);
}

// M decides between pushing the near plane out and keeping it: a larger M pushes.
TEST(ClippingFitState, MaximumNearDistanceSelectsThePush) {
  const double maxima[] = {10, 30, 31, 1000, kNaN};
  const bool pushed[] = {false, false, true, true, false};
  for (int i = 0; i < 5; ++i) {
    VARIANT_BOOL keep = kFalse;
    int16_t latch = 0;
    const ClippingPlanes p = FitClippingPlanes({30, 200000}, {R, maxima[i], keep, latch});
    EXPECT_EQ(p.nearPlane == 200000 / R, pushed[i]) << "M = " << maxima[i];
    EXPECT_EQ(keep == kTrue, !pushed[i]) << "M = " << maxima[i];
  }
}

TEST(DefaultClippingPlanes, NearOneFarAtTheUsableRatio) {
  const double ratios[][2] = {{1024, 1024}, {5000, 5000}, {0, 2}, {1, 2}, {kNaN, 2}};
  for (const auto& r : ratios) {
    const ClippingPlanes p = DefaultClippingPlanes(r[0]);
    EXPECT_EQ(p.nearPlane, 1) << r[0];
    EXPECT_EQ(p.farPlane, r[1]) << r[0];
  }
}

}  // namespace
}  // namespace camera_math_test
