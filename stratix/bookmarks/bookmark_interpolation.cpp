// Interpolate of one camera property between this keyframe and the next one. KeyframeBase
// runs the checks every keyframe shares (index, times, flags, next and its neighbours);
// here the camera is opened and the value computed and written.
#include "bookmarks/bookmark.h"

#include "animation/keyframes/interpolation.h"
#include "camera/camera.h"
#include "obcore/obcore.h"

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
  return segment.SameKeyframe() ? a0 : Lerp(a0, a1, segment.Fraction());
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
    return Lerp(p0, p1, segment.Fraction());
  }
  return BezierPoint(segment.before->StoredView().target, p0, p1,
                     segment.after->StoredView().target, segment.NoPrevious(),
                     segment.NoNext(), segment.t0, segment.t1, segment.time);
}

BoundingBox InterpolateOrtho(const Segment& segment) {
  const BoundingBox& a = segment.start->StoredView().ortho;
  if (segment.SameKeyframe()) return a;
  const BoundingBox& b = segment.end->StoredView().ortho;
  const double s = segment.Fraction();
  return {Lerp(a.xmin, b.xmin, s), Lerp(a.ymin, b.ymin, s), Lerp(a.zmin, b.zmin, s),
          Lerp(a.xmax, b.xmax, s), Lerp(a.ymax, b.ymax, s), Lerp(a.zmax, b.zmax, s)};
}

}  // namespace

// A defined camera; S_FALSE for one that is not defined. The library's own camera is
// used as it is; any other object is asked for ICamera (and for its vertical
// exaggeration through ICameraInternal), as the library's camera would answer.
HRESULT Bookmark3D::OpenTarget(IHostScene*, IUnknown* object, Target& target) {
  target.own = Camera::FromInterface(object);
  if (target.own) {
    // IsDefined and GetVerticalExaggeration of the library's camera, read directly.
    if (!target.own->Defined()) return S_FALSE;
    target.camera = static_cast<ICamera3*>(target.own);
    target.ve = target.own->VerticalExaggeration();
    return S_OK;
  }
  target.held = com_query<ICamera>(object);
  target.camera = target.held.get();
  if (!target.camera)
    return Refuse(E_INVALIDARG, kBookmarkKeyframeCalls, "Interpolate", "object is not a camera");
  VARIANT_BOOL defined = VARIANT_FALSE;
  const HRESULT hr = target.camera->IsDefined(&defined);
  if (FAILED(hr)) return hr;
  if (!defined) return S_FALSE;
  target.ve = CameraVerticalExaggeration(target.camera);
  return S_OK;
}

HRESULT Bookmark3D::TargetCamera3(const Target& target, ComPtr<ICamera3>& held,
                                  ICamera3*& camera3) {
  if (target.own) {
    camera3 = target.own;
    return S_OK;
  }
  const HRESULT hr = Camera3Of(target.camera, held);
  camera3 = held.get();
  return hr;
}

HRESULT Bookmark3D::CarrierPoint(const WKSPointZ& p, IGeoPoint*& point) {
  point = nullptr;
  HRESULT hr = S_OK;
  if (!carrierPoint_) {
    hr = MakePointObject(p, carrierPoint_);
  } else {
    hr = carrierPoint_->PutCoords(p.X, p.Y);
    if (SUCCEEDED(hr)) hr = carrierPoint_->PutZ(p.Z);
  }
  if (FAILED(hr)) return hr;
  point = carrierPoint_.get();
  return S_OK;
}

HRESULT Bookmark3D::CarrierEnvelope(const BoundingBox& e, IGeoEnvelope*& envelope) {
  envelope = nullptr;
  HRESULT hr = S_OK;
  if (!carrierEnvelope_) {
    hr = MakeEnvelopeObject(e, carrierEnvelope_);
  } else {
    hr = carrierEnvelope_->PutCoords(e.xmin, e.ymin, e.xmax, e.ymax);
    if (SUCCEEDED(hr)) hr = carrierEnvelope_->PutZMin(e.zmin);
    if (SUCCEEDED(hr)) hr = carrierEnvelope_->PutZMax(e.zmax);
  }
  if (FAILED(hr)) return hr;
  envelope = carrierEnvelope_.get();
  return S_OK;
}

// The projection type is never interpolated: this keyframe's is written.
HRESULT Bookmark3D::WriteOwnValue(Target& target, LONG) {
  ComPtr<ICamera3> held;
  ICamera3* camera3 = nullptr;
  const HRESULT hr = TargetCamera3(target, held, camera3);
  if (FAILED(hr)) return hr;
  camera3->SetProjectionType(view_.projectionType);
  return S_OK;
}

HRESULT Bookmark3D::InterpolateProperty(Target& target, const Segment& segment) {
  ICamera* camera = target.camera;
  const double ve = target.ve;
  HRESULT hr = S_OK;
  switch (segment.property) {
    case kTargetProperty: {
      const WKSPointZ p = InterpolateTarget(segment);
      const WKSPointZ value{p.X, p.Y, p.Z * ve};
      // The library's own camera takes the values SetTarget would read from the point.
      if (target.own) {
        target.own->SetTargetAt(value);
        return S_OK;
      }
      IGeoPoint* point = nullptr;
      hr = CarrierPoint(value, point);
      if (FAILED(hr)) return hr;
      camera->SetTarget(point);
      return S_OK;
    }
    case kOrthoProperty: {
      const BoundingBox box = ScaleZ(InterpolateOrtho(segment), ve);
      if (target.own) {
        target.own->SetOrthoExtentTo(box);
        return S_OK;
      }
      ComPtr<ICamera3> held;
      ICamera3* camera3 = nullptr;
      IGeoEnvelope* extent = nullptr;
      hr = TargetCamera3(target, held, camera3);
      if (SUCCEEDED(hr)) hr = CarrierEnvelope(box, extent);
      if (FAILED(hr)) return hr;
      camera3->SetOrthoExtent(extent);
      return S_OK;
    }
    default:
      if (target.own)
        WriteDoubleProperty(target.own, segment.property, InterpolateDouble(segment), ve);
      else
        WriteDoubleProperty(camera, segment.property, InterpolateDouble(segment), ve);
      return S_OK;
  }
}

}  // namespace stratix
