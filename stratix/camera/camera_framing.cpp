// Framing: the default views of an extent and of a sphere, and the rubber-band zoom.
#include "camera/camera.h"

#include "camera/camera_math.h"
#include "camera/polar_math.h"
#include "obcore/obcore.h"
#include "math/constants.h"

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

// Half the extent of a flat x (or y) side: the other side's half, limited by z's half
// when z has one; a point-like side gets a small margin relative to its position.
double FlatSideHalf(double otherHalf, double zHalf, double position) {
  if (otherHalf <= 0) return std::fabs(position) * kFlatWidening + 1;
  return zHalf > 0 ? std::min(otherHalf, zHalf) : otherHalf;
}

// Widens flat sides about the centre so the box has a volume.
void WidenFlatSides(BoundingBox& b) {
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

HRESULT RayThroughPixel(ICamera3* camera, LONG x, LONG y, WKSPointZ* direction) {
  ComPtr<IGeoVector3D> vector;
  HRESULT hr = ObCreate(CLSID_Vector3DGeometry, vector);
  if (SUCCEEDED(hr)) hr = camera->GetRayDirection(x, y, vector.get());
  if (SUCCEEDED(hr)) hr = vector->QueryComponents(&direction->X, &direction->Y, &direction->Z);
  return hr;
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
      camera_math::kDefaultHalfFieldAngle, viewportHeightRatio_);
  const double d = camera_math::FramingDistance(r, viewFieldAngle_);
  PlaceObserverAt(polar_math::OffsetFromPolar(kDefaultAzimuth, kDefaultInclination, d));
  Self()->Recalculate();
}

HRESULT Camera::ZoomToExtent(IGeoEnvelope* extent) {
  if (IsOrtho()) {
    SetBaseExtentFromScene(extent);
    return S_OK;
  }
  if (IsNullOrEmpty(extent)) {
    if (!target_.IsEmpty()) target_.SetEmpty();
    return S_OK;
  }
  BoundingBox b;
  // A non-empty envelope gives its bounds.
  if (SUCCEEDED(ReadBoundingBox(extent, &b))) b.ZeroMissingHeights();
  target_ = b.Centre();
  WidenFlatSides(b);
  double r = camera_math::Length(b.Max() - target_) * kFramingMargin;
  if (r == 0) r = kFramingMargin;
  FrameTarget(r);
  return S_OK;
}

HRESULT Camera::ZoomToSphere(IGeoPoint* centre, double radius) {
  if (!centre || !std::isfinite(radius))
    return Refuse(E_INVALIDARG, kCameraCalls, "ZoomToSphere",
                  "centre is null or radius is not finite", radius);
  WKSPointZ c;
  const HRESULT hr = ReadPointZ(centre, &c);
  if (FAILED(hr)) return hr;
  target_ = c;
  double r = radius * kFramingMargin;
  if (r == 0) r = kFramingMargin;
  FrameTarget(r);
  return S_OK;
}

HRESULT Camera::ZoomToRectangle(IGeoEnvelope* rectangle) {
  if (!rectangle) return Refuse(E_POINTER, kCameraCalls, "ZoomToRectangle", "rectangle is null");
  VARIANT_BOOL defined = VARIANT_FALSE;
  Self()->IsDefined(&defined);
  if (defined != VARIANT_TRUE) return E_FAIL;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  HRESULT hr = rectangle->QueryCoords(&xmin, &ymin, &xmax, &ymax);
  if (FAILED(hr)) return hr;
  LONG cx = 0, cy = 0, x0 = 0, y0 = 0;
  if (!ToPixel((xmin + xmax) * 0.5, &cx) || !ToPixel((ymin + ymax) * 0.5, &cy) ||
      !ToPixel(xmin, &x0) || !ToPixel(ymin, &y0))
    return Refuse(E_INVALIDARG, kCameraCalls, "ZoomToRectangle", "rectangle is not in pixel range",
                  {xmin, ymin, xmax, ymax});
  // A rectangle without extent would leave a view field angle of 0.
  if (cx == x0 && cy == y0)
    return Refuse(E_INVALIDARG, kCameraCalls, "ZoomToRectangle", "rectangle has no extent",
                  {xmin, ymin, xmax, ymax});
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

}  // namespace stratix
