// The OpenGL set-up of the perspective view: field angles and viewport, the model-view
// matrix (gluLookAt), the perspective projection with near and far planes fitted to the
// scene extent, and the keep-near-plane flag with which the camera reports that it kept
// an exact near plane. All OpenGL calls go to the context the caller made current.
#include "camera/camera.h"

#include "camera/camera_gl.h"
#include "camera/camera_gl_clipping.h"
#include "camera/camera_math.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace stratix {

namespace {

// The outputs are written unchecked, so callers must have refused null pointers first; both
// clipping-plane methods do.
HRESULT WritePlanes(const camera_gl::ClippingPlanes& planes, double* nearPlane,
                    double* farPlane) {
  *nearPlane = planes.nearPlane;
  *farPlane = planes.farPlane;
  return S_OK;
}

// The orthographic projection subtracts the origin from the view box; a missing or
// non-finite origin would reach OpenGL as garbage.
bool UsableOrigin(const WKSPointZ* origin) {
  return origin && camera_gl::AllFinite({origin->X, origin->Y, origin->Z});
}

}  // namespace

// Derived from the field angle and the viewport size, so code that changes any of the three must
// call this afterwards, as SetViewFieldAngle and SetViewport do.
void Camera::RecomputeVerticalFieldAngle() {
  verticalFieldAngle_ =
      camera_math::VerticalFieldAngle(viewFieldAngle_, viewportWidth_, viewportHeight_);
}

HRESULT Camera::SetViewFieldAngle(double degrees) {
  // NaN fails both comparisons below and would pass the clamp unchanged. Infinities need no check:
  // they end up as 180 or 0.
  if (std::isnan(degrees))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetViewFieldAngle", "angle is not a number",
                  degrees);
  if (degrees > 180) degrees = 180;
  if (degrees < 0) degrees = 0;
  viewFieldAngle_ = degrees;
  RecomputeVerticalFieldAngle();
  return S_OK;
}

// A height of 0 would make the aspect ratio infinite.
HRESULT Camera::SetViewport(LONG x, LONG y, LONG width, LONG height) {
  viewportX_ = x;
  viewportY_ = y;
  viewportWidth_ = width;
  // Only a height of 0 is replaced: 800 x 0 is stored as 800 x 1 with an aspect ratio of 800, and
  // GetViewport then reports the height as 1.
  viewportHeight_ = height == 0 ? 1 : height;
  aspectRatio_ = static_cast<double>(viewportWidth_) / static_cast<double>(viewportHeight_);
  RecomputeVerticalFieldAngle();
  UpdateOrthoScale();
  return S_OK;
}

HRESULT Camera::GetViewport(LONG* x, LONG* y, LONG* width, LONG* height) {
  if (x) *x = viewportX_;
  if (y) *y = viewportY_;
  if (width) *width = viewportWidth_;
  if (height) *height = viewportHeight_;
  return S_OK;
}

// Switching the flag on clears the latch, so an older report is not mistaken for a new one.
// Switching it off leaves the latch, so a pending report still reaches the next GetKeepNearPlane.
HRESULT Camera::SetKeepNearPlane(VARIANT_BOOL keep) {
  keepNearPlane_ = keep;
  if (keep != VARIANT_FALSE) keepNearPlaneLatch_ = 0;
  return S_OK;
}

HRESULT Camera::GetKeepNearPlane(VARIANT_BOOL* keep) {
  if (!keep) return E_POINTER;
  // The latch is reported once and cleared by reading it. With the flag off and the latch at 1,
  // the first call answers VARIANT_TRUE and the second VARIANT_FALSE, so a caller must keep the
  // first answer.
  if (keepNearPlaneLatch_ != 0) {
    keepNearPlaneLatch_ = 0;
    *keep = VARIANT_TRUE;
  } else {
    *keep = keepNearPlane_;
  }
  return S_OK;
}

HRESULT Camera::SetLocalOrigin(double x, double y, double z) {
  if (!camera_gl::AllFinite({x, y, z}))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetLocalOrigin", "origin is not finite", {x, y, z});
  // Takes effect at the next ApplyModelView, which subtracts it from eye and centre.
  localOrigin_ = {x, y, z};
  return S_OK;
}

