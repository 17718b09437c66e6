// Interpolate of one scene property between this keyframe and the next one. KeyframeBase
// runs the checks every keyframe shares; here the scene graph is opened and the value
// computed and written. Every property is linear in time (before and after change
// nothing); the sun azimuth takes the shorter way round the circle.
//
// The sun direction is built in a working vector, a copy of this keyframe's own, so that
// the azimuth and the inclination of one frame combine and the keyframe's vector stays
// as it was; RefreshObject drops the working vector at the end of the frame.
#include "animation/types/layer_keyframe_shared.h"
#include "animation/types/scene_keyframe.h"
#include "animation/types/scene_keyframe_color.h"

namespace stratix {

using namespace scene_keyframe;

namespace {

using Segment = KeyframeSegment<SceneKeyframe>;

double LinearValue(double a0, double a1, const Segment& segment) {
  return segment.SameKeyframe() ? a0 : Lerp(a0, a1, segment.Fraction());
}

// The azimuth in degrees, or the inclination in radians, of a keyframe's sun vector.
HRESULT SunAngle(const SceneKeyframe& keyframe, LONG property, double& value) {
  double radians = 0.0;
  IGeoVector3D* sun = keyframe.SunVector();
  const HRESULT hr =
      property == kSunAzimuth ? sun->GetAzimuth(&radians) : sun->GetInclination(&radians);
  if (FAILED(hr)) return hr;
  value = property == kSunAzimuth ? radians * DegreesPerRadian : radians;
  return S_OK;
}

HRESULT InterpolatedSunAngle(const Segment& segment, double& value) {
  double a0 = 0.0, a1 = 0.0;
  HRESULT hr = SunAngle(*segment.start, segment.property, a0);
  if (SUCCEEDED(hr)) hr = SunAngle(*segment.end, segment.property, a1);
  if (FAILED(hr)) return hr;
  value = segment.property == kSunAzimuth
              ? InterpolateAngle(a0, a1, segment.t0, segment.t1, segment.time)
              : Lerp(a0, a1, segment.Fraction());
  return S_OK;
}

void WriteBackground(IHostSceneGraph* sceneGraph, const Segment& segment) {
  const auto from = scene_color::SplitRgb(segment.start->Rgb());
  const auto to = scene_color::SplitRgb(segment.end->Rgb());
  const double s = segment.Fraction();
  float channel[3];
  for (int i = 0; i < 3; ++i) {
    const double a0 = scene_color::ByteToChannel(from[i]);
    channel[i] = static_cast<float>(
        segment.SameKeyframe() ? a0 : Lerp(a0, scene_color::ByteToChannel(to[i]), s));
  }
  sceneGraph->SetBackgroundColor(channel[0], channel[1], channel[2]);
}

}  // namespace

HRESULT SceneKeyframe::OpenTarget(IHostScene* scene, IUnknown* object, Target& target) {
  return OpenSceneGraph(scene, object, target.sceneGraph);
}

HRESULT SceneKeyframe::WriteSunAngle(IHostSceneGraph* sceneGraph, LONG property, double value) {
  if (!working_) {
    const HRESULT hr = keyframe_values::CloneValue(sun_.get(), working_);
    if (FAILED(hr)) return hr;
  }
  const HRESULT hr = property == kSunAzimuth ? working_->PutAzimuth(value * kPi / 180.0)
                                             : working_->PutInclination(value);
  if (FAILED(hr)) return hr;
  sceneGraph->SetSunVector(working_.get());
  return S_OK;
}

HRESULT SceneKeyframe::InterpolateProperty(Target& target, const Segment& segment) {
  IHostSceneGraph* sceneGraph = target.sceneGraph.get();
  switch (segment.property) {
    case kVerticalExaggeration:
      sceneGraph->SetVerticalExaggeration(
          LinearValue(verticalExaggeration_, segment.end->VerticalExaggeration(), segment));
      return S_OK;
    case kSunAzimuth:
    case kSunInclination: {
      if (segment.SameKeyframe()) {
        sceneGraph->SetSunVector(sun_.get());
        return S_OK;
      }
      double value = 0.0;
      const HRESULT hr = InterpolatedSunAngle(segment, value);
      if (FAILED(hr)) return hr;
      return WriteSunAngle(sceneGraph, segment.property, value);
    }
    case kSunContrast:
      sceneGraph->SetSunContrast(
          segment.SameKeyframe()
              ? contrast_
              : keyframe_values::InterpolateTruncated(contrast_, segment.end->Contrast(),
                                                      segment.Fraction()));
      return S_OK;
    default:
      WriteBackground(sceneGraph, segment);
      return S_OK;
  }
}

}  // namespace stratix
