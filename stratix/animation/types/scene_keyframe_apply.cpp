// The scene keyframe on the whole scene graph: applying every active property, capturing
// the scene graph's settings, and the refresh that ends a playback frame.
#include "animation/types/scene_keyframe.h"

#include "animation/types/layer_keyframe_shared.h"
#include "animation/types/scene_keyframe_color.h"

namespace stratix {

using namespace scene_keyframe;

HRESULT scene_keyframe::OpenSceneGraph(IHostScene* scene, IUnknown* object,
                                       ComPtr<IHostSceneGraph>& out) {
  out = nullptr;
  ComPtr<IHostScene> host = com_query<IHostScene>(object);
  if (!host || !scene) return E_INVALIDARG;
  if (FAILED(host->GetSceneGraph(out.put())) || !out) {
    out = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT scene_keyframe::OpenSceneGraph(IHostScene* scene, const VARIANT& object,
                                       ComPtr<IHostSceneGraph>& out) {
  out = nullptr;
  if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
  return OpenSceneGraph(scene, object.punkVal, out);
}

// In property order; the host setters' results are not examined.
HRESULT SceneKeyframe::Apply(IHostScene* scene, const VARIANT& object) {
  ComPtr<IHostSceneGraph> sceneGraph;
  const HRESULT hr = OpenSceneGraph(scene, object, sceneGraph);
  if (FAILED(hr)) return hr;
  const KeyframeState& state = State();
  if (state.IsActive(kVerticalExaggeration))
    sceneGraph->SetVerticalExaggeration(verticalExaggeration_);
  if (state.IsActive(kSunAzimuth) || state.IsActive(kSunInclination))
    sceneGraph->SetSunVector(sun_.get());
  if (state.IsActive(kSunContrast)) sceneGraph->SetSunContrast(contrast_);
  if (state.IsActive(kBackgroundColor)) {
    const auto [red, green, blue] = scene_color::SplitRgb(Rgb());
    sceneGraph->SetBackgroundColor(static_cast<float>(scene_color::ByteToChannel(red)),
                                   static_cast<float>(scene_color::ByteToChannel(green)),
                                   static_cast<float>(scene_color::ByteToChannel(blue)));
  }
  return S_OK;
}

// Every setting the scene graph reports. The sun vector is kept as a copy of what the
// host hands out, so later changes to this keyframe never reach the host's own vector.
// A setting the host cannot report keeps its value.
HRESULT SceneKeyframe::Capture(IHostScene* scene, const VARIANT& object) {
  ComPtr<IHostSceneGraph> sceneGraph;
  const HRESULT hr = OpenSceneGraph(scene, object, sceneGraph);
  if (FAILED(hr)) return hr;

  double factor = 0.0;
  if (SUCCEEDED(sceneGraph->GetVerticalExaggeration(&factor))) verticalExaggeration_ = factor;
  ComPtr<IGeoVector3D> sun, copy;
  if (SUCCEEDED(sceneGraph->GetSunVector(sun.put())) && sun &&
      SUCCEEDED(keyframe_values::CloneValue(sun.get(), copy)))
    sun_ = std::move(copy);
  LONG contrast = 0;
  if (SUCCEEDED(sceneGraph->GetSunContrast(&contrast))) contrast_ = contrast;
  float red = 0, green = 0, blue = 0;
  if (SUCCEEDED(sceneGraph->GetBackgroundColor(&red, &green, &blue)))
    color_->PutRGB(scene_color::PackChannels(red, green, blue));
  return S_OK;
}

// The frame is complete: the next interpolation starts again from the keyframe's own
// sun vector.
HRESULT SceneKeyframe::Refresh(IHostScene* scene, const VARIANT& object) {
  if (object.vt != VT_UNKNOWN || !scene || !com_query<IHostScene>(object.punkVal))
    return E_INVALIDARG;
  working_ = nullptr;
  return S_OK;
}

}  // namespace stratix
