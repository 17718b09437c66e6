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

// The point at segment.time, from the values of the keyframes' stored points (the stored
// point's own value when next is this keyframe): the values the point helpers of
// interpolation.h would put into a new point, computed without one.
HRESULT InterpolatedPoint(const Segment& segment, WKSPointZ& out) {
  const LONG property = segment.property;
  WKSPointZ p0, p1;
  HRESULT hr = ReadPoint(segment.start->Point(property), p0);
  if (FAILED(hr)) return hr;
  if (segment.SameKeyframe()) {
    out = p0;
    return S_OK;
  }
  if (FAILED(hr = ReadPoint(segment.end->Point(property), p1))) return hr;
  const double t0 = segment.t0, t1 = segment.t1, t = segment.time;
  const bool rotation = property == kRotation;
  if (segment.Simple()) {
    out = rotation ? InterpolateRotation(p0, p1, t0, t1, t) : InterpolateLinear(p0, p1, t0, t1, t);
    return S_OK;
  }
  WKSPointZ before, after;
  if (FAILED(hr = ReadPoint(segment.before->Point(property), before))) return hr;
  if (FAILED(hr = ReadPoint(segment.after->Point(property), after))) return hr;
  // The eased rotation takes each angle on its own: the neighbours do not enter it.
  out = rotation ? EaseRotation(p0, p1, t0, t1, t)
                 : BezierPoint(before, p0, p1, after, segment.NoPrevious(), segment.NoNext(), t0,
                               t1, t);
  return S_OK;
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

  WKSPointZ value;
  const HRESULT hr = InterpolatedPoint(segment, value);
  if (FAILED(hr)) return hr;
  // Written without a reset or a refresh: RefreshObject completes the frame.
  ComPtr<ITransformNode> node;
  if (LayerTransform(target, node) != S_OK) return E_FAIL;
  WritePointProperty(node.get(), segment.property, value);
  objectChanged_ = VARIANT_TRUE;
  return S_OK;
}

}  // namespace stratix
