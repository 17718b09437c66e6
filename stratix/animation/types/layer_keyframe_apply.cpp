// The layer keyframe on a whole layer: applying every active property, capturing
// visibility and transparency, and the refresh that completes a playback frame.
#include "animation/types/layer_keyframe.h"

#include "animation/keyframes/interpolation.h"

namespace stratix {

using namespace layer_keyframe;

void LayerKeyframe::WriteVisibility(const LayerObject& target) {
  target.layer->SetVisible(visible_);
  target.sceneGraph->SetLayerVisible(target.object, visible_);
}

// The transform starts from the identity, so properties that are not active keep their
// unanimated values.
void LayerKeyframe::ApplyTransform(const LayerObject& target) {
  ComPtr<ITransformNode> node;
  if (LayerTransform(target, node) != S_OK) return;
  node->SetEnabled(VARIANT_TRUE);
  node->Reset(VARIANT_TRUE, VARIANT_TRUE, 0, 0, 0);
  const KeyframeState& state = State();
  for (LONG property = kFirstPoint; property < kFirstPoint + kPointCount; ++property) {
    WKSPointZ value;
    if (state.IsActive(property) && SUCCEEDED(ReadPoint(Point(property), value)))
      WritePointProperty(node.get(), property, value);
  }
  node->SetChanging(VARIANT_FALSE);
  RefreshTransform(target, node.get());
}

// Visibility and transparency are written even when the layer's transform node cannot
// be had; the transparency procedure's failure is not reported.
HRESULT LayerKeyframe::Apply(IHostScene* scene, const VARIANT& object) {
  LayerObject target;
  const HRESULT hr = OpenLayer(scene, object, target);
  if (FAILED(hr)) return hr;
  const KeyframeState& state = State();
  if (state.IsActive(kVisibility)) WriteVisibility(target);
  if (state.IsActive(kTransparency)) ApplyTransparency(target, transparency_);
  ApplyTransform(target);
  return S_OK;
}

HRESULT LayerKeyframe::Capture(IHostScene* scene, const VARIANT& object) {
  LayerObject target;
  const HRESULT hr = OpenLayer(scene, object, target);
  if (FAILED(hr)) return hr;
  LONG percent = 0;
  if (SUCCEEDED(target.sceneGraph->GetLayerTransparency(target.object, &percent)))
    transparency_ = percent;
  VARIANT_BOOL visible = VARIANT_FALSE;
  if (SUCCEEDED(target.layer->GetVisible(&visible))) visible_ = visible;
  return S_OK;
}

// Marks the transform as changing and has the scene graph rebuild the layer's drawing.
HRESULT LayerKeyframe::Refresh(IHostScene* scene, const VARIANT& object) {
  LayerObject target;
  const HRESULT hr = OpenLayer(scene, object, target);
  if (FAILED(hr)) return hr;
  ComPtr<ITransformNode> node;
  if (LayerTransform(target, node) != S_OK) return E_FAIL;
  node->SetChanging(VARIANT_TRUE);
  RefreshTransform(target, node.get());
  return S_OK;
}

}  // namespace stratix
