// The polar form of a view offset (observer - target) and back: azimuth and inclination in
// degrees, as the camera reports and takes them (the coordinate system of
// stratix/interfaces/camera.h); radians only inside these functions.
#pragma once

#include "math/constants.h"
#include "stratix/host/wkspointz.h"

#include <cmath>

namespace stratix::polar_math {

// The compass direction of the offset's (x, y) in degrees, from +y towards +x, in [0, 360).
// 0 when x and y are both 0 (of either sign); NaN when x or y is NaN; infinite coordinates
// give the direction of their signs ((+inf, +inf): 45).
inline double AzimuthOf(const WKSPointZ& offset) {
  if (offset.X == 0 && offset.Y == 0) return 0;
  double a = 90 - std::atan2(offset.Y, offset.X) * DegreesPerRadian;
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;  // a tiny negative angle rounds up to 360
  return a;
}

// The angle in degrees above the x-y plane of an offset of height z at the distance d,
// asin(z / d), in [-90, 90]. A ratio beyond +-1 counts as +-1 (d = 0 with z != 0 gives
// +-90); NaN for z = d = 0, for infinite z and d and for a NaN argument. A negative d
// mirrors the sign.
inline double InclinationOf(double z, double distance) {
  // The stored offset may be longer than the stored distance: keep the sine a sine.
  double sine = z / distance;
  if (sine > 1) sine = 1;
  if (sine < -1) sine = -1;
  return std::asin(sine) * DegreesPerRadian;
}

// The offset of length d at the azimuth and inclination (degrees):
// d (sin a cos i, cos a cos i, sin i). No angle is clamped or wrapped; a negative d points
// the other way; d = 0 gives zeros. A NaN or infinite angle gives NaN in the components it
// enters (the azimuth does not enter z); an infinite d gives NaN where a sine or cosine is
// exactly 0 (x and z at azimuth 0, inclination 0) and infinities elsewhere.
inline WKSPointZ OffsetFromPolar(double azimuthDegrees, double inclinationDegrees,
                                 double distance) {
  const double a = azimuthDegrees * RadiansPerDegree;
  const double i = inclinationDegrees * RadiansPerDegree;
  return {std::sin(a) * std::cos(i) * distance, std::cos(a) * std::cos(i) * distance,
          std::sin(i) * distance};
}

// The offset turned about the vertical axis to the azimuth (degrees), keeping its
// horizontal length h = sqrt(x^2 + y^2) and its height z: (h sin a, h cos a, z). An offset
// without horizontal part stays vertical; NaN in x or y gives NaN in both; an h that
// overflows (x or y beyond about 1e154) gives infinities, or NaN where the sine or cosine
// is exactly 0.
inline WKSPointZ OffsetAtAzimuth(const WKSPointZ& offset, double azimuthDegrees) {
  const double a = azimuthDegrees * RadiansPerDegree;
  const double h = std::sqrt(offset.X * offset.X + offset.Y * offset.Y);
  return {std::sin(a) * h, std::cos(a) * h, offset.Z};
}

// azimuth + delta (degrees), brought back by at most one step of 360 each way: a sum above
// 360 steps down, one below 0 steps up, and 360 itself stays. 0 + 800 gives 440 (the same
// view as 80). NaN and infinities pass through.
inline double TurnedAzimuth(double azimuth, double delta) {
  double a = azimuth + delta;
  if (a > 360) a -= 360;
  if (a < 0) a += 360;
  return a;
}

}  // namespace stratix::polar_math
