// The arithmetic of drawing: 4x4 matrices on column vectors (x, y, z, 1), column-major
// (row r, column c at index c * 4 + r, as OpenGL takes them), on points and on the
// contract's boxes (MaybeBox: none until a point is added).
#pragma once

#include "stratix/host/bounding_box.h"
#include "stratix/host/wkspointz.h"

#include <array>

namespace vantacore {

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
  // The eight corners mapped (corner 0 first), boxed again; no box: none.
  MaybeBox Apply(const MaybeBox& box) const;
};

}  // namespace vantacore