// The orthographic projection does the shifting, so its model-view matrix stays the identity.
HRESULT Camera::ApplyModelView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (IsOrtho()) return S_OK;
  // Both S_FALSE exits come after glLoadIdentity, so the model-view matrix is then the identity
  // and not the one of the previous frame.
  if (observer_.IsEmpty() || target_.IsEmpty() || upDirection_.IsEmpty()) return S_FALSE;
  // gluLookAt normalises the direction from eye to centre, which has no length when the two
  // coincide.
  if (observer_ == target_) return S_FALSE;
  WKSPointZ eye = observer_;
  WKSPointZ centre = target_;
  // Eye and centre move by the same offset, so the viewing direction stays the same; the
  // convergence of the eyes comes from the shifted frustum. LoadStereoFrustum writes eyeOffset_,
  // so the projection of an eye must be set up before its model-view matrix.
  if (stereoMode_ != camera_gl::kMonoMode) {
    eye = eye + eyeOffset_;
    centre = centre + eyeOffset_;
  }
  // The scene must be drawn relative to the same origin. With an eye X of 500010 and an origin X
  // of 500000, gluLookAt receives 10, which keeps large map coordinates out of the matrix.
  eye = eye - localOrigin_;
  centre = centre - localOrigin_;
  gluLookAt(eye.X, eye.Y, eye.Z, centre.X, centre.Y, centre.Z, upDirection_.X, upDirection_.Y,
            upDirection_.Z);
  return S_OK;
}

// Field angle and aspect are written before the extent is read, so they are set even if reading it
// fails; near and far are written only on success. An empty extent or a missing line of sight
// gives the default planes with S_OK.
HRESULT Camera::ComputeClippingPlanes(IGeoEnvelope* extent, double* nearPlane, double* farPlane,
                                      double* fovy, double* aspect) {
  if (!extent || !nearPlane || !farPlane || !fovy || !aspect) return E_POINTER;
  *fovy = verticalFieldAngle_;
  *aspect = aspectRatio_;
  const camera_gl::ClippingPlanes fallback = camera_gl::DefaultClippingPlanes(farOverNearRatio_);
  VARIANT_BOOL empty = VARIANT_TRUE;
  HRESULT hr = extent->IsEmpty(&empty);
  if (FAILED(hr)) return hr;
  if (empty != VARIANT_FALSE) return WritePlanes(fallback, nearPlane, farPlane);

  BoundingBox box;
  hr = ReadBoundingBox(extent, &box);
  if (FAILED(hr)) return hr;
  WKSPointZ sight;
  if (!camera_gl::LineOfSight(observer_, target_, sight))
    return WritePlanes(fallback, nearPlane, farPlane);
  // The observer is taken without the stereo eye offset, so both eyes measure the same depth
  // range.
  const camera_gl::DepthRange range = camera_gl::BoxDepthRange(observer_, sight, box.Min(), box.Max());
  return WritePlanes(camera_gl::FitClippingPlanes(range, {farOverNearRatio_, maximumNearDistance_,
                                                          keepNearPlane_, keepNearPlaneLatch_}),
                     nearPlane, farPlane);
}

HRESULT Camera::ComputeClippingPlanesForSphere(IGeoPoint* centre, double radius,
                                               double* nearPlane, double* farPlane,
                                               double* fovy, double* aspect) {
  if (!centre || !nearPlane || !farPlane || !fovy || !aspect) return E_POINTER;
  *fovy = verticalFieldAngle_;
  *aspect = aspectRatio_;
  const camera_gl::ClippingPlanes fallback = camera_gl::DefaultClippingPlanes(farOverNearRatio_);
  // Returns before the centre is read, so probePoint_ keeps its earlier value for a sphere of
  // radius 0.
  if (radius == 0) return WritePlanes(fallback, nearPlane, farPlane);

  WKSPointZ c;
  const HRESULT hr = ReadPointZ(centre, &c);
  if (FAILED(hr)) return hr;
  probePoint_ = c;
  WKSPointZ sight;
  if (!camera_gl::LineOfSight(observer_, target_, sight))
    return WritePlanes(fallback, nearPlane, farPlane);
  const camera_gl::DepthRange range = camera_gl::SphereDepthRange(observer_, sight, c, radius);
  return WritePlanes(camera_gl::FitClippingPlanes(range, {farOverNearRatio_, maximumNearDistance_,
                                                          keepNearPlane_, keepNearPlaneLatch_}),
                     nearPlane, farPlane);
}

