/*
 * Implements 4 x 4 matrices in OpenGL's column-major order: row r of column c is m[c * 4 + r],
 * which puts a translation in m[12] to m[14]. In a product a * b, b acts on the point first.
 */
#include "vantacore/matrix.h"

#include <algorithm>

namespace vantacore {

Matrix4 Matrix4::FromColumnMajor(const double* values) {
  Matrix4 r;
  std::copy(values, values + 16, r.m.begin());
  return r;
}

Matrix4 Matrix4::Translation(const WKSPointZ& t) {
  Matrix4 r;
  r.m[12] = t.X;
  r.m[13] = t.Y;
  r.m[14] = t.Z;
  return r;
}

Matrix4 Matrix4::Scaling(double x, double y, double z) {
  Matrix4 r;
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
      r.m[column * 4 + row] = sum;
    }
  return r;
}

WKSPointZ Matrix4::Apply(const WKSPointZ& p) const {
  const double x = m[0] * p.X + m[4] * p.Y + m[8] * p.Z + m[12];
  const double y = m[1] * p.X + m[5] * p.Y + m[9] * p.Z + m[13];
  const double z = m[2] * p.X + m[6] * p.Y + m[10] * p.Z + m[14];
  const double w = m[3] * p.X + m[7] * p.Y + m[11] * p.Z + m[15];
  // A w of 1 needs no division, and a w of 0 would divide by zero, so both return the coordinates
  // undivided.
  if (w == 1.0 || w == 0.0) return {x, y, z};
  return {x / w, y / w, z / w};
}

MaybeBox Matrix4::Apply(const MaybeBox& box) const {
  MaybeBox r;
  if (!box) return r;
  // All eight corners are needed, since a rotation can make any of them the extreme one.
  for (int i = 0; i < 8; ++i) Extend(r, Apply(box->Corner(i)));
  return r;
}

}  // namespace vantacore
