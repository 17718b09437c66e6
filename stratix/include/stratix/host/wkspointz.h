// The framework's point and vector record. Header-only: the contract between the library,
// the framework and the hosts, with nothing to link.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Three doubles. The empty state (all NaN) is distinct from every real point.
struct WKSPointZ {
  double X = 0, Y = 0, Z = 0;

  void SetEmpty() { X = Y = Z = std::numeric_limits<double>::quiet_NaN(); }
  bool IsEmpty() const { return std::isnan(X) || std::isnan(Y) || std::isnan(Z); }
  // p-norm: p = 2 the Euclidean length; p = 1 the sum of magnitudes; p <= 0 the largest
  // magnitude (the limit of the p-norm for large p); other p (sum |c|^p)^(1/p).
  double Norm(int p = 2) const {
    const double ax = std::fabs(X), ay = std::fabs(Y), az = std::fabs(Z);
    if (p == 2) return std::sqrt(X * X + Y * Y + Z * Z);
    if (p == 1) return ax + ay + az;
    if (p <= 0) return std::max({ax, ay, az});
    return std::pow(std::pow(ax, p) + std::pow(ay, p) + std::pow(az, p), 1.0 / p);
  }
  // A vector of length |d| along this one, reversed when d < 0 (zero stays zero).
  WKSPointZ Scale(double d) const;
  // Moves the point about `centre`: `azimuth` radians about the vertical axis through the
  // centre, counter-clockwise seen from above (from +x towards +y); `inclination` radians
  // in the vertical plane through the centre, upwards; `distance` added to the distance
  // from the centre. The height of the point is kept when inclination is 0.
  void PolarMove(const WKSPointZ& centre, double azimuth, double inclination, double distance);

  friend WKSPointZ operator+(const WKSPointZ& a, const WKSPointZ& b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
  }
  friend WKSPointZ operator-(const WKSPointZ& a, const WKSPointZ& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
  }
  friend WKSPointZ operator*(double s, const WKSPointZ& p) { return {s * p.X, s * p.Y, s * p.Z}; }
  // Cross product.
  friend WKSPointZ operator%(const WKSPointZ& a, const WKSPointZ& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
  }
  friend bool operator==(const WKSPointZ& a, const WKSPointZ& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
  }
};
inline double Dot(const WKSPointZ& a, const WKSPointZ& b) {
  return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}


inline WKSPointZ WKSPointZ::Scale(double d) const {
  const double length = Norm(2);
  if (length == 0) return {0, 0, 0};
  return (d / length) * *this;
}

// The azimuth turn is a plain rotation of the horizontal offset, so the height stays
// exactly as it was; the inclination and distance changes then work on the polar form.
inline void WKSPointZ::PolarMove(const WKSPointZ& centre, double azimuth, double inclination,
                                 double distance) {
  double dx = X - centre.X, dy = Y - centre.Y, dz = Z - centre.Z;
  if (azimuth != 0) {
    const double c = std::cos(azimuth), s = std::sin(azimuth);
    const double rx = dx * c - dy * s, ry = dx * s + dy * c;
    dx = rx;
    dy = ry;
  }
  if (inclination != 0 || distance != 0) {
    const double horizontal = std::hypot(dx, dy);
    double radius = std::sqrt(horizontal * horizontal + dz * dz);
    const double heading = std::atan2(dy, dx);
    const double elevation = std::atan2(dz, horizontal) + inclination;
    // A distance change cannot carry the point through the centre.
    radius = std::max(0.0, radius + distance);
    const double h = radius * std::cos(elevation);
    dx = h * std::cos(heading);
    dy = h * std::sin(heading);
    dz = radius * std::sin(elevation);
  }
  X = centre.X + dx;
  Y = centre.Y + dy;
  Z = centre.Z + dz;
}
