// OpenGL matrices built from their textbook formulas (column-major, as OpenGL keeps
// them), independent of the camera's code and of GLU, and comparison with what OpenGL
// reports.
#pragma once

#include "stratix/host/wkspointz.h"

#include <array>
#include <string>

namespace camera_gl_test {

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

// A matrix no camera operation produces, to show that a matrix was left alone.
Matrix Sentinel();

bool AllFinite(const Matrix& m);
std::string ToText(const Matrix& m);

}  // namespace camera_gl_test
