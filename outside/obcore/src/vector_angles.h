// The angle convention of the framework's vectors: azimuth in the x-y plane from +y
// towards +x (a compass bearing) in [0, 2*pi), inclination above the x-y plane.
#pragma once

#include "stratix/host/wkspointz.h"

#include <cmath>
#include <numbers>

namespace obcore {

inline double Azimuth(const WKSPointZ& v) {
  double a = std::atan2(v.X, v.Y);
  if (a < 0) a += 2 * std::numbers::pi;
  // -tiny + 2*pi rounds to 2*pi, which lies outside the half-open range.
  return a >= 2 * std::numbers::pi ? 0.0 : a;
}

inline double Inclination(const WKSPointZ& v) { return std::atan2(v.Z, std::hypot(v.X, v.Y)); }

// The vector of the given length, azimuth and inclination.
inline WKSPointZ FromAngles(double length, double azimuth, double inclination) {
  double horizontal = length * std::cos(inclination);
  return {horizontal * std::sin(azimuth), horizontal * std::cos(azimuth),
          length * std::sin(inclination)};
}

}  // namespace obcore
