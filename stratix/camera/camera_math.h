// Arithmetic shared by the camera's operations: field angles, the level up vector and
// the rotation about the line of sight, and small vector helpers on WKSPointZ.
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

// The field of view across the viewport height for a half-angle (radians) across its
// diagonal: atan(H / sqrt(W^2 + H^2) * tan(half)) * 114.591559025.
inline double VerticalFieldAngleFromHalf(double halfAngle, LONG width, LONG height) {
  const double w = width;
  const double h = height;
  return std::atan(h / std::sqrt(w * w + h * h) * std::tan(halfAngle)) * kDegreesPerHalfRadianInexact;
}

// The vertical field angle for a view field angle in degrees.
inline double VerticalFieldAngle(double viewFieldAngle, LONG width, LONG height) {
  return VerticalFieldAngleFromHalf(viewFieldAngle * kHalfDegreeRadiansInexact, width, height);
}

inline WKSPointZ EmptyPoint() {
  WKSPointZ p;
  p.SetEmpty();
  return p;
}

inline double Length(const WKSPointZ& v) { return std::sqrt(Dot(v, v)); }

inline WKSPointZ Divided(const WKSPointZ& v, double s) { return {v.X / s, v.Y / s, v.Z / s}; }

// Horizontal length of a view offset, sqrt(x^2 + y^2).
inline double HorizontalLength(const WKSPointZ& d) { return std::sqrt(d.X * d.X + d.Y * d.Y); }

// Length of a view offset as the up-vector construction measures it, sqrt(z^2 + h^2).
inline double SightLength(const WKSPointZ& d) {
  const double h = HorizontalLength(d);
  return std::sqrt(d.Z * d.Z + h * h);
}

// The unit vector perpendicular to the line of sight in its vertical plane, pointing to
// +z, for the view offset (observer - target) d; (0, 0, 0) when the line of sight is
// vertical. d must not be zero.
inline WKSPointZ LevelUpVector(const WKSPointZ& d) {
  const double h = HorizontalLength(d);
  const double l = SightLength(d);
  const double k = h > 0 ? -d.Z / (l * h) : -d.Z;
  return {d.X * k, d.Y * k, h / l};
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

// The compass direction of the offset (x, y) in degrees, from +y towards +x, in [0, 360);
// 0 when the offset has no horizontal part.
inline double AzimuthOf(const WKSPointZ& offset, double degreesPerRadian) {
  if (offset.X == 0 && offset.Y == 0) return 0;
  double a = 90 - std::atan2(offset.Y, offset.X) * degreesPerRadian;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;  // a tiny negative angle rounds up to 360
  return a;
}

}  // namespace stratix::camera_math
