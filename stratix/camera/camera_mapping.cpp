// Screen and world mapping: pick rays through pixels, visibility of boxes and spheres,
// and distances from the eye. The queries keep the last point they were given in the
// probe point.
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "obcore/obcore.h"
#include "math/constants.h"

#include <cmath>

namespace stratix {

namespace {

// The cut-off below which a sphere is too small for its
// distance; the height of ortho ray origins above the displayed extent's top.
constexpr double kTinySphereRatio = 1e-9;
constexpr double kOrthoOriginLift = 0.1;
constexpr double kOrthoOriginFactor = 10.0;

VARIANT_BOOL AsVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

double Determinant(const WKSPointZ& c0, const WKSPointZ& c1, const WKSPointZ& c2) {
  return Dot(c0, c1 % c2);
}

// Solves the system whose rows are r, u and f for the right-hand side (px, py, pf) by
// Cramer's rule. False when the system is singular or the solution is not finite.
bool SolveRows(const WKSPointZ& r, const WKSPointZ& u, const WKSPointZ& f,
               const WKSPointZ& rhs, WKSPointZ* d) {
  const WKSPointZ c0{r.X, u.X, f.X};
  const WKSPointZ c1{r.Y, u.Y, f.Y};
  const WKSPointZ c2{r.Z, u.Z, f.Z};
  const double det = Determinant(c0, c1, c2);
  if (det == 0 || !std::isfinite(det)) return false;
  *d = {Determinant(rhs, c1, c2) / det, Determinant(c0, rhs, c2) / det,
        Determinant(c0, c1, rhs) / det};
  return std::isfinite(d->X) && std::isfinite(d->Y) && std::isfinite(d->Z);
}

}  // namespace

bool Camera::ToPixel(double coordinate, LONG* pixel) {
  // The open range (-2^31 - 1, 2^31) truncates into LONG; NaN fails both tests.
  if (!(coordinate > -2147483649.0 && coordinate < 2147483648.0)) return false;
  *pixel = static_cast<LONG>(coordinate);
  return true;
}

// Inside the sphere: visible at distance 0. A sphere too small for its distance: not
// visible. Otherwise visible when the angle between the line of sight and the direction
// to the centre is at most the sphere's angular radius plus half the diagonal field of
// view (a circular cone that contains the whole rectangular view).
bool Camera::SphereInView(const WKSPointZ& centre, double radius, double* distance) {
  const WKSPointZ v = observer_ - centre;
  const double dist2 = Dot(v, v);
  const double r2 = radius * radius;
  if (r2 >= dist2) {
    *distance = 0;
    return true;
  }
  const double dist = std::sqrt(dist2);
  *distance = dist - radius;
  if (r2 != 0 && r2 / dist2 < kTinySphereRatio) return false;
  const double alpha = std::asin(radius / dist);
  const double beta = RadiansPerDegree * 0.5 * viewFieldAngle_;
  viewOffset_ = observer_ - target_;
  return Dot(v, viewOffset_) >= camera_math::Length(viewOffset_) * dist * std::cos(alpha + beta);
}

// The pinhole ray solves R . d = px, U . d = py, F . d = f (F forward, R = F x up, U = up
// as stored); for a unit up perpendicular to F that is px R + py U + f F.
HRESULT Camera::GetRayDirection(LONG x, LONG y, IGeoVector3D* direction) {
  if (!direction) return Refuse(E_POINTER, kCameraCalls, "GetRayDirection", "direction is null");
  if (IsOrtho()) return direction->PutComponents(0, 0, -1);
  const double w = viewportWidth_;
  const double h = viewportHeight_;
  const double px = x - w * 0.5;
  const double py = h * 0.5 - y;
  const double f = camera_math::FocalLength(viewFieldAngle_, viewportWidth_, viewportHeight_);
  const WKSPointZ forward = viewOffset_.Scale(-1);
  const WKSPointZ right = forward % upDirection_;
  WKSPointZ d;
  if (!SolveRows(right, upDirection_, forward, {px, py, f}, &d)) {
    direction->PutComponents(0, 0, 0);
    return E_FAIL;
  }
  return direction->PutComponents(d.X, d.Y, d.Z);
}

HRESULT Camera::GetRayDirectionAtPoint(IGeoPoint* pixel, IGeoVector3D** direction) {
  if (!pixel || !direction) return E_POINTER;
  *direction = nullptr;
  double x = 0, y = 0;
  HRESULT hr = pixel->QueryCoords(&x, &y);
  if (FAILED(hr)) return hr;
  LONG px = 0, py = 0;
  if (!ToPixel(x, &px) || !ToPixel(y, &py))
    return Refuse(E_INVALIDARG, kCameraCalls, "GetRayDirectionAtPoint",
                  "pixel is not in pixel range", {x, y});
  ComPtr<IGeoVector3D> vector;
  hr = ObCreateInstance(CLSID_Vector3DGeometry, nullptr, CLSCTX_ALL, IID_IGeoVector3D,
                        vector.put_void());
  if (FAILED(hr)) return hr;
  if (!vector) return E_FAIL;
  hr = Self()->GetRayDirection(px, py, vector.get());
  if (FAILED(hr)) return hr;
  *direction = vector.detach();
  return S_OK;
}

HRESULT Camera::GetRay(LONG x, LONG y, IGeoRay** ray) {
  if (!ray) return E_POINTER;
  *ray = nullptr;
  ComPtr<IGeoRay> result;
  if (FAILED(ObCreateInstance(CLSID_RayGeometry, nullptr, CLSCTX_ALL, IID_IGeoRay,
                              result.put_void())) ||
      !result)
    return E_FAIL;
  // The ray keeps copies of the direction and origin it is given, so the two objects
  // that carry them into it are made once and reused by every later ray.
  HRESULT hr = rayDirection_ ? S_OK : ObCreate(CLSID_Vector3DGeometry, rayDirection_);
  if (SUCCEEDED(hr) && !rayOrigin_) hr = ObCreate(CLSID_PointGeometry, rayOrigin_);
  if (SUCCEEDED(hr)) hr = Self()->GetRayDirection(x, y, rayDirection_.get());
  if (FAILED(hr)) return hr;
  IGeoVector3D* vector = rayDirection_.get();
  IGeoPoint* origin = rayOrigin_.get();
  WKSPointZ start = observer_;
  if (IsOrtho()) {
    const double s = orthoScale_;
    if (!(s > 0) || !std::isfinite(s)) return E_FAIL;
    start = {x / s + displayed_.xmin, (viewportHeight_ - y) / s + displayed_.ymin,
             (displayed_.zmax + kOrthoOriginLift) * kOrthoOriginFactor};
  }
  hr = origin->PutCoords(start.X, start.Y);
  if (SUCCEEDED(hr)) hr = origin->PutZ(start.Z);
  if (SUCCEEDED(hr)) hr = result->SetOrigin(origin);
  if (SUCCEEDED(hr)) hr = result->SetVector(vector);
  if (FAILED(hr)) return hr;
  *ray = result.detach();
  return S_OK;
}

HRESULT Camera::IsEnvelopeVisible(IGeoEnvelope* envelope, VARIANT_BOOL* visible) {
  if (!visible) return E_POINTER;
  *visible = VARIANT_FALSE;
  if (IsNullOrEmpty(envelope)) return S_FALSE;
  BoundingBox b;
  if (IsOrtho()) {
    if (IsNullOrEmpty(baseOrthoExtent_.get())) return S_FALSE;
    const HRESULT hr = envelope->QueryCoords(&b.xmin, &b.ymin, &b.xmax, &b.ymax);
    if (FAILED(hr)) return hr;
    const bool overlap = b.xmin <= displayed_.xmax && displayed_.xmin <= b.xmax &&
                         b.ymin <= displayed_.ymax && displayed_.ymin <= b.ymax;
    *visible = AsVariantBool(overlap);
    return overlap ? S_OK : S_FALSE;
  }
  if (observer_ == target_) return S_FALSE;
  HRESULT hr = ReadBoundingBox(envelope, &b);
  if (FAILED(hr)) return hr;
  b.ZeroMissingHeights();
  // IsSphereVisible of the box's centre and radius, without the point object that would
  // carry the centre there and back.
  const WKSPointZ c = b.Centre();
  probePoint_ = c;
  const double r = camera_math::Length(b.Min() - c);
  double distance = 0;
  *visible = AsVariantBool(SphereInView(probePoint_, r, &distance));
  return S_OK;
}

HRESULT Camera::IsSphereVisible(IGeoPoint* centre, double radius, VARIANT_BOOL* visible) {
  if (!centre) return Refuse(E_INVALIDARG, kCameraCalls, "IsSphereVisible", "centre is null");
  if (!visible) return E_POINTER;
  WKSPointZ c;
  const HRESULT hr = ReadPointZ(centre, &c);
  if (FAILED(hr)) return hr;
  probePoint_ = c;
  double distance = 0;
  *visible = AsVariantBool(SphereInView(probePoint_, radius, &distance));
  return S_OK;
}

HRESULT Camera::GetSphereVisibility(WKSPointZ* centre, double radius, VARIANT_BOOL* visible,
                                    double* distance) {
  if (!centre || !visible || !distance) return E_POINTER;
  *visible = AsVariantBool(SphereInView(*centre, radius, distance));
  return S_OK;
}

HRESULT Camera::GetDistanceToEnvelope(IGeoEnvelope* envelope, double* distance) {
  if (!envelope)
    return Refuse(E_INVALIDARG, kCameraCalls, "GetDistanceToEnvelope", "envelope is null");
  if (!distance) return E_POINTER;
  BoundingBox b;
  const HRESULT hr = ReadBoundingBox(envelope, &b);
  if (FAILED(hr)) return hr;
  b.ZeroMissingHeights();
  probePoint_ = b.Centre();
  *distance = camera_math::Length(probePoint_ - observer_);
  return S_OK;
}

HRESULT Camera::GetDistanceToSphere(IGeoPoint* centre, double radius, double* distance) {
  if (!centre || !distance) return E_POINTER;
  WKSPointZ c;
  const HRESULT hr = ReadPointZ(centre, &c);
  if (FAILED(hr)) return hr;
  probePoint_ = c;
  const double d = camera_math::Length(observer_ - probePoint_) - radius;
  *distance = d < 0 ? 0 : d;
  return S_OK;
}

HRESULT Camera::GetDistanceToPoint(IGeoPoint* point, double /*unused*/, double* distance) {
  if (!point) return Refuse(E_INVALIDARG, kCameraCalls, "GetDistanceToPoint", "point is null");
  if (!distance) return E_POINTER;
  WKSPointZ p;
  const HRESULT hr = ReadPointZ(point, &p);
  if (FAILED(hr)) return hr;
  probePoint_ = p;
  *distance = camera_math::Length(observer_ - probePoint_);
  return S_OK;
}

}  // namespace stratix
