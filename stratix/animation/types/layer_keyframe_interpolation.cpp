// Interpolate of one layer property between this keyframe and the next one. KeyframeBase
// runs the checks every keyframe shares (index, times, flags, next and its neighbours);
// here the layer is opened and the value computed and written.
//
// Visibility is never interpolated (it switches at the time stamps); transparency is
// always linear; translation, scale and centre follow a line on simple segments and a
// Bezier curve through the neighbours otherwise; rotation angles take the short way round
// and are eased on curved segments.
#include "animation/types/layer_keyframe.h"

#include "animation/types/layer_keyframe_shared.h"

namespace stratix {

using namespace layer_keyframe;

namespace {

using Segment = KeyframeSegment<LayerKeyframe>;

LONG InterpolatedTransparency(const Segment& segment) {
  const LONG p0 = segment.start->Transparency();
  if (segment.SameKeyframe()) return p0;
  return keyframe_values::InterpolateTruncated(p0, segment.end->Transparency(), segment.Fraction());
}

// The point at segment.time: the stored point itself when next is this keyframe.
HRESULT InterpolatedPoint(const Segment& segment, ComPtr<IGeoPoint>& out) {
  const LONG property = segment.property;
  IGeoPoint* p0 = segment.start->Point(property);
  if (segment.SameKeyframe()) {
    out = ComPtr<IGeoPoint>(p0);
    return S_OK;
  }
  IGeoPoint* p1 = segment.end->Point(property);
  const double t0 = segment.t0, t1 = segment.t1, t = segment.time;
  const bool rotation = property == kRotation;
  if (segment.Simple()) {
    return rotation ? InterpolateRotationLinear(p0, p1, t0, t1, t, out)
                    : InterpolatePointLinear(p0, p1, t0, t1, t, out);
  }
  IGeoPoint* before = segment.before->Point(property);
  IGeoPoint* after = segment.after->Point(property);
  const bool noPrevious = segment.NoPrevious(), noNext = segment.NoNext();
  return rotation
             ? InterpolateRotationSpline(before, p0, p1, after, noPrevious, noNext, t0, t1, t, out)
             : InterpolatePointSpline(before, p0, p1, after, noPrevious, noNext, t0, t1, t, out);
}

}  // namespace

HRESULT LayerKeyframe::OpenTarget(IHostScene* scene, IUnknown* object, Target& target) {
  return OpenLayer(scene, object, target);
}

HRESULT LayerKeyframe::WriteOwnValue(Target& target, LONG) {
  WriteVisibility(target);
  return S_OK;
}

HRESULT LayerKeyframe::InterpolateProperty(Target& target, const Segment& segment) {
  if (segment.property == kTransparency)
    return SUCCEEDED(ApplyTransparency(target, InterpolatedTransparency(segment))) ? S_OK : E_FAIL;

  ComPtr<IGeoPoint> point;
  HRESULT hr = InterpolatedPoint(segment, point);
  if (FAILED(hr)) return hr;
  WKSPointZ value;
  hr = ReadPoint(point.get(), value);
  if (FAILED(hr)) return hr;
  // Written without a reset or a refresh: RefreshObject completes the frame.
  ComPtr<ITransformNode> node;
  if (LayerTransform(target, node) != S_OK) return E_FAIL;
  WritePointProperty(node.get(), segment.property, value);
  objectChanged_ = VARIANT_TRUE;
  return S_OK;
}

}  // namespace stratix
