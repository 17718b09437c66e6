// The far-over-near ratio the clipping fit works with: registry values below 2 are taken as
// 2, and with such a ratio every fit still gives a finite near plane below the far plane.
#include "camera/camera_gl_clipping.h"

#include "number_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace camera_math_test {
namespace {

using stratix::camera_gl::ClippingPlanes;
using stratix::camera_gl::FitClippingPlanes;
using stratix::camera_gl::UsableFarOverNearRatio;

TEST(UsableFarOverNearRatio, BelowTwoIsTwo) {
  const double cases[][2] = {
      {1024, 1024}, {2, 2},   {2.5, 2.5},  {4294967295.0, 4294967295.0},  // a DWORD's range
      {1.999, 2},   {1, 2},   {0, 2},      {-5, 2},
      {kNaN, 2},    {-kInf, 2}, {kInf, kInf},  // +inf passes; no registry value can be it
  };
  for (const auto& c : cases) EXPECT_EQ(UsableFarOverNearRatio(c[0]), c[1]) << c[0];
}

// Ratio 0 would put the near plane at infinity, 1 would make near and far meet.
TEST(UsableFarOverNearRatio, KeepsTheFitUsableForRatiosBelowTwo) {
  const double ratios[] = {0, 1, -3, kNaN};
  const double ranges[][2] = {{2, 10000}, {30, 200000}, {-10, 500}, {-10, 1.5},
                              {0.5, 0.7}, {-5, -1},     {0, 0}};
  for (double ratio : ratios) {
    for (const auto& range : ranges) {
      VARIANT_BOOL keep = VARIANT_FALSE;
      int16_t latch = 0;
      const ClippingPlanes p = FitClippingPlanes({range[0], range[1]}, {ratio, 25, keep, latch});
      EXPECT_TRUE(std::isfinite(p.nearPlane) && p.nearPlane > 0 && p.nearPlane < p.farPlane)
          << "ratio " << ratio << ", " << range[0] << ".." << range[1] << ": " << p.nearPlane
          << ", " << p.farPlane;
    }
    VARIANT_BOOL keep = VARIANT_FALSE;
    int16_t latch = 0;
    const ClippingPlanes behind = FitClippingPlanes({-5, -1}, {ratio, 25, keep, latch});
    EXPECT_EQ(behind.nearPlane, 1) << ratio;
    EXPECT_EQ(behind.farPlane, 2) << ratio;
  }
}

}  // namespace
}  // namespace camera_math_test
