// The layer and scene graph a layer keyframe operation works on, and the transform node
// under the layer's node that carries the layer's placement.
#include "animation/types/layer_keyframe.h"

#include "animation/types/transform_node.h"

namespace stratix::layer_keyframe {

// out is filled only after the layer and the scene graph are both found, so a failed call leaves
// it empty. target.object is a plain pointer without a reference: the caller keeps the object
// alive while out is in use.
HRESULT OpenLayer(IHostScene* scene, IUnknown* object, LayerObject& out) {
  out = {};
  ComPtr<IHostLayer> layer = com_query<IHostLayer>(object);
  if (!layer || !scene) return E_INVALIDARG;
  ComPtr<IHostSceneGraph> sceneGraph;
  if (FAILED(scene->GetSceneGraph(sceneGraph.put())) || !sceneGraph) return E_FAIL;
  out.object = object;
  out.layer = std::move(layer);
  out.sceneGraph = std::move(sceneGraph);
  return S_OK;
}

HRESULT OpenLayer(IHostScene* scene, const VARIANT& object, LayerObject& out) {
  out = {};
  // punkVal shares its storage with the VARIANT's other values, so the type is checked before it
  // is read.
  if (object.vt != VT_UNKNOWN) return E_INVALIDARG;
  return OpenLayer(scene, object.punkVal, out);
}

HRESULT LayerTransform(const LayerObject& target, ComPtr<ITransformNode>& node) {
  node = nullptr;
  ComPtr<ISceneGraphNodes> nodes = target.sceneGraph.query<ISceneGraphNodes>();
  if (!nodes) return S_FALSE;
  LayerTransformNode found;
  // S_FALSE passes SUCCEEDED, so this result, like LayerTransform's own, has to be compared with
  // S_OK.
  if (FindOrInsertTransformNode(nodes.get(), target.object, found) != S_OK || !found.node)
    return S_FALSE;
  node = std::move(found.node);
  return S_OK;
}

void RefreshTransform(const LayerObject& target, ITransformNode* node) {
  ComPtr<ISceneGraphNodes> nodes = target.sceneGraph.query<ISceneGraphNodes>();
  ComPtr<ISceneNode> sceneNode = com_query<ISceneNode>(node);
  // Without either interface the refresh is skipped silently.
  if (nodes && sceneNode) nodes->RefreshNode(sceneNode.get());
}

void WritePointProperty(ITransformNode* node, LONG property, const WKSPointZ& p) {
  switch (property) {
    case kTranslation:
      node->SetTranslation(p.X, p.Y, p.Z);
      break;
    case kScale:
      node->SetScale(p.X, p.Y, p.Z);
      break;
    case kRotation:
      node->SetRotation(p.Z, p.Y, p.X);
      // A stored (10, 20, 30) goes out as SetRotation(30, 20, 10).
      break;
    case kCenter:
      node->SetCenter(p.X, p.Y, p.Z);
      break;
    // Visibility and transparency indices end here and write nothing.
    default:
      break;
  }
}

}  // namespace stratix::layer_keyframe
