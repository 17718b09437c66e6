// 4x4 matrices built from their textbook formulas, independent of the library's code and
// of GLU: the OpenGL projections and views, and the transform a scene graph's transform
// node applies. Column-major, as OpenGL keeps them: row r, column c at index c * 4 + r.
#pragma once

#include "stratix/host/wkspointz.h"

#include <array>
#include <string>

namespace test_support {

using Matrix = std::array<double, 16>;

Matrix Identity();
Matrix Multiply(const Matrix& a, const Matrix& b);  // a * b
Matrix Translation(double x, double y, double z);
Matrix Scaling(double x, double y, double z);
Matrix Perspective(double fovy, double aspect, double nearPlane, double farPlane);
Matrix Frustum(double left, double right, double bottom, double top, double nearPlane,
               double farPlane);
Matrix Ortho(double left, double right, double bottom, double top, double nearPlane,
             double farPlane);
Matrix LookAt(const WKSPointZ& eye, const WKSPointZ& centre, const WKSPointZ& up);
// Counter-clockwise about axis 0 (x), 1 (y) or 2 (z), in degrees.
Matrix Rotation(int axis, double degrees);
// What a transform node does to its children: scale about the centre, rotate about it (x
// first, then y, then z: rotation holds the three angles in degrees), then translate:
//   T(translation) T(centre) Rz Ry Rx S T(-centre).
Matrix TransformMatrix(const WKSPointZ& scale, const WKSPointZ& rotation, const WKSPointZ& centre,
                       const WKSPointZ& translation);

bool AllFinite(const Matrix& m);
std::string ToText(const Matrix& m);
// Every element within tolerance of the expected one.
void ExpectNear(const Matrix& expected, const Matrix& actual, double tolerance);

}  // namespace test_support
