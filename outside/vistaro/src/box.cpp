#include "box.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vistaro {

void Box::Add(const Vec3& p) {
  if (empty) {
    lo = hi = p;
    empty = false;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::min(lo[i], p[i]);
    hi[i] = std::max(hi[i], p[i]);
  }
}

void Box::Add(const Box& other) {
  if (other.empty) return;
  Add(other.lo);
  Add(other.hi);
}

Vec3 Affine::Apply(const Vec3& p) const {
  Vec3 r = t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i] += m[i][j] * p[j];
  return r;
}

Affine Affine::After(const Affine& inner) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = 0;
      for (int k = 0; k < 3; ++k) r.m[i][j] += m[i][k] * inner.m[k][j];
    }
  r.t = Apply(inner.t);
  return r;
}

Box Affine::Apply(const Box& box) const {
  Box r;
  if (box.empty) return r;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{(corner & 1) ? box.hi[0] : box.lo[0], (corner & 2) ? box.hi[1] : box.lo[1],
                 (corner & 4) ? box.hi[2] : box.lo[2]};
    r.Add(Apply(p));
  }
  return r;
}

std::array<double, 16> Affine::ColumnMajor() const {
  std::array<double, 16> matrix{};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) matrix[column * 4 + row] = m[row][column];
  for (int row = 0; row < 3; ++row) matrix[12 + row] = t[row];
  matrix[15] = 1.0;
  return matrix;
}

namespace {

Affine Rotation(int axis, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  Affine r;
  r.m[u][u] = c;
  r.m[u][v] = -s;
  r.m[v][u] = s;
  r.m[v][v] = c;
  return r;
}

}  // namespace

Affine TransformAffine(const Vec3& scale, const Vec3& rotationXyz, const Vec3& centre,
                       const Vec3& translation) {
  Affine toCentre;
  Affine scaling;
  for (int i = 0; i < 3; ++i) {
    toCentre.t[i] = -centre[i];
    scaling.m[i][i] = scale[i];
  }
  const Affine rotation =
      Rotation(2, rotationXyz[2]).After(Rotation(1, rotationXyz[1])).After(Rotation(0, rotationXyz[0]));
  Affine back;
  for (int i = 0; i < 3; ++i) back.t[i] = centre[i] + translation[i];
  return back.After(rotation).After(scaling).After(toCentre);
}

}  // namespace vistaro
