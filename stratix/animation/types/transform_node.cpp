/*
 * Looks for a transform node under a layer's node and, when there is none, builds the chain layer
 * node, transform node, group. FindOrInsertTransformNode does the checks and the search.
 * InsertTransformNode rebuilds the chain, with ContentGroup supplying the group that hangs below
 * the transform.
 */
#include "animation/types/transform_node.h"

namespace stratix {

namespace {

// The layer node's content as a group: the content itself, or a new group.
ComPtr<ISceneGroupNode> ContentGroup(ISceneGraphNodes* nodes, ISceneGraphNode* content) {
  ComPtr<ISceneGroupNode> group = com_query<ISceneGroupNode>(content);
  if (!group && FAILED(nodes->CreateGroupNode(group.put()))) return {};
  return group;
}

// Puts a transform node between the layer node and its group; E_FAIL leaves the group
// (which AttachGroup detached) as the layer node's content again.
HRESULT InsertTransformNode(ISceneGraphNodes* nodes, ISceneGraphNode* layerNode,
                            ISceneGraphNode* content, LayerTransformNode& found) {
  ComPtr<ISceneGroupNode> group = ContentGroup(nodes, content);
  ComPtr<ISceneGraphNode> groupNode = com_query<ISceneGraphNode>(group.get());
  if (!groupNode || FAILED(layerNode->AttachGroup(group.get()))) return E_FAIL;

  ComPtr<ISceneGraphNode> transformNode;
  ComPtr<ITransformNode> transform;
  // The chain stops at the first refusal. The group goes under the transform first, so the layer
  // node never receives a transform without its content.
  if (SUCCEEDED(nodes->CreateNode(SceneNodeKindTransform, transformNode.put())) && transformNode &&
      (transform = transformNode.query<ITransformNode>()) &&
      SUCCEEDED(transformNode->AddChild(groupNode.get())) &&
      SUCCEEDED(layerNode->AddChild(transformNode.get()))) {
    transform->Reset(VARIANT_TRUE, VARIANT_TRUE, 0, 0, 0);
    found.node = std::move(transform);
    found.existed = false;
    return S_OK;
  }
  layerNode->AddChild(groupNode.get());
  return E_FAIL;
}

}  // namespace

HRESULT FindOrInsertTransformNode(ISceneGraphNodes* nodes, IUnknown* layer,
                                  LayerTransformNode& found) {
  // Cleared before the checks, so a reused struct does not show an earlier layer's node after
  // E_INVALIDARG or S_FALSE.
  found = {};
  if (!nodes || !layer) return E_INVALIDARG;
  ComPtr<ISceneGraphNode> layerNode;
  LONG layerKind = LayerNodeKindNone;
  // S_FALSE passes SUCCEEDED, so a caller has to compare with S_OK or test found.node before using
  // it.
  if (FAILED(nodes->GetLayerNode(layer, layerNode.put())) || !layerNode ||
      FAILED(layerNode->GetLayerNodeKind(&layerKind)) || layerKind != LayerNodeKindTransformable)
    return S_FALSE;

  ComPtr<ISceneGraphNode> content;
  LONG kind = SceneNodeKindOther;
  // Content that cannot be read, or whose kind is unknown, is no error here: control falls through
  // to the insertion.
  if (SUCCEEDED(layerNode->GetContent(content.put())) && content &&
      SUCCEEDED(content->GetKind(&kind)) && kind == SceneNodeKindTransform) {
    found.node = content.query<ITransformNode>();
    found.existed = true;
    return found.node ? S_OK : E_FAIL;
  }
  return InsertTransformNode(nodes, layerNode.get(), content.get(), found);
}

}  // namespace stratix
