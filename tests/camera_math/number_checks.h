// The special numbers of the tables, and comparing computed doubles where the expected
// value may be NaN or infinite: NaN matches any NaN, an infinity only itself, a finite
// value within the tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace camera_math_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kMax = std::numeric_limits<double>::max();

inline ::testing::AssertionResult SameNumber(double expected, double actual, double tolerance) {
  const bool same = std::isnan(expected)   ? std::isnan(actual)
                    : std::isinf(expected) ? actual == expected
                                           : std::fabs(actual - expected) <= tolerance;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

}  // namespace camera_math_test
