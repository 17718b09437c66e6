// The framework's point and vector record (implemented in libobcore).
#pragma once

// Three doubles. The empty state (all NaN) is distinct from every real point.
struct WKSPointZ {
  double X = 0, Y = 0, Z = 0;

  void SetEmpty();
  bool IsEmpty() const;  // X, Y or Z is NaN
  // p-norm; p = 2 is the Euclidean length.
  double Norm(int p = 2) const;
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

