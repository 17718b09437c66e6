#include "box.h"

#include <algorithm>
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
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  Affine r;
  r.m[u][u] = c;
  r.m[u][v] = -s;
  r.m[v][u] = s;
  r.m[v][v] = c;
  return r;
}

}  // namespace

void Extend(MaybeBox& box, const WKSPointZ& p) {
  if (!box) {
    box = BoundingBox{p.X, p.Y, p.Z, p.X, p.Y, p.Z};
    return;
  }
  box->xmin = std::min(box->xmin, p.X);
  box->ymin = std::min(box->ymin, p.Y);
  box->zmin = std::min(box->zmin, p.Z);
  box->xmax = std::max(box->xmax, p.X);
  box->ymax = std::max(box->ymax, p.Y);
  box->zmax = std::max(box->zmax, p.Z);
}

void Extend(MaybeBox& box, const MaybeBox& other) {
  if (!other) return;
  Extend(box, other->Min());
  Extend(box, other->Max());
}

BoundingBox SpannedBox(const BoundingBox& corners) {
  MaybeBox box;
  Extend(box, corners.Min());
  Extend(box, corners.Max());
  return *box;
}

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
  r.t = Apply(inner.t);
  return r;
}

MaybeBox Affine::Apply(const MaybeBox& box) const {
  MaybeBox r;
  if (!box) return r;
  for (int corner = 0; corner < 8; ++corner) {
    const WKSPointZ p{(corner & 1) ? box->xmax : box->xmin, (corner & 2) ? box->ymax : box->ymin,
                      (corner & 4) ? box->zmax : box->zmin};
    Extend(r, Apply(p));
  }
  return r;
}

std::array<double, 16> Affine::ColumnMajor() const {
  std::array<double, 16> matrix{};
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
  return back.After(rotation).After(scaling).After(toCentre);
}

}  // namespace vistaro
