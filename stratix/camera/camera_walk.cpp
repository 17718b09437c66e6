// Walking, dragging, turning, levelling and the vertical exaggeration.
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "math/constants.h"

#include <cmath>

namespace stratix {

namespace {

// Walking up or down goes three times as fast as walking horizontally.
constexpr double kVerticalWalkFactor = 3.0;

bool IsFinite(const WKSPointZ& p) {
  return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

// The direction of the ray through a pixel, given as a point or as whole pixels.
HRESULT RayThroughPoint(ICamera3* camera, IGeoPoint* pixel, WKSPointZ* direction) {
  ComPtr<IGeoVector3D> vector;
  const HRESULT hr = camera->GetRayDirectionAtPoint(pixel, vector.put());
  if (FAILED(hr)) return hr;
  if (!vector) return E_FAIL;
  return vector->QueryComponents(&direction->X, &direction->Y, &direction->Z);
}

// ray * d^2 / (o . ray): for d = |o| the negated displacement from the observer to where
// the ray meets the plane through the target perpendicular to the view offset o. False
// for a ray parallel to that plane.
bool NegatedPlaneHit(const WKSPointZ& ray, const WKSPointZ& o, double d, WKSPointZ* p) {
  const double along = Dot(o, ray);
  if (along == 0) return false;
  *p = (d * d / along) * ray;
  return IsFinite(*p);
}

}  // namespace

HRESULT Camera::Move(LONG direction, double step) {
  if (!std::isfinite(step))
    return Refuse(E_INVALIDARG, kCameraCalls, "Move", "step is not finite", step);
  const WKSPointZ& o = viewOffset_;
  const double l = camera_math::Length(o);
  const double h = camera_math::HorizontalLength(o);
  WKSPointZ shift{0, 0, 0};
  if (direction >= 1 && direction <= 4) {
    // Horizontal, from the target towards the observer, of length L * step.
    const double vx = h > 0 ? o.X * (l * step / h) : l * step;
    const double vy = h > 0 ? o.Y * (l * step / h) : l * step;
    const WKSPointZ shifts[] = {{-vx, -vy, 0}, {vx, vy, 0}, {-vy, vx, 0}, {vy, -vx, 0}};
    shift = shifts[direction - 1];
  } else if (direction == 5 || direction == 6) {
    const double vz = h > 0 ? o.Z * l * (kVerticalWalkFactor * step) / h
                            : l * kVerticalWalkFactor * step;
    shift = {0, 0, direction == 5 ? -vz : vz};
  } else {
    return S_OK;
  }
  observer_ = observer_ + shift;
  target_ = target_ + shift;
  return S_OK;
}

HRESULT Camera::Pan(IGeoPoint* from, IGeoPoint* to) {
  if (!from || !to) return Refuse(E_POINTER, kCameraCalls, "Pan", "from or to is null");
  if (IsOrtho()) {
    double fx = 0, fy = 0, tx = 0, ty = 0;
    HRESULT hr = from->QueryCoords(&fx, &fy);
    if (SUCCEEDED(hr)) hr = to->QueryCoords(&tx, &ty);
    if (FAILED(hr)) return hr;
    // Without a usable scale pixels have no size in the world.
    const double s = orthoScale_;
    if (!(s > 0) || !std::isfinite(s)) return E_FAIL;
    const double panX = orthoPanX_ - (tx - fx) / s;
    const double panY = orthoPanY_ + (ty - fy) / s;
    if (!std::isfinite(panX) || !std::isfinite(panY))
      return Refuse(E_INVALIDARG, kCameraCalls, "Pan", "the pan is not finite", {panX, panY});
    orthoPanX_ = panX;
    orthoPanY_ = panY;
    RebuildWorkingExtent();
    return S_OK;
  }
  if (observer_.IsEmpty() || target_.IsEmpty() || upDirection_.IsEmpty()) return S_OK;
  WKSPointZ b, a;
  HRESULT hr = RayThroughPoint(Self(), from, &b);
  if (SUCCEEDED(hr)) hr = RayThroughPoint(Self(), to, &a);
  if (FAILED(hr)) return hr;
  // The points under both pixels in the plane through the target perpendicular to the
  // line of sight; the camera moves by their difference.
  WKSPointZ pFrom, pTo;
  if (!NegatedPlaneHit(b, viewOffset_, viewingDistance_, &pFrom) ||
      !NegatedPlaneHit(a, viewOffset_, viewingDistance_, &pTo))
    return E_FAIL;
  const WKSPointZ s = pFrom - pTo;
  if (!IsFinite(s)) return E_FAIL;
  observer_ = observer_ - s;
  target_ = target_ - s;
  return S_OK;
}


HRESULT Camera::LevelTarget() {
  target_.Z = observer_.Z;
  viewingDistance_ = camera_math::Length(target_ - observer_);
  return S_OK;
}


HRESULT Camera::LevelObserver() {
  observer_.Z = target_.Z;
  viewingDistance_ = camera_math::Length(target_ - observer_);
  return S_OK;
}

HRESULT Camera::Turn(double degrees) {
  if (!std::isfinite(degrees))
    return Refuse(E_INVALIDARG, kCameraCalls, "Turn", "angle is not finite", degrees);
  target_.PolarMove(observer_, degrees * RadiansPerDegree, 0, 0);
  return S_OK;
}

HRESULT Camera::SetVerticalExaggeration(double factor) {
  if (!std::isfinite(factor))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetVerticalExaggeration", "factor is not finite",
                  factor);
  if (observer_.IsEmpty() || target_.IsEmpty()) {
    verticalExaggeration_ = factor;
    return S_OK;
  }
  const double old = verticalExaggeration_;
  const double dz = observer_.Z - target_.Z;
  verticalExaggeration_ = factor;
  if (old != 0) target_.Z = target_.Z * factor / old;
  observer_.Z = target_.Z + dz;
  viewingDistance_ = camera_math::Length(target_ - observer_);
  return S_OK;
}

}  // namespace stratix
