// The camera's plain state: observer, target, up direction, field values, projection
// type, colour and the host link.
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "obcore/obcore.h"
#include "stratix/host/scene.h"

#include <cmath>

namespace stratix {

namespace {

// A new z-aware point holding p (left as created when p is empty).
HRESULT NewPointAt(const WKSPointZ& p, IGeoPoint** out) {
  // The output is cleared before anything can fail, so after an error the caller holds null and
  // has nothing to release.
  if (!out) return E_POINTER;
  *out = nullptr;
  ComPtr<IGeoPoint> point;
  const HRESULT hr = ObCreate(CLSID_PointGeometry, point);
  if (FAILED(hr)) return hr;
  if (ComPtr<IGeoZAware> zAware = point.query<IGeoZAware>()) zAware->SetZAware(VARIANT_TRUE);
  if (!p.IsEmpty()) {
    point->PutCoords(p.X, p.Y);
    point->PutZ(p.Z);
  }
  *out = point.detach();
  // The reference passes to the caller, who must release it.
  return S_OK;
}

}  // namespace

// In the ortho view observer and target are the same point, the view centre, whose z SetObserverAt
// stores as 0. GetObserverPoint and GetTargetPoint return the perspective fields in either
// projection.
HRESULT Camera::GetObserver(IGeoPoint** observer) {
  return NewPointAt(IsOrtho() ? orthoCentre_ : observer_, observer);
}

HRESULT Camera::GetTarget(IGeoPoint** target) {
  return NewPointAt(IsOrtho() ? orthoCentre_ : target_, target);
}

// In the ortho view only x and y are read: the point's z is not asked for.
HRESULT Camera::SetObserver(IGeoPoint* observer) {
  if (!observer) return Refuse(E_POINTER, kCameraCalls, "SetObserver", "observer is null");
  WKSPointZ p{0, 0, 0};
  // In the ortho view z keeps its initial 0. A failed read returns before the camera has changed.
  const HRESULT hr = IsOrtho() ? observer->QueryCoords(&p.X, &p.Y) : ReadPointZ(observer, &p);
  if (FAILED(hr)) return hr;
  SetObserverAt(p);
  return S_OK;
}

HRESULT Camera::SetTarget(IGeoPoint* target) {
  if (!target) return Refuse(E_POINTER, kCameraCalls, "SetTarget", "target is null");
  // The ortho view has one centre, so moving the target is the same as moving the observer.
  if (IsOrtho()) return Self()->SetObserver(target);
  WKSPointZ p;
  const HRESULT hr = ReadPointZ(target, &p);
  if (FAILED(hr)) return hr;
  SetTargetAt(p);
  return S_OK;
}

void Camera::SetObserverAt(const WKSPointZ& p) {
  if (IsOrtho()) {
    // Without a centre yet there is nothing to measure a pan against.
    if (!orthoCentre_.IsEmpty()) {
      // The pan adds up the moves of the centre: with a pan of 5 and a centre X of 100, a new X of
      // 130 makes the pan 35.
      orthoPanX_ += p.X - orthoCentre_.X;
      orthoPanY_ += p.Y - orthoCentre_.Y;
    }
    orthoCentre_ = {p.X, p.Y, 0};
    RebuildWorkingExtent();
    // The ortho branch leaves observer_ and target_ alone, so this remains the distance of the
    // perspective view, which finds its positions unchanged when it is switched back on.
    viewingDistance_ = camera_math::Length(target_ - observer_);
    return;
  }
  // Measured from the value given rather than from the field just written.
  viewingDistance_ = camera_math::Length(target_ - p);
  observer_ = p;
}

void Camera::SetTargetAt(const WKSPointZ& p) {
  if (IsOrtho()) return SetObserverAt(p);
  // Measured before target_ is assigned, from the new value p. LoadStereoFrustum relies on this
  // distance, so each move has to refresh it.
  viewingDistance_ = camera_math::Length(p - observer_);
  target_ = p;
}

HRESULT Camera::GetUpDirection(IGeoVector3D** up) {
  if (!up) return E_POINTER;
  *up = nullptr;
  ComPtr<IGeoVector3D> vector;
  const HRESULT hr = ObCreateInstance(CLSID_Vector3DGeometry, nullptr, CLSCTX_ALL,
                                      IID_IGeoVector3D, vector.put_void());
  if (FAILED(hr)) return hr;
  if (!vector) return E_FAIL;
  // Reading can change the camera: an up direction of length 0 is recomputed and stored before it
  // is copied out.
  if (camera_math::IsZeroLength(upDirection_)) Self()->UpdateUpDirection();
  vector->PutComponents(upDirection_.X, upDirection_.Y, upDirection_.Z);
  *up = vector.detach();
  return S_OK;
}

HRESULT Camera::SetUpDirection(IGeoVector3D* up) {
  if (!up) return Refuse(E_POINTER, kCameraCalls, "SetUpDirection", "direction is null");
  double x = 0, y = 0, z = 0;
  const HRESULT hr = up->QueryComponents(&x, &y, &z);
  if (FAILED(hr)) return hr;
  // Stored as given, without normalising. A zero vector is accepted too and is replaced when
  // GetUpDirection or a perspective SetupProjection next needs it.
  upDirection_ = {x, y, z};
  // LoadStereoFrustum displaces the eyes along the right direction, so it has to follow a new up
  // direction; in mode 1 it stays as it was.
  if (stereoMode_ != 1) RecomputeRightDirection();
  return S_OK;
}

HRESULT Camera::GetViewingDistance(double* distance) {
  return ReturnField(viewingDistance_, distance);
}

HRESULT Camera::GetViewFieldAngle(double* degrees) { return ReturnField(viewFieldAngle_, degrees); }

HRESULT Camera::GetRollAngle(double* degrees) {
  if (!degrees) return E_POINTER;
  // The normalised angle is written back, so this getter changes the field. SetRollAngle stores
  // any finite angle as it is, and Save writes it that way if nobody has asked for the roll in
  // between.
  rollAngle_ = camera_math::NormalisedRoll(rollAngle_);
  *degrees = rollAngle_;
  return S_OK;
}

HRESULT Camera::SetRollAngle(double degrees) {
  if (!std::isfinite(degrees))
    return Refuse(E_INVALIDARG, kCameraCalls, "SetRollAngle", "roll is not finite", degrees);
  rollAngle_ = degrees;
  return S_OK;
}

HRESULT Camera::GetProjectionType(LONG* type) { return ReturnField(projectionType_, type); }

HRESULT Camera::SetProjectionType(LONG type) {
  // Every value other than the ortho constant selects the perspective view, so an unknown type is
  // not reported as an error.
  projectionType_ = type == CameraProjectionOrtho ? CameraProjectionOrtho
                                                  : CameraProjectionPerspective;
  return S_OK;
}

// In the ortho view the result is S_OK whether or not the extent is valid, so callers must look at
// the output. In the perspective view S_FALSE says the same as the output, which may then be null.
HRESULT Camera::IsDefined(VARIANT_BOOL* defined) {
  if (IsOrtho()) {
    if (defined) *defined = orthoExtentValid_;
    return S_OK;
  }
  const bool isDefined = Defined();
  if (defined) *defined = isDefined ? VARIANT_TRUE : VARIANT_FALSE;
  return isDefined ? S_OK : S_FALSE;
}

HRESULT Camera::SetColor(float red, float green, float blue) {
  red_ = red;
  green_ = green;
  blue_ = blue;
  return S_OK;
}

HRESULT Camera::GetColor(float* red, float* green, float* blue) {
  if (red) *red = red_;
  if (green) *green = green_;
  if (blue) *blue = blue_;
  return S_OK;
}

HRESULT Camera::AttachToHost(ICameraHolder* holder) {
  // A null holder is ignored and still gives S_OK.
  if (holder) holder->SetCamera(Self());
  return S_OK;
}

HRESULT Camera::GetVerticalExaggeration(double* factor) {
  return ReturnField(verticalExaggeration_, factor);
}

HRESULT Camera::GetObserverPoint(WKSPointZ* observer) { return ReturnField(observer_, observer); }

HRESULT Camera::GetTargetPoint(WKSPointZ* target) { return ReturnField(target_, target); }

}  // namespace stratix
