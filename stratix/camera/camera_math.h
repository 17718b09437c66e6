// Arithmetic shared by the camera's operations: field angles and the lengths that follow
// from them, the level up vector and the rotation about the line of sight, the roll, and
// small vector helpers on WKSPointZ. The polar form of the view offset is polar_math.h.
#pragma once

#include "platform/types.h"
#include "math/constants.h"
#include "stratix/host/wkspointz.h"

#include <cmath>

namespace stratix::camera_math {

// The half-angle of the default view field angle of 55 degrees
// (55 * kHalfDegreeRadiansInexact).
inline constexpr double kDefaultHalfFieldAngle = 0.479965585;
inline constexpr double kDefaultViewFieldAngle = 55.0;
// The camera never looks straight up or down: inclinations are clamped to +-89.9 degrees.
inline constexpr double kMaxInclination = 89.9;

// The field of view in degrees across the viewport height, for a half-angle (radians) across
// its diagonal: atan(H / sqrt(W^2 + H^2) * tan(half)) * 114.591559025. W = 0 gives the
// half-angle times 114.591559025 (55.0000047 for 55 degrees), W = H = 0 NaN, a negative H a
// negative angle. A half-angle past pi/2 makes the tangent negative and the result about
// -180: with the inexact factor that is every view field angle above 179.99998 degrees,
// 180 included.
inline double VerticalFieldAngleFromHalf(double halfAngle, LONG width, LONG height) {
  const double w = width;
  const double h = height;
  return std::atan(h / std::sqrt(w * w + h * h) * std::tan(halfAngle)) * kDegreesPerHalfRadianInexact;
}

// The vertical field angle for a view field angle in degrees.
inline double VerticalFieldAngle(double viewFieldAngle, LONG width, LONG height) {
  return VerticalFieldAngleFromHalf(viewFieldAngle * kHalfDegreeRadiansInexact, width, height);
}

// The focal length in pixels of the pick rays: half the viewport diagonal over the tangent
// of half the view field angle (degrees, across the diagonal). A field angle of 0 gives
// +inf (NaN for a viewport of no size), 180 a tiny positive length (3e-14 for 800 x 600),
// NaN NaN.
inline double FocalLength(double viewFieldAngle, LONG width, LONG height) {
  const double w = width;
  const double h = height;
  return (std::sqrt(w * w + h * h) * 0.5) / std::tan(viewFieldAngle * kFocalRadiansPerDegree * 0.5);
}

// The distance at which a sphere of the radius just fills the view field angle (degrees):
// radius / sin(angle / 2). A field angle of 0 gives an infinite distance (NaN for radius
// 0), a negative radius a negative distance.
inline double FramingDistance(double radius, double viewFieldAngle) {
  return radius / std::sin(viewFieldAngle * 0.5 * RadiansPerDegree);
}

inline WKSPointZ EmptyPoint() {
  WKSPointZ p;
  p.SetEmpty();
  return p;
}

inline double Length(const WKSPointZ& v) { return std::sqrt(Dot(v, v)); }
// Length(v) == 0 (and v.Norm() == 0), without the square root: the root of a sum of
// squares is 0 exactly when the sum is; NaN stays NaN either way.
inline bool IsZeroLength(const WKSPointZ& v) { return Dot(v, v) == 0; }

inline WKSPointZ Divided(const WKSPointZ& v, double s) { return {v.X / s, v.Y / s, v.Z / s}; }

// Horizontal length of a view offset, sqrt(x^2 + y^2).
inline double HorizontalLength(const WKSPointZ& d) { return std::sqrt(d.X * d.X + d.Y * d.Y); }

// Length of a view offset as the up-vector construction measures it, sqrt(z^2 + h^2).
inline double SightLength(const WKSPointZ& d, double h) { return std::sqrt(d.Z * d.Z + h * h); }
inline double SightLength(const WKSPointZ& d) { return SightLength(d, HorizontalLength(d)); }

// The unit vector perpendicular to the line of sight in its vertical plane, pointing to
// +z, for the view offset (observer - target) d; (0, 0, 0) when the line of sight is
// vertical. d must not be zero.
// With h = HorizontalLength(d) and l = SightLength(d) already at hand:
inline WKSPointZ LevelUpVector(const WKSPointZ& d, double h, double l) {
  const double k = h > 0 ? -d.Z / (l * h) : -d.Z;
  return {d.X * k, d.Y * k, h / l};
}
inline WKSPointZ LevelUpVector(const WKSPointZ& d) {
  const double h = HorizontalLength(d);
  return LevelUpVector(d, h, SightLength(d, h));
}

// v rotated by theta radians about the unit axis n (right-handed).
inline WKSPointZ RotateAbout(const WKSPointZ& n, double theta, const WKSPointZ& v) {
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  const double t = 1 - c;
  return {
      (t * n.X * n.X + c) * v.X + (t * n.X * n.Y - s * n.Z) * v.Y + (t * n.X * n.Z + s * n.Y) * v.Z,
      (t * n.X * n.Y + s * n.Z) * v.X + (t * n.Y * n.Y + c) * v.Y + (t * n.Y * n.Z - s * n.X) * v.Z,
      (t * n.X * n.Z - s * n.Y) * v.X + (t * n.Y * n.Z + s * n.X) * v.Y + (t * n.Z * n.Z + c) * v.Z,
  };
}

// The roll angle in degrees brought into [-180, 180] the way repeated steps of 360 would
// (values above 180 step down, values below -180 step up; -180 and 180 stay). A value
// that is not finite is returned unchanged.
inline double NormalisedRoll(double degrees) {
  if (!std::isfinite(degrees)) return degrees;
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  return r;
}

}  // namespace stratix::camera_math
