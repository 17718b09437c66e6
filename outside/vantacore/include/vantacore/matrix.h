// The arithmetic of drawing: axis-aligned bounds and 4x4 matrices on column vectors
// (x, y, z, 1), column-major (row r, column c at index c * 4 + r, as OpenGL takes them).
#pragma once

#include "stratix/host/wkspointz.h"

#include <array>

namespace vantacore {

// A box; empty until a point is added.
struct Bounds {
  WKSPointZ min{};
  WKSPointZ max{};
  bool empty = true;

  void Add(const WKSPointZ& p);
  void Add(const Bounds& other);
  WKSPointZ Centre() const { return 0.5 * (min + max); }
  // Corner i: bit 0 picks max.X, bit 1 max.Y, bit 2 max.Z.
  WKSPointZ Corner(int i) const;
};

struct Matrix4 {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 FromColumnMajor(const double* values);
  static Matrix4 Translation(const WKSPointZ& t);
  static Matrix4 Scaling(double x, double y, double z);

  double At(int row, int column) const { return m[column * 4 + row]; }
  // a * b: b applied first.
  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
  // The point (w = 1) mapped, divided by the resulting w.
  WKSPointZ Apply(const WKSPointZ& p) const;
  // The eight corners mapped, boxed again.
  Bounds Apply(const Bounds& box) const;
};

}  // namespace vantacore
