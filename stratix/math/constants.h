// The library's numeric constants: not-a-number, infinity and every degree/radian factor
// the library uses. Some conversions keep the inexact constants their formulas were
// defined with; their names say so, and they must not be replaced by the exact values.
#pragma once

#include <limits>
#include <numbers>

namespace stratix {

inline constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Infinity = std::numeric_limits<double>::infinity();

// pi as a double (3.141592653589793).
inline constexpr double kPi = std::numbers::pi;

// 90 / asin(1) = 180 / pi, and its reciprocal. Every conversion between degrees and
// radians uses one of these two, except the formulas below that name their own constant.
inline constexpr double DegreesPerRadian = 90.0 / (kPi / 2.0);
inline constexpr double RadiansPerDegree = 1.0 / DegreesPerRadian;

// pi / 180 written out (0.017453292519943295): the focal length of the pick rays. The
// same double as RadiansPerDegree, kept under its own name because its formula names it.
inline constexpr double kFocalRadiansPerDegree = 0.017453292519943295;

// pi / 360 at full precision: a full field angle in degrees to its half in radians.
inline constexpr double kHalfDegreeRadians = kPi / 360.0;

// Near, but deliberately not exactly, pi / 360 and 360 / pi: the vertical field angle
// formula is defined with these truncated values and results depend on them.
inline constexpr double kHalfDegreeRadiansInexact = 0.008726647;
inline constexpr double kDegreesPerHalfRadianInexact = 114.591559025;

}  // namespace stratix
