/*
 * Builds 4x4 transforms for column vectors, so in a product the rightmost factor acts first.
 * LookAt and TransformMatrix chain simpler matrices through Multiply. At needs a matrix it may
 * change, so code reading const matrices indexes c * 4 + r itself. The projection builders divide
 * by the distance between opposite planes, which therefore must not coincide.
 */
#include "matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace test_support {

namespace {

// Element at row r, column c of a column-major matrix.
double& At(Matrix& m, int r, int c) { return m[c * 4 + r]; }

// A zero vector comes back unchanged, since dividing by its length would give NaN. {3, 0, 4} has
// length 5 and becomes {0.6, 0, 0.8}.
WKSPointZ Unit(const WKSPointZ& v) {
  const double l = std::sqrt(Dot(v, v));
  return l == 0 ? v : WKSPointZ{v.X / l, v.Y / l, v.Z / l};
}

}  // namespace

Matrix Identity() {
  Matrix m{};
  for (int i = 0; i < 4; ++i) At(m, i, i) = 1;
  return m;
}

// Row r of a times column c of b. Multiply(Translation(1, 0, 0), Scaling(2, 2, 2)) scales first
// and takes x = 3 to 7.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      At(m, r, c) = sum;
    }
  return m;
}

Matrix Translation(double x, double y, double z) {
  Matrix m = Identity();
  At(m, 0, 3) = x;
  At(m, 1, 3) = y;
  At(m, 2, 3) = z;
  return m;
}

Matrix Scaling(double x, double y, double z) {
  Matrix m = Identity();
  At(m, 0, 0) = x;
  At(m, 1, 1) = y;
  At(m, 2, 2) = z;
  return m;
}

// f = cot(fovy / 2); the standard symmetric perspective.
Matrix Perspective(double fovy, double aspect, double nearPlane, double farPlane) {
  // fovy is the full angle in degrees, so half of it in radians is fovy * pi / 360; 90 gives f =
  // 1.
  const double f = 1 / std::tan(fovy * std::numbers::pi / 360);
  Matrix m{};
  At(m, 0, 0) = f / aspect;
  At(m, 1, 1) = f;
  // With the next element this maps the near plane to -1 and the far one to 1 after the division
  // by w. For planes 1 and 3 they are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
  At(m, 2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  At(m, 2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  At(m, 3, 2) = -1;
  return m;
}

Matrix Frustum(double l, double r, double b, double t, double n, double f) {
  Matrix m{};
  At(m, 0, 0) = 2 * n / (r - l);
  // Zero for a symmetric frustum; l = -1 and r = 3 give 0.5. It stands in the z column because the
  // shift grows with depth.
  At(m, 0, 2) = (r + l) / (r - l);
  At(m, 1, 1) = 2 * n / (t - b);
  At(m, 1, 2) = (t + b) / (t - b);
  At(m, 2, 2) = -(f + n) / (f - n);
  At(m, 2, 3) = -2 * f * n / (f - n);
  At(m, 3, 2) = -1;
  return m;
}

Matrix Ortho(double l, double r, double b, double t, double n, double f) {
  Matrix m = Identity();
  At(m, 0, 0) = 2 / (r - l);
  At(m, 1, 1) = 2 / (t - b);
  At(m, 2, 2) = -2 / (f - n);
  // Moves the middle of the range to 0: for l = 0 and r = 10 the scale is 0.2 and the offset -1,
  // so 0 goes to -1 and 10 to 1.
  At(m, 0, 3) = -(r + l) / (r - l);
  At(m, 1, 3) = -(t + b) / (t - b);
  At(m, 2, 3) = -(f + n) / (f - n);
  return m;
}

// Rows: side s, true up u, minus forward; then the eye moved to the origin.
// (% is the cross product.)
Matrix LookAt(const WKSPointZ& eye, const WKSPointZ& centre, const WKSPointZ& up) {
  const WKSPointZ forward = Unit(centre - eye);
  const WKSPointZ s = Unit(forward % up);
  // Needs no Unit call, as s and forward are perpendicular and of length 1.
  const WKSPointZ u = s % forward;
  Matrix m = Identity();
  At(m, 0, 0) = s.X;
  At(m, 0, 1) = s.Y;
  At(m, 0, 2) = s.Z;
  At(m, 1, 0) = u.X;
  At(m, 1, 1) = u.Y;
  At(m, 1, 2) = u.Z;
  At(m, 2, 0) = -forward.X;
  At(m, 2, 1) = -forward.Y;
  At(m, 2, 2) = -forward.Z;
  return Multiply(m, Translation(-eye.X, -eye.Y, -eye.Z));
}

Matrix Rotation(int axis, double degrees) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  // The two axes that turn, in cyclic order, so one sign pattern serves all three rotations. Axis
  // 2 gives u = 0 and v = 1, and 90 degrees takes x to y. axis must be 0, 1 or 2.
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  Matrix m = Identity();
  At(m, u, u) = c;
  At(m, u, v) = -s;
  At(m, v, u) = s;
  At(m, v, v) = c;
  return m;
}

Matrix TransformMatrix(const WKSPointZ& scale, const WKSPointZ& rotation, const WKSPointZ& centre,
                       const WKSPointZ& translation) {
  // Each factor is appended on the right, so points meet them in reverse. With centre 1, scale 2,
  // no rotation and translation 5, x = 3 becomes 2, 4, 5 and then 10.
  Matrix m = Multiply(Translation(translation.X, translation.Y, translation.Z),
                      Translation(centre.X, centre.Y, centre.Z));
  m = Multiply(m, Rotation(2, rotation.Z));
  m = Multiply(m, Rotation(1, rotation.Y));
  m = Multiply(m, Rotation(0, rotation.X));
  m = Multiply(m, Scaling(scale.X, scale.Y, scale.Z));
  return Multiply(m, Translation(-centre.X, -centre.Y, -centre.Z));
}

bool AllFinite(const Matrix& m) {
  for (double v : m)
    if (!std::isfinite(v)) return false;
  return true;
}

std::string ToText(const Matrix& m) {
  std::ostringstream out;
  out.precision(9);
  for (int r = 0; r < 4; ++r) {
    out << (r ? "\n  [" : "[");
    for (int c = 0; c < 4; ++c) out << (c ? ", " : "") << m[c * 4 + r];
    out << "]";
  }
  return out.str();
}

void ExpectNear(const Matrix& expected, const Matrix& actual, double tolerance) {
  // The flat index is turned back for the message: element 13 is row 1, column 3, the y
  // translation.
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(expected[i], actual[i], tolerance)
        << "element " << i << " (row " << i % 4 << ", column " << i / 4 << ")";
}

}  // namespace test_support
