// Interpolate of one camera property between this keyframe and the next one. KeyframeBase
// runs the checks every keyframe shares (index, times, flags, next and its neighbours);
// here the camera is opened and the value computed and written.
#include "bookmarks/bookmark.h"

namespace stratix {

using namespace bookmark;

namespace {

using Segment = KeyframeSegment<Bookmark3D>;

bool IsLinear(const Segment& segment) {
  return segment.Simple() || segment.property == kViewAngleProperty ||
         segment.property == kOrthoProperty;
}

// a0 + (a1 - a0) s; this keyframe's own value when next is this keyframe.
double LinearValue(double a0, double a1, const Segment& segment) {
  return segment.SameKeyframe() ? a0 : Lerp(a0, a1, segment.fraction);
}

double InterpolateDouble(const Segment& segment) {
  const LONG property = segment.property;
  double a0 = *segment.start->StoredView().DoubleField(property);
  double a1 = *segment.end->StoredView().DoubleField(property);
  // Only the azimuth takes the short way across 0/360; the roll has no wrap.
  if (IsLinear(segment)) {
    if (property == kAzimuthProperty && !segment.SameKeyframe()) WrapAngles(a0, a1);
    return LinearValue(a0, a1, segment);
  }
  if (property == kAzimuthProperty)
    return EaseAngle(a0, a1, segment.t0, segment.t1, segment.time);
  return BezierEase(a0, a1, segment.t0, segment.t1, segment.time);
}

WKSPointZ InterpolateTarget(const Segment& segment) {
  const WKSPointZ& p0 = segment.start->StoredView().target;
  const WKSPointZ& p1 = segment.end->StoredView().target;
  if (IsLinear(segment)) {
    if (segment.SameKeyframe()) return p0;
    return Lerp(p0, p1, segment.fraction);
  }
  return BezierPoint(segment.before->StoredView().target, p0, p1,
                     segment.after->StoredView().target, segment.NoPrevious(),
                     segment.NoNext(), segment.t0, segment.t1, segment.time);
}

BoundingBox InterpolateOrtho(const Segment& segment) {
  const BoundingBox& a = segment.start->StoredView().ortho;
  const BoundingBox& b = segment.end->StoredView().ortho;
  return {LinearValue(a.xmin, b.xmin, segment), LinearValue(a.ymin, b.ymin, segment),
          LinearValue(a.zmin, b.zmin, segment), LinearValue(a.xmax, b.xmax, segment),
          LinearValue(a.ymax, b.ymax, segment), LinearValue(a.zmax, b.zmax, segment)};
}

}  // namespace

// A defined camera; S_FALSE for one that is not defined.
HRESULT Bookmark3D::OpenTarget(IHostScene*, IUnknown* object, Target& target) {
  target.camera = com_query<ICamera>(object);
  if (!target.camera)
    return Refuse(E_INVALIDARG, kBookmarkKeyframeCalls, "Interpolate", "object is not a camera");
  VARIANT_BOOL defined = VARIANT_FALSE;
  const HRESULT hr = target.camera->IsDefined(&defined);
  if (FAILED(hr)) return hr;
  if (!defined) return S_FALSE;
  target.ve = CameraVerticalExaggeration(target.camera.get());
  return S_OK;
}

// The projection type is never interpolated: this keyframe's is written.
HRESULT Bookmark3D::WriteOwnValue(Target& target, LONG) {
  ComPtr<ICamera3> camera3;
  const HRESULT hr = Camera3Of(target.camera.get(), camera3);
  if (FAILED(hr)) return hr;
  camera3->SetProjectionType(view_.projectionType);
  return S_OK;
}

HRESULT Bookmark3D::InterpolateProperty(Target& target, const Segment& segment) {
  ICamera* camera = target.camera.get();
  const double ve = target.ve;
  HRESULT hr = S_OK;
  switch (segment.property) {
    case kTargetProperty: {
      const WKSPointZ p = InterpolateTarget(segment);
      ComPtr<IGeoPoint> point;
      hr = MakePointObject({p.X, p.Y, p.Z * ve}, point);
      if (FAILED(hr)) return hr;
      camera->SetTarget(point.get());
      return S_OK;
    }
    case kOrthoProperty: {
      ComPtr<ICamera3> camera3;
      ComPtr<IGeoEnvelope> extent;
      hr = Camera3Of(camera, camera3);
      if (SUCCEEDED(hr)) hr = MakeEnvelopeObject(ScaleZ(InterpolateOrtho(segment), ve), extent);
      if (FAILED(hr)) return hr;
      camera3->SetOrthoExtent(extent.get());
      return S_OK;
    }
    default:
      WriteDoubleProperty(camera, segment.property, InterpolateDouble(segment), ve);
      return S_OK;
  }
}

}  // namespace stratix
