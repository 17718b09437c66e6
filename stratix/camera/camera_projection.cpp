// Field angles and the viewport. The OpenGL set-up of the view (model-view matrix,
// perspective with fitted clipping planes) answers E_NOTIMPL in this build.
#include "stratix/camera/camera.h"

#include "stratix/camera/camera_math.h"

#include <cmath>

namespace stratix {

void Camera::RecomputeVerticalFieldAngle() {
  verticalFieldAngle_ =
      camera_math::VerticalFieldAngle(viewFieldAngle_, viewportWidth_, viewportHeight_);
}

HRESULT Camera::SetViewFieldAngle(double degrees) {
  if (std::isnan(degrees)) return E_INVALIDARG;
  if (degrees > 180) degrees = 180;
  if (degrees < 0) degrees = 0;
  viewFieldAngle_ = degrees;
  RecomputeVerticalFieldAngle();
  return S_OK;
}

// A height of 0 is kept as 1 so the aspect ratio stays finite; width 0 is accepted.
HRESULT Camera::SetViewport(LONG x, LONG y, LONG width, LONG height) {
  viewportX_ = x;
  viewportY_ = y;
  viewportWidth_ = width;
  viewportHeight_ = height == 0 ? 1 : height;
  aspectRatio_ = static_cast<double>(viewportWidth_) / static_cast<double>(viewportHeight_);
  RecomputeVerticalFieldAngle();
  orthoScale_ = UpdateOrthoScale();
  return S_OK;
}

HRESULT Camera::GetViewport(LONG* x, LONG* y, LONG* width, LONG* height) {
  if (x) *x = viewportX_;
  if (y) *y = viewportY_;
  if (width) *width = viewportWidth_;
  if (height) *height = viewportHeight_;
  return S_OK;
}

HRESULT Camera::ApplyModelView() { return E_NOTIMPL; }

HRESULT Camera::ComputeClippingPlanes(IGeoEnvelope*, double*, double*, double*, double*) {
  return E_NOTIMPL;
}

HRESULT Camera::ComputeClippingPlanesForSphere(IGeoPoint*, double, double*, double*, double*,
                                               double*) {
  return E_NOTIMPL;
}

HRESULT Camera::SetKeepNearPlane(VARIANT_BOOL) { return E_NOTIMPL; }

HRESULT Camera::GetKeepNearPlane(VARIANT_BOOL*) { return E_NOTIMPL; }

HRESULT Camera::SetLocalOrigin(double, double, double) { return E_NOTIMPL; }

HRESULT Camera::SetupProjection(IGeoEnvelope*, WKSPointZ*) { return E_NOTIMPL; }

HRESULT Camera::ApplyProjection(IGeoEnvelope*, WKSPointZ*) { return E_NOTIMPL; }

HRESULT Camera::SetupPerspective(double, double, double, double) { return E_NOTIMPL; }

}  // namespace stratix
