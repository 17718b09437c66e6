/*
 * Manages the content below a layer's node. AddChild replaces the content through SetContent,
 * while AttachGroup moves the geometry out into a detached group and leaves the layer node empty.
 * Both lean on Node's Adopt and Drop, which keep child lists and parent pointers in step.
 */
#include "layer_node.h"

namespace vistaro {

void* LayerNode::FindExtra(REFIID iid) {
  if (iid == IID_INodeTransparency)
    return transparencyInterface_ ? static_cast<INodeTransparency*>(this) : nullptr;
  return Node::FindExtra(iid);
}

HRESULT LayerNode::GetLayerNodeKind(LONG* kind) {
  if (!kind) return E_POINTER;
  *kind = layerNodeKind_;
  return S_OK;
}

HRESULT LayerNode::AddChild(ISceneGraphNode* child) {
  ComPtr<Node> node = Node::From(child);
  if (!node) return E_INVALIDARG;
  return SetContent(node.get());
}

HRESULT LayerNode::SetContent(Node* content) {
  ComPtr<Node> old(Content());
  if (old.get() == content) return S_OK;
  const HRESULT hr = Adopt(content);  // checked before the old content goes
  if (FAILED(hr)) return hr;
  // Adopt appended the new node behind the old one; dropping the old one brings the new one to the
  // front, where Content looks.
  if (old) Drop(old.get());
  return S_OK;
}

HRESULT LayerNode::AttachGroup(ISceneGroupNode* group) {
  ComPtr<Node> target = Node::From(group);
  if (!target || target->Kind() != SceneNodeKindGroup) return E_INVALIDARG;
  // The group must stand outside this layer's node and its ancestors.
  if (HasAncestorOrSelf(target.get())) return E_INVALIDARG;
  ComPtr<Node> content(Content());
  // The group already holds the geometry, so letting it go is the whole job.
  if (content == target) {
    Drop(content.get());
    return S_OK;
  }
  // A group deeper inside this layer, such as one below a transform node, is refused.
  if (target->HasAncestorOrSelf(this)) return E_INVALIDARG;
  target->Detach();
  return MoveGeometryInto(target.get());
}

// The content's members (a group's children, or the content node itself) go into group;
// the layer node is left without content.
HRESULT LayerNode::MoveGeometryInto(Node* group) {
  ComPtr<Node> content(Content());
  if (!content) return S_OK;
  const bool isGroup = content->Kind() == SceneNodeKindGroup;
  // Room is made before anything is unlinked, so running out of memory leaves the content in place
  // and the Adopt calls below need no allocation. A target with 2 children taking over a group of
  // 3 reserves 5.
  if (!group->ReserveChildren(isGroup ? content->Children().size() : 1)) return E_OUTOFMEMORY;
  Drop(content.get());
  if (!isGroup) return group->Adopt(content.get());
  for (const ComPtr<Node>& member : content->ReleaseAll()) group->Adopt(member.get());
  return S_OK;
}

HRESULT LayerNode::SetTransparency(LONG percent) {
  transparency_ = percent;
  return S_OK;
}

HRESULT LayerNode::GetTransparency(LONG* percent) {
  if (!percent) return E_POINTER;
  *percent = transparency_;
  return S_OK;
}

// Follows the first child of each transform node; a transform without children ends the walk with
// null.
Node* LayerNode::MemberGroup() const {
  Node* at = Content();
  while (at && at->Kind() == SceneNodeKindTransform)
    at = at->Children().empty() ? nullptr : at->Children().front().get();
  return at && at->Kind() == SceneNodeKindGroup ? at : nullptr;
}

}  // namespace vistaro