// gluPerspective and glFrustum multiply the current matrix, so callers load the identity first.
// The stereo branch also renews eyeOffset_ for the eye being rendered.
void Camera::LoadPerspective(double nearPlane, double farPlane, double fovy, double aspect) {
  if (stereoMode_ == camera_gl::kMonoMode)
    gluPerspective(fovy, aspect, nearPlane, farPlane);
  else
    LoadStereoFrustum(nearPlane, farPlane, fovy, aspect);
}

HRESULT Camera::SetupPerspective(double nearPlane, double farPlane, double fovy,
                                 double aspect) {
  // Checked before the first OpenGL call, so a refusal leaves matrix mode, projection and viewport
  // as they were.
  if (!camera_gl::AllFinite({nearPlane, farPlane, fovy, aspect}))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetupPerspective",
                  "near, far, fovy or aspect is not finite", {nearPlane, farPlane, fovy, aspect});
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  LoadPerspective(nearPlane, farPlane, fovy, aspect);
  ApplyViewport();
  return S_OK;
}

HRESULT Camera::SetupProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) {
  // Without an extent neither the projection nor the viewport is touched, and the caller still
  // gets S_OK.
  if (IsNullOrEmpty(sceneExtent)) return S_OK;
  const bool ortho = IsOrtho();  // what GetProjectionType reports
  // Refused before glLoadIdentity, so the previous projection survives a bad origin. The
  // perspective view does not use the origin and accepts null.
  if (ortho && !UsableOrigin(origin))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetupProjection", "origin is null or not finite");
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (ortho) {
    ApplyOrthoProjection(sceneExtent, *origin);
  } else {
    // What asking for the up direction does to the camera: one of length 0 is recomputed
    // first. The vector object it would hand out is not needed, so none is made.
    if (camera_math::IsZeroLength(upDirection_)) Self()->UpdateUpDirection();
    // These starting values never reach OpenGL: when the planes cannot be computed, the projection
    // stays the identity, the viewport is still set and the result is S_OK.
    double nearPlane = 1, farPlane = 1, fovy = 0, aspect = 0;
    if (SUCCEEDED(
            Self()->ComputeClippingPlanes(sceneExtent, &nearPlane, &farPlane, &fovy, &aspect)))
      LoadPerspective(nearPlane, farPlane, fovy, aspect);
  }
  ApplyViewport();
  return S_OK;
}

// Unlike SetupProjection, this selects no matrix mode, loads no identity and sets no viewport. The
// perspective is multiplied onto whatever matrix is current, so one loaded beforehand, for example
// by gluPickMatrix, stays in effect.
HRESULT Camera::ApplyProjection(IGeoEnvelope* sceneExtent, WKSPointZ* origin) {
  if (IsNullOrEmpty(sceneExtent)) return S_OK;
  if (!IsOrtho()) {
    double nearPlane = 1, farPlane = 1, fovy = 0, aspect = 0;
    // This path uses the symmetric frustum in stereo modes too, and leaves eyeOffset_ as the last
    // LoadStereoFrustum set it.
    if (SUCCEEDED(
            Self()->ComputeClippingPlanes(sceneExtent, &nearPlane, &farPlane, &fovy, &aspect)))
      gluPerspective(fovy, aspect, nearPlane, farPlane);
    return S_OK;
  }
  if (!UsableOrigin(origin))
    return Refuse(E_INVALIDARG, kCameraCalls, "ApplyProjection", "origin is null or not finite");
  ApplyOrthoProjection(sceneExtent, *origin);
  return S_OK;
}

}  // namespace stratix
