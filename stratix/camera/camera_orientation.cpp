// The polar parameters of the view (azimuth, inclination, distance, roll) and the up
// and right directions that belong to observer, target and roll.
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "camera/polar_math.h"
#include "math/constants.h"

#include <cmath>

namespace stratix {

namespace {
using camera_math::kMaxInclination;
}  // namespace

void Camera::PlaceObserverAt(const WKSPointZ& offset) {
  viewOffset_ = offset;
  observer_ = target_ + offset;
  viewingDistance_ = camera_math::Length(offset);
}

HRESULT Camera::GetAzimuth(double* degrees) {
  if (!degrees) return E_POINTER;
  *degrees = polar_math::AzimuthOf(viewOffset_);
  return S_OK;
}

HRESULT Camera::GetInclination(double* degrees) {
  if (!degrees) return E_POINTER;
  if (viewingDistance_ == 0) return E_FAIL;
  *degrees = polar_math::InclinationOf(viewOffset_.Z, viewingDistance_);
  return S_OK;
}

HRESULT Camera::SetInclination(double degrees) {
  if (std::isnan(degrees))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetInclination", "inclination is not a number",
                  degrees);
  if (degrees < -kMaxInclination) degrees = -kMaxInclination;
  if (degrees > kMaxInclination) degrees = kMaxInclination;
  double azimuth = 0;
  Self()->GetAzimuth(&azimuth);
  PlaceObserverAt(polar_math::OffsetFromPolar(azimuth, degrees, viewingDistance_));
  return S_OK;
}

HRESULT Camera::SetAzimuth(double degrees) {
  if (!std::isfinite(degrees))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetAzimuth", "azimuth is not finite", degrees);
  const WKSPointZ& o = viewOffset_;
  // ZoomToExtent leaves the view offset as it is.
  if (o.X * o.X + o.Y * o.Y + o.Z * o.Z == 0) Self()->ZoomToExtent(nullptr);
  PlaceObserverAt(polar_math::OffsetAtAzimuth(o, degrees));
  return S_OK;
}

HRESULT Camera::UpdateUpDirection() {
  if (observer_.IsEmpty() || target_.IsEmpty() || observer_ == target_) return S_FALSE;
  viewOffset_ = observer_ - target_;
  // The lengths measured once, for the axis and the level up vector alike.
  const double h = camera_math::HorizontalLength(viewOffset_);
  const double l = camera_math::SightLength(viewOffset_, h);
  const WKSPointZ axis = camera_math::Divided(viewOffset_, l);
  upDirection_ = camera_math::RotateAbout(axis, -(rollAngle_ * RadiansPerDegree),
                                          camera_math::LevelUpVector(viewOffset_, h, l));
  if (stereoMode_ != 1) RecomputeRightDirection();
  return S_OK;
}

HRESULT Camera::Recalculate() { return Self()->UpdateUpDirection(); }

// Unit vector (target - observer) x up. A degenerate product (line of sight along the
// up direction) leaves the last right direction in place rather than a NaN.
void Camera::RecomputeRightDirection() {
  if (viewingDistance_ == 0) return;
  const WKSPointZ r = (target_ - observer_) % upDirection_;
  const double length = camera_math::Length(r);
  if (length == 0 || !std::isfinite(length)) return;
  rightDirection_ = camera_math::Divided(r, length);
}

}  // namespace stratix
