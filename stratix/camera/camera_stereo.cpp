// Stereo pairs: the stereo settings, the off-axis frustum and eye offset of the eye being
// rendered, and the viewport of that eye (the two halves side by side in mode 2 with
// format 3). The host renders once per eye, switching the stereo eye between the passes.
#include "camera/camera.h"

#include "camera/camera_gl.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace stratix {

namespace {

// The eye displacement: 3 % of the view's half-height at the target distance.
constexpr double kSeparationShare = 0.03;
// Stereo parallax at which the two view axes are parallel.
constexpr double kParallelParallax = 10;

// glFrustum refuses these with GL_INVALID_VALUE (a field angle of 0 gives left = right);
// like gluPerspective, the projection then keeps the identity instead.
bool FrustumAccepted(double left, double right, double bottom, double top, double nearPlane,
                     double farPlane) {
  return camera_gl::AllFinite({left, right, bottom, top, nearPlane, farPlane}) &&
         left != right && bottom != top && nearPlane > 0 && farPlane > 0 &&
         nearPlane != farPlane;
}

}  // namespace

HRESULT Camera::GetStereoMode(LONG* mode) { return ReturnField(stereoMode_, mode); }

HRESULT Camera::SetStereoMode(LONG mode) {
  stereoMode_ = mode;
  return S_OK;
}

HRESULT Camera::GetStereoEye(LONG* eye) { return ReturnField(stereoEye_, eye); }

HRESULT Camera::SetStereoEye(LONG eye) {
  stereoEye_ = eye;
  return S_OK;
}

HRESULT Camera::GetStereoFormat(LONG* format) { return ReturnField(stereoFormat_, format); }

HRESULT Camera::SetStereoFormat(LONG format) {
  stereoFormat_ = format;
  return S_OK;
}

HRESULT Camera::GetEyeSeparation(double* separation) {
  return ReturnField(eyeSeparation_, separation);
}

// Factors that are not finite would reach the frustum and the eye offset.
HRESULT Camera::SetEyeSeparation(double separation) {
  if (!std::isfinite(separation))
    return Refuse(E_INVALIDARG, kStereoCameraCalls, "SetEyeSeparation", "separation is not finite",
                  separation);
  eyeSeparation_ = separation;
  return S_OK;
}

HRESULT Camera::GetStereoParallax(double* parallax) {
  return ReturnField(stereoParallax_, parallax);
}

HRESULT Camera::SetStereoParallax(double parallax) {
  if (!std::isfinite(parallax))
    return Refuse(E_INVALIDARG, kStereoCameraCalls, "SetStereoParallax", "parallax is not finite",
                  parallax);
  stereoParallax_ = parallax;
  return S_OK;
}

HRESULT Camera::GetEyeOrder(LONG* order) { return ReturnField(eyeOrder_, order); }

HRESULT Camera::SetEyeOrder(LONG order) {
  eyeOrder_ = order;
  return S_OK;
}

HRESULT Camera::IsStereoSupported(SHORT* supported) {
  if (!supported) return E_POINTER;
  GLboolean stereo = GL_FALSE;
  glGetBooleanv(GL_STEREO, &stereo);
  *supported = stereo != GL_FALSE ? 1 : 0;
  return S_OK;
}

// Each eye is displaced along the right direction; the frustum is shifted horizontally
// so that the two view axes meet at distance D * 10 / (10 - parallax). The projection
// matrix has just been loaded with the identity.
void Camera::LoadStereoFrustum(double nearPlane, double farPlane, double fovy, double aspect) {
  const double t = camera_gl::HalfAngleTangent(fovy);
  const double distance = viewingDistance_;
  const double separation = distance * t * kSeparationShare * eyeSeparation_;
  if (stereoFormat_ == camera_gl::kSideBySideFormat) {
    aspect *= 0.5;
    glScalef(0.5f, 0.5f, 0.5f);
  }
  // Without a distance there is no separation and so no shift (rather than 0 / 0).
  double shift = distance != 0 ? (separation * nearPlane / distance) *
                                     ((stereoParallax_ - kParallelParallax) / kParallelParallax)
                               : 0;
  const bool leftEye = stereoEye_ == camera_gl::kLeftEye;
  if (leftEye) shift = -shift;
  const double w = t * nearPlane * aspect;
  const double h = t * nearPlane;
  if (FrustumAccepted(shift - w, shift + w, -h, h, nearPlane, farPlane))
    glFrustum(shift - w, shift + w, -h, h, nearPlane, farPlane);
  eyeOffset_ = (leftEye ? -separation : separation) * rightDirection_;
}

// The whole viewport, or in the side-by-side split the current eye's half (the viewport's
// own x and y are not used then). The halves are 10 pixels apart; a viewport too narrow
// for the gap gives halves of width 0 rather than a negative width.
void Camera::ApplyViewport() {
  // The viewport as GetViewport reads it.
  const LONG x = viewportX_, y = viewportY_, width = viewportWidth_, height = viewportHeight_;
  if (stereoMode_ == camera_gl::kSplitMode && stereoFormat_ == camera_gl::kSideBySideFormat) {
    const LONG half = width / 2;
    const LONG halfWidth = std::max<LONG>(half - camera_gl::kHalfSplitGap, 0);
    const bool leftHalf =
        (stereoEye_ == camera_gl::kLeftEye) == (eyeOrder_ == camera_gl::kLeftEyeFirst);
    glViewport(leftHalf ? 0 : half + camera_gl::kHalfSplitGap, 0, halfWidth, height);
    return;
  }
  glViewport(x, y, width, height);
}

}  // namespace stratix
