// Distance, azimuth rotation, orbit about the target (over the poles if asked) and zoom.
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "camera/polar_math.h"

#include <algorithm>
#include <cmath>

namespace stratix {

namespace {

// The band about a pole that snaps to the inclination clamp.
constexpr double kPoleSnap = 0.01;
using camera_math::kMaxInclination;

// One step of 360 down for angles that reached 360.
double WrapOnce(double degrees) { return degrees >= 360 ? degrees - 360 : degrees; }

// The inclination after a free tilt to i: near a pole it snaps to the clamp; past a pole
// the camera turns round (azimuth and roll + 180) and i is mirrored at the pole.
double TiltOverPole(ICamera3* camera, double i) {
  double roll = 0;
  double azimuth = 0;
  camera->GetRollAngle(&roll);
  camera->GetAzimuth(&azimuth);
  if (std::fabs(i - 90) < kPoleSnap) return kMaxInclination;
  if (std::fabs(i + 90) < kPoleSnap) return -kMaxInclination;
  if (i <= 90 && i >= -90) return i;
  camera->SetAzimuth(WrapOnce(azimuth + 180));
  camera->SetRollAngle(WrapOnce(roll + 180));
  return i > 90 ? 180 - i : -180 - i;
}

}  // namespace

HRESULT Camera::SetViewingDistance(double distance) {
  if (!std::isfinite(distance))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetViewingDistance", "distance is not finite",
                  distance);
  if (camera_math::IsZeroLength(viewOffset_)) Self()->ZoomToExtent(nullptr);
  observer_ = target_ + viewOffset_.Scale(distance);
  viewingDistance_ = distance;
  return S_OK;
}

HRESULT Camera::RotateAzimuth(double degrees) {
  if (!std::isfinite(degrees))
    return Refuse(E_INVALIDARG, kCameraCalls, "RotateAzimuth", "angle is not finite", degrees);
  double a = 0;
  Self()->GetAzimuth(&a);
  return Self()->SetAzimuth(polar_math::TurnedAzimuth(a, degrees));
}

// The azimuth step works on the stored view offset, which the distance step leaves as
// it was; the offset therefore follows the zoomed observer first, or the turn would put
// the observer back at its old distance.
HRESULT Camera::Orbit(double zoomFactor, double azimuthDelta, double inclinationDelta,
                      VARIANT_BOOL clampInclination) {
  if (!std::isfinite(zoomFactor) || !std::isfinite(azimuthDelta) ||
      !std::isfinite(inclinationDelta))
    return Refuse(E_INVALIDARG, kCameraCalls, "Orbit", "zoom, azimuth or inclination is not finite",
                  {zoomFactor, azimuthDelta, inclinationDelta});
  if (observer_.IsEmpty() || target_.IsEmpty()) return E_FAIL;
  HRESULT hr = S_OK;
  if (zoomFactor != 1) {
    hr = Self()->SetViewingDistance(zoomFactor * viewingDistance_);
    if (SUCCEEDED(hr)) viewOffset_ = observer_ - target_;
  }
  if (SUCCEEDED(hr) && azimuthDelta != 0) hr = Self()->RotateAzimuth(azimuthDelta);
  if (FAILED(hr)) return hr;
  const double upZ = upDirection_.Z;
  if (inclinationDelta == 0) return S_OK;
  double i = 0;
  hr = Self()->GetInclination(&i);
  if (FAILED(hr)) return hr;
  if (clampInclination != VARIANT_FALSE) {
    i = std::clamp(i + inclinationDelta, -kMaxInclination, kMaxInclination);
  } else {
    i = TiltOverPole(Self(), upZ > 0 ? i + inclinationDelta : i - inclinationDelta);
  }
  return Self()->SetInclination(i);
}

// The distance is multiplied here and again by Orbit: stored views and callers rely on
// the square.
HRESULT Camera::Zoom(double factor) {
  if (!std::isfinite(factor))
    return Refuse(E_INVALIDARG, kCameraCalls, "Zoom", "factor is not finite", factor);
  if (IsOrtho()) {
    // A zoom of 0 or below (or one that overflows) cannot be undone by later zooms.
    const double zoom = orthoZoom_ * factor;
    if (!(zoom > 0) || !std::isfinite(zoom))
      return Refuse(E_INVALIDARG, kCameraCalls, "Zoom",
                    "the ortho zoom would not be positive and finite", zoom);
    orthoZoom_ = zoom;
    orthoScale_ = UpdateOrthoScale();
    return S_OK;
  }
  viewingDistance_ *= factor;
  return Self()->Orbit(factor, 0, 0, VARIANT_TRUE);
}

}  // namespace stratix
