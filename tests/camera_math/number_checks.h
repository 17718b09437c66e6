// Comparing computed doubles where the expected value may be NaN or infinite: NaN matches
// any NaN, an infinity only itself, a finite value within the tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace camera_math_test {

inline ::testing::AssertionResult SameNumber(double expected, double actual, double tolerance) {
  const bool same = std::isnan(expected)   ? std::isnan(actual)
                    : std::isinf(expected) ? actual == expected
                                           : std::fabs(actual - expected) <= tolerance;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

}  // namespace camera_math_test
