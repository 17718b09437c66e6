// WKSPointZ: the framework's point and vector record.
#include "stratix/host/wkspointz.h"

#include <algorithm>
#include <cmath>
#include <limits>

void WKSPointZ::SetEmpty() { X = Y = Z = std::numeric_limits<double>::quiet_NaN(); }

bool WKSPointZ::IsEmpty() const { return std::isnan(X) || std::isnan(Y) || std::isnan(Z); }

// p = 2: Euclidean length; p = 1: sum of magnitudes; p <= 0: the largest magnitude
// (the limit of the p-norm for large p); other p: (sum |c|^p)^(1/p).
double WKSPointZ::Norm(int p) const {
  double ax = std::fabs(X), ay = std::fabs(Y), az = std::fabs(Z);
  if (p == 2) return std::sqrt(X * X + Y * Y + Z * Z);
  if (p == 1) return ax + ay + az;
  if (p <= 0) return std::max({ax, ay, az});
  return std::pow(std::pow(ax, p) + std::pow(ay, p) + std::pow(az, p), 1.0 / p);
}

WKSPointZ WKSPointZ::Scale(double d) const {
  double length = Norm(2);
  if (length == 0) return {0, 0, 0};
  return (d / length) * *this;
}

// The azimuth turn is a plain rotation of the horizontal offset, so the height stays
// exactly as it was; the inclination and distance changes then work on the polar form.
void WKSPointZ::PolarMove(const WKSPointZ& centre, double azimuth, double inclination,
                          double distance) {
  double dx = X - centre.X, dy = Y - centre.Y, dz = Z - centre.Z;
  if (azimuth != 0) {
    double c = std::cos(azimuth), s = std::sin(azimuth);
    double rx = dx * c - dy * s, ry = dx * s + dy * c;
    dx = rx;
    dy = ry;
  }
  if (inclination != 0 || distance != 0) {
    double horizontal = std::hypot(dx, dy);
    double radius = std::sqrt(horizontal * horizontal + dz * dz);
    double heading = std::atan2(dy, dx);
    double elevation = std::atan2(dz, horizontal) + inclination;
    // A distance change cannot carry the point through the centre.
    radius = std::max(0.0, radius + distance);
    double h = radius * std::cos(elevation);
    dx = h * std::cos(heading);
    dy = h * std::sin(heading);
    dz = radius * std::sin(elevation);
  }
  X = centre.X + dx;
  Y = centre.Y + dy;
  Z = centre.Z + dz;
}
