// Navigation: the default views of an extent and of a sphere, distance, orbit, walking,
// dragging, turning, levelling, rubber-band zoom and the vertical exaggeration.
#include "stratix/camera/camera.h"

#include "stratix/camera/camera_math.h"
#include "stratix/camera/camera_objects.h"
#include "stratix/module/constants.h"

#include <algorithm>
#include <cmath>

namespace stratix {

namespace {

// The default view: the observer stands south-west of the target (azimuth 225) and
// 30 degrees above it; the framed sphere gets 20 % of margin.
constexpr double kDefaultAzimuth = 225;
constexpr double kDefaultInclination = 30;
constexpr double kFramingMargin = 1.2;
// Relative widening of an extent that is flat in x or y.
constexpr double kFlatWidening = 1e-5;

struct Box {
  double xmin, ymin, zmin, xmax, ymax, zmax;
};

// The bounds of a non-empty envelope; a z bound that is not a number counts as 0.
Box ReadBox(IGeoEnvelope* extent) {
  Box b{0, 0, 0, 0, 0, 0};
  extent->GetXMin(&b.xmin);
  extent->GetYMin(&b.ymin);
  extent->GetXMax(&b.xmax);
  extent->GetYMax(&b.ymax);
  extent->GetZMin(&b.zmin);
  extent->GetZMax(&b.zmax);
  if (std::isnan(b.zmin)) b.zmin = 0;
  if (std::isnan(b.zmax)) b.zmax = 0;
  return b;
}

// Half the extent of a flat x (or y) side: the other side's half, limited by z's half
// when z has one; a point-like side gets a small margin relative to its position.
double FlatSideHalf(double otherHalf, double zHalf, double position) {
  if (otherHalf <= 0) return std::fabs(position) * kFlatWidening + 1;
  return zHalf > 0 ? std::min(otherHalf, zHalf) : otherHalf;
}

// Widens flat sides about the centre so the box has a volume.
void WidenFlatSides(Box& b) {
  if (b.xmin == b.xmax) {
    const double e = FlatSideHalf((b.ymax - b.ymin) / 2, (b.zmax - b.zmin) / 2, b.xmin);
    b.xmin -= e;
    b.xmax += e;
  }
  if (b.ymin == b.ymax) {
    const double e = FlatSideHalf((b.xmax - b.xmin) / 2, (b.zmax - b.zmin) / 2, b.ymin);
    b.ymin -= e;
    b.ymax += e;
  }
  if (b.zmin == b.zmax) {
    const double yHalf = (b.ymax - b.ymin) / 2;
    const double xHalf = (b.xmax - b.xmin) / 2;
    const double e = yHalf > 0 && xHalf > 0 ? std::min(yHalf, xHalf) : yHalf;
    b.zmin -= e;
    b.zmax += e;
  }
}

bool IsNullOrEmpty(IGeoEnvelope* extent) {
  if (!extent) return true;
  VARIANT_BOOL empty = VARIANT_TRUE;
  return FAILED(extent->IsEmpty(&empty)) || empty != VARIANT_FALSE;
}

// Orbit limits: the inclination clamp and the band about a pole that snaps to it.
constexpr double kMaxInclination = 89.9;
constexpr double kPoleSnap = 0.01;
// Walking up or down goes three times as fast as walking horizontally.
constexpr double kVerticalWalkFactor = 3.0;

bool IsFinite(const WKSPointZ& p) {
  return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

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

// The direction of the ray through a pixel, given as a point or as whole pixels.
HRESULT RayThroughPoint(ICamera3* camera, IGeoPoint* pixel, WKSPointZ* direction) {
  ComPtr<IGeoVector3D> vector;
  const HRESULT hr = camera->GetRayDirectionAtPoint(pixel, vector.put());
  if (FAILED(hr)) return hr;
  if (!vector) return E_FAIL;
  return vector->QueryComponents(&direction->X, &direction->Y, &direction->Z);
}

HRESULT RayThroughPixel(ICamera3* camera, LONG x, LONG y, WKSPointZ* direction) {
  ComPtr<IGeoVector3D> vector;
  HRESULT hr = CreateOutsideObject(CLSID_Vector3DGeometry, vector);
  if (SUCCEEDED(hr)) hr = camera->GetRayDirection(x, y, vector.get());
  if (SUCCEEDED(hr)) hr = vector->QueryComponents(&direction->X, &direction->Y, &direction->Z);
  return hr;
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

// The unit vector along v; false when v has no finite, non-zero length.
bool Normalised(WKSPointZ& v) {
  const double length = camera_math::Length(v);
  if (!(length > 0) || !std::isfinite(length)) return false;
  v = camera_math::Divided(v, length);
  return true;
}

}  // namespace

// Resets the field of view and the roll, then places the observer at the default
// azimuth and inclination so that a sphere of radius r about the target fills the view.
void Camera::FrameTarget(double r) {
  viewFieldAngle_ = camera_math::kDefaultViewFieldAngle;
  rollAngle_ = 0;
  verticalFieldAngle_ = camera_math::VerticalFieldAngleFromHalf(
      camera_math::kDefaultHalfFieldAngle, viewportWidth_, viewportHeight_);
  const double d = r / std::sin(viewFieldAngle_ * 0.5 * RadiansPerDegree);
  const double a = kDefaultAzimuth * RadiansPerDegree;
  const double i = kDefaultInclination * RadiansPerDegree;
  PlaceObserverAt(d * WKSPointZ{std::sin(a) * std::cos(i), std::cos(a) * std::cos(i),
                                std::sin(i)});
  Self()->Recalculate();
}

// Perspective: the default view of the extent, or an undefined camera (empty target)
// for no extent. Ortho: the extent becomes the base of the top view.
HRESULT Camera::ZoomToExtent(IGeoEnvelope* extent) {
  if (IsOrtho()) {
    SetBaseExtentFromScene(extent);
    return S_OK;
  }
  if (IsNullOrEmpty(extent)) {
    if (!target_.IsEmpty()) target_.SetEmpty();
    return S_OK;
  }
  Box b = ReadBox(extent);
  target_ = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, (b.zmin + b.zmax) / 2};
  WidenFlatSides(b);
  double r = camera_math::Length(WKSPointZ{b.xmax, b.ymax, b.zmax} - target_) * kFramingMargin;
  if (r == 0) r = kFramingMargin;
  FrameTarget(r);
  return S_OK;
}

// Moves the observer along the view offset to the distance d (reversed for negative d);
// the view offset keeps its length.
HRESULT Camera::SetViewingDistance(double distance) {
  if (!std::isfinite(distance)) return E_INVALIDARG;
  if (camera_math::Length(viewOffset_) == 0) Self()->ZoomToExtent(nullptr);
  observer_ = target_ + viewOffset_.Scale(distance);
  viewingDistance_ = distance;
  return S_OK;
}

// a = azimuth + delta, brought back by one step of 360 at most each way.
HRESULT Camera::RotateAzimuth(double degrees) {
  if (!std::isfinite(degrees)) return E_INVALIDARG;
  double a = 0;
  Self()->GetAzimuth(&a);
  a += degrees;
  if (a > 360) a -= 360;
  if (a < 0) a += 360;
  return Self()->SetAzimuth(a);
}

// Zoom, turn and tilt about the target. Without clamping the tilt may carry the view
// over a pole; an upside-down camera (up z <= 0) tilts the other way. The roll set
// here reaches the up direction at the caller's next Recalculate.
//
// The azimuth step works on the stored view offset, which the distance step leaves as
// it was; the offset therefore follows the zoomed observer first, or the turn would put
// the observer back at its old distance.
HRESULT Camera::Orbit(double zoomFactor, double azimuthDelta, double inclinationDelta,
                      VARIANT_BOOL clampInclination) {
  if (!std::isfinite(zoomFactor) || !std::isfinite(azimuthDelta) ||
      !std::isfinite(inclinationDelta))
    return E_INVALIDARG;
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

// The default view of a sphere, whatever the projection type.
HRESULT Camera::ZoomToSphere(IGeoPoint* centre, double radius) {
  if (!centre || !std::isfinite(radius)) return E_INVALIDARG;
  WKSPointZ c;
  const HRESULT hr = ReadPointZ(centre, &c);
  if (FAILED(hr)) return hr;
  target_ = c;
  double r = radius * kFramingMargin;
  if (r == 0) r = kFramingMargin;
  FrameTarget(r);
  return S_OK;
}

// Perspective: the stored distance is multiplied by f and Orbit multiplies it by f once
// more, so the observer ends at f^2 times its distance. Stored views and callers rely on
// this. Ortho: the zoom factor grows by f (f > 1 shows more of the scene).
HRESULT Camera::Zoom(double factor) {
  if (!std::isfinite(factor)) return E_INVALIDARG;
  if (IsOrtho()) {
    // A zoom of 0 or below (or one that overflows) cannot be undone by later zooms.
    const double zoom = orthoZoom_ * factor;
    if (!(zoom > 0) || !std::isfinite(zoom)) return E_INVALIDARG;
    orthoZoom_ = zoom;
    orthoScale_ = UpdateOrthoScale();
    return S_OK;
  }
  viewingDistance_ *= factor;
  return Self()->Orbit(factor, 0, 0, VARIANT_TRUE);
}

// Walks observer and target together by L * step (three times that up and down), in
// the directions 1 forward, 2 backward, 3 right, 4 left, 5 down, 6 up of the stored
// view offset; other directions do nothing.
HRESULT Camera::Move(LONG direction, double step) {
  if (!std::isfinite(step)) return E_INVALIDARG;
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

// Drags the scene from one viewport pixel to another (y downwards).
HRESULT Camera::Pan(IGeoPoint* from, IGeoPoint* to) {
  if (!from || !to) return E_POINTER;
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
    if (!std::isfinite(panX) || !std::isfinite(panY)) return E_INVALIDARG;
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

// Turns the target about the observer's vertical axis (positive: counter-clockwise seen
// from above). Distance and view offset are left as they were.
HRESULT Camera::Turn(double degrees) {
  if (!std::isfinite(degrees)) return E_INVALIDARG;
  target_.PolarMove(observer_, degrees * RadiansPerDegree, 0, 0);
  return S_OK;
}

// Zooms into a rubber-band rectangle in viewport pixels: the target moves onto the ray
// through the rectangle's centre (at the same distance) and the view field angle becomes
// twice the angle between that ray and the ray through the corner (xmin, ymin).
HRESULT Camera::ZoomToRectangle(IGeoEnvelope* rectangle) {
  if (!rectangle) return E_POINTER;
  VARIANT_BOOL defined = VARIANT_FALSE;
  Self()->IsDefined(&defined);
  if (defined != VARIANT_TRUE) return E_FAIL;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  HRESULT hr = rectangle->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  if (FAILED(hr)) return hr;
  LONG cx = 0, cy = 0, x0 = 0, y0 = 0;
  if (!ToPixel((xmin + xmax) * 0.5, &cx) || !ToPixel((ymin + ymax) * 0.5, &cy) ||
      !ToPixel(xmin, &x0) || !ToPixel(ymin, &y0))
    return E_INVALIDARG;
  // A rectangle without extent would leave a view field angle of 0.
  if (cx == x0 && cy == y0) return E_INVALIDARG;
  viewOffset_ = observer_ - target_;
  WKSPointZ a, b;
  hr = RayThroughPixel(Self(), cx, cy, &a);
  if (FAILED(hr)) return hr;
  probePoint_ = a;
  hr = RayThroughPixel(Self(), x0, y0, &b);
  if (FAILED(hr)) return hr;
  if (!Normalised(a) || !Normalised(b)) return E_FAIL;
  // Rounding can push the cosine of nearly parallel rays past 1.
  const double h = std::acos(std::clamp(Dot(a, b), -1.0, 1.0)) * DegreesPerRadian;
  // Parallel rays (the ortho view) have no angle to zoom to.
  if (!(h > 0)) return E_FAIL;
  viewOffset_ = a.Scale(-viewingDistance_);
  Self()->SetViewFieldAngle(2 * h);
  target_ = observer_ - viewOffset_;
  viewingDistance_ = camera_math::Length(viewOffset_);
  Self()->Recalculate();
  return S_OK;
}

// The observer keeps its height above the target while the target's height follows the
// new factor.
HRESULT Camera::SetVerticalExaggeration(double factor) {
  if (!std::isfinite(factor)) return E_INVALIDARG;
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
