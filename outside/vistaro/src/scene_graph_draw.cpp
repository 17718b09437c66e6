// The scene graph as a frame draws it: the scene-wide settings and, for every visible
// layer with data, the matrix of the transform nodes above it and its opacity.
#include "scene_graph.h"

#include "layer.h"

#include <algorithm>

namespace vistaro {

namespace {

// The most transparent of the layer's channels: its node's transparency, its display
// filter's alpha and its own transparency (the layer keyframe sets all three).
double LayerOpacity(const LayerNode& node) {
  double percent = node.Transparency();
  ComPtr<Layer> layer = Layer::From(node.Layer());
  if (layer) {
    SHORT own = 0;
    if (SUCCEEDED(layer->GetTransparency(&own))) percent = std::max(percent, double(own));
    ComPtr<IUnknown> filter;
    if (SUCCEEDED(layer->GetDisplayFilter(filter.put())) && filter) {
      SHORT alpha = 255;
      if (ComPtr<ITransparencyFilter> f = com_query<ITransparencyFilter>(filter.get());
          f && SUCCEEDED(f->GetAlpha(&alpha)))
        percent = std::max(percent, 100.0 - alpha * 100.0 / 255.0);
    }
  }
  return 1.0 - std::clamp(percent, 0.0, 100.0) / 100.0;
}

bool LayerShown(const LayerNode& node) {
  if (!node.visible) return false;
  ComPtr<IHostLayer> layer = com_query<IHostLayer>(node.Layer());
  VARIANT_BOOL visible = VARIANT_TRUE;
  return !layer || FAILED(layer->GetVisible(&visible)) || visible != VARIANT_FALSE;
}

void Collect(const Node& node, const vantacore::Matrix4& toWorld, double opacity,
             vantacore::DrawScene* frame) {
  switch (node.Kind()) {
    case SceneNodeKindLayer: {
      const auto& layerNode = static_cast<const LayerNode&>(node);
      if (!LayerShown(layerNode)) return;
      opacity *= LayerOpacity(layerNode);
      if (!(opacity > 0)) return;
      break;
    }
    case SceneNodeKindGeometry: {
      const auto& geometry = static_cast<const GeometryNode&>(node);
      ComPtr<Layer> layer = Layer::From(geometry.Source());
      if (layer && layer->Content() && !layer->Content()->items.empty())
        frame->layers.push_back(vantacore::DrawLayer{toWorld, opacity, layer->Content()->items});
      break;
    }
    default:
      break;
  }
  // The children are drawn through this node's transform, if it is a transform node.
  const vantacore::Matrix4 inner = node.ChildTransform(toWorld);
  for (const ComPtr<Node>& child : node.Children()) Collect(*child, inner, opacity, frame);
}

}  // namespace

HRESULT SceneGraph::FillDrawScene(vantacore::DrawScene* frame) const {
  if (!frame) return E_POINTER;
  *frame = vantacore::DrawScene{};
  std::copy(background_, background_ + 3, frame->background);
  double x = 0, y = 0, z = 0;
  if (sun_ && SUCCEEDED(sun_->QueryComponents(&x, &y, &z))) frame->sun = {x, y, z};
  frame->sunContrast = sunContrast_;
  frame->verticalExaggeration = verticalExaggeration_;
  frame->extentBox = displayFlag_;
  Collect(*root_, vantacore::Matrix4{}, 1.0, frame);
  return S_OK;
}

}  // namespace vistaro
