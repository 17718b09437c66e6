/*
 * Affine arithmetic on points and boxes, where a point p becomes m * p + t. TransformAffine
 * composes its steps with After, and ColumnMajor lays the result out as a 4 x 4 matrix.
 */
#include "box.h"

#include <cmath>
#include <numbers>

namespace vistaro {

namespace {

// Component i (0 x, 1 y, 2 z), for the matrix arithmetic.
double& At(WKSPointZ& p, int i) { return i == 0 ? p.X : i == 1 ? p.Y : p.Z; }
double At(const WKSPointZ& p, int i) { return i == 0 ? p.X : i == 1 ? p.Y : p.Z; }

Affine Rotation(int axis, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // The cyclic order gives each axis the same sense of turn: for axis 2, u is 0 and v is 1, so 90
  // degrees takes x to y.
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  Affine r;
  r.m[u][u] = c;
  r.m[u][v] = -s;
  r.m[v][u] = s;
  r.m[v][v] = c;
  return r;
}

}  // namespace

WKSPointZ Affine::Apply(const WKSPointZ& p) const {
  WKSPointZ r = t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) At(r, i) += m[i][j] * At(p, j);
  return r;
}

Affine Affine::After(const Affine& inner) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = 0;
      for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * inner.m[k][j];
    }
  // The inner translation goes through this whole transform, matrix and translation both.
  r.t = Apply(inner.t);
  return r;
}

MaybeBox Affine::Apply(const MaybeBox& box) const {
  MaybeBox r;
  if (!box) return r;
  // All eight corners are needed, since a rotation can make any of them the outermost.
  for (int corner = 0; corner < 8; ++corner) Extend(r, Apply(box->Corner(corner)));
  return r;
}

std::array<double, 16> Affine::ColumnMajor() const {
  std::array<double, 16> matrix{};
  // The translation fills 12 to 14; m[0][2] lands at index 8.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) matrix[column * 4 + row] = m[row][column];
  for (int row = 0; row < 3; ++row) matrix[12 + row] = At(t, row);
  matrix[15] = 1.0;
  return matrix;
}

Affine TransformAffine(const WKSPointZ& scale, const WKSPointZ& rotationXyz,
                       const WKSPointZ& centre, const WKSPointZ& translation) {
  Affine toCentre;
  Affine scaling;
  for (int i = 0; i < 3; ++i) {
    At(toCentre.t, i) = -At(centre, i);
    scaling.m[i][i] = At(scale, i);
  }
  const Affine rotation = Rotation(2, rotationXyz.Z)
                              .After(Rotation(1, rotationXyz.Y))
                              .After(Rotation(0, rotationXyz.X));
  Affine back;
  for (int i = 0; i < 3; ++i) At(back.t, i) = At(centre, i) + At(translation, i);
  // Applied from right to left. With centre 10, scale 2, no rotation and no translation, 12
  // becomes 2, then 4, then 14.
  return back.After(rotation).After(scaling).After(toCentre);
}

}  // namespace vistaro
