// Navigation: the default view of an extent and the viewing distance. The other
// navigation operations answer E_NOTIMPL in this build.
#include "stratix/camera/camera.h"

#include "stratix/camera/camera_math.h"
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

HRESULT Camera::RotateAzimuth(double) { return E_NOTIMPL; }

HRESULT Camera::Orbit(double, double, double, VARIANT_BOOL) { return E_NOTIMPL; }

HRESULT Camera::ZoomToSphere(IGeoPoint*, double) { return E_NOTIMPL; }

HRESULT Camera::Move(LONG, double) { return E_NOTIMPL; }

HRESULT Camera::Pan(IGeoPoint*, IGeoPoint*) { return E_NOTIMPL; }

HRESULT Camera::LevelTarget() { return E_NOTIMPL; }

HRESULT Camera::LevelObserver() { return E_NOTIMPL; }

HRESULT Camera::Turn(double) { return E_NOTIMPL; }

HRESULT Camera::Zoom(double) { return E_NOTIMPL; }

HRESULT Camera::ZoomToRectangle(IGeoEnvelope*) { return E_NOTIMPL; }

HRESULT Camera::SetVerticalExaggeration(double) { return E_NOTIMPL; }

}  // namespace stratix
