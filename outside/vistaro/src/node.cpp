/*
 * Keeps the scene graph a tree and computes extents over it. Adopt links a child, while Drop,
 * Detach and ReleaseAll unlink it, and each updates the child list together with the parent
 * pointer. References run from parent to child only, so parent pointers never keep a node alive.
 * For an extent, matrices are composed from the root down and boxes are joined on the way back up.
 */
#include "node.h"

#include "geometry_objects.h"

#include <algorithm>

namespace vistaro {

namespace {
// Answered by the host's own nodes with the Node object itself (never handed outside).
constexpr IID IID_VistaroNodeObject = make_guid("7F569245-E8A3-42C2-9C28-5C5AC36BF363");
}  // namespace

Node::~Node() {
  // A child that others still hold outlives this node and must not point back to it.
  for (const ComPtr<Node>& child : children_) child->parent_ = nullptr;
}

ComPtr<Node> Node::From(IUnknown* any) { return OwnObject<Node>(any, IID_VistaroNodeObject); }

// The overrides in derived nodes end in this one, which lets From recognise them as well. The cast
// fixes the type behind the void pointer as Node.
void* Node::FindExtra(REFIID iid) {
  return iid == IID_VistaroNodeObject ? static_cast<Node*>(this) : nullptr;
}

HRESULT Node::GetKind(LONG* kind) {
  if (!kind) return E_POINTER;
  *kind = kind_;
  return S_OK;
}

HRESULT Node::GetExtent(LONG which, IGeoEnvelope** extent) {
  if (!extent) return E_POINTER;
  *extent = nullptr;
  if (which != SceneNodeExtentAll) return E_INVALIDARG;
  // The node's own place in the world: the transforms above it count too.
  std::vector<const Node*> path;
  // The walk starts at the parent because ChildrenBox applies the node's own ChildTransform. For
  // root, transform, group, the group's path is {transform, root}; the reversed loop then applies
  // root first.
  for (const Node* node = parent_; node; node = node->parent_) path.push_back(node);
  vantacore::Matrix4 toWorld;
  for (auto it = path.rbegin(); it != path.rend(); ++it) toWorld = (*it)->ChildTransform(toWorld);
  const MaybeBox box = WorldBox(toWorld);
  // A node with nothing in it is no error: S_FALSE with a null extent.
  if (!box) return S_FALSE;
  ComPtr<IGeoEnvelope> envelope = NewEnvelope(box);
  if (!envelope) return E_FAIL;
  *extent = envelope.detach();
  return S_OK;
}

HRESULT Node::GetLayerNodeKind(LONG* kind) {
  if (!kind) return E_POINTER;
  *kind = LayerNodeKindNone;
  return S_OK;
}

HRESULT Node::GetContent(ISceneGraphNode** content) {
  if (!content) return E_POINTER;
  *content = nullptr;
  // The first child counts as the content, whatever the node's kind.
  if (children_.empty()) return S_FALSE;
  return HandOut<ISceneGraphNode>(children_.front(), content);
}

HRESULT Node::AddChild(ISceneGraphNode* child) {
  ComPtr<Node> node = Node::From(child);
  if (!node) return E_INVALIDARG;
  return Adopt(node.get());
}

HRESULT Node::AttachGroup(ISceneGroupNode*) { return E_FAIL; }  // layer nodes only

HRESULT Node::GetChildCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(children_.size());
  return S_OK;
}

HRESULT Node::GetChild(LONG index, ISceneGraphNode** child) {
  if (!child) return E_POINTER;
  *child = nullptr;
  if (index < 0 || std::size_t(index) >= children_.size()) return E_INVALIDARG;
  return HandOut<ISceneGraphNode>(children_[std::size_t(index)], child);
}

HRESULT Node::GetRefreshCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = refreshes_;
  return S_OK;
}

bool Node::HasAncestorOrSelf(const Node* node) const {
  for (const Node* at = this; at; at = at->parent_)
    if (at == node) return true;
  return false;
}

bool Node::ReserveChildren(std::size_t extra) noexcept {
  try {
    children_.reserve(children_.size() + extra);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

HRESULT Node::Adopt(Node* child) {
  // Adopting this node itself or one of its ancestors would close a loop, and the walks up and
  // down the tree would not end.
  if (!child || HasAncestorOrSelf(child)) return E_INVALIDARG;
  // Reserving before Detach means that a memory failure leaves the child with its old parent, and
  // push_back cannot throw. A child that is already here moves to the end of the list.
  if (!ReserveChildren(1)) return E_OUTOFMEMORY;
  ComPtr<Node> keep(child);  // the old parent may hold the last reference
  child->Detach();
  children_.push_back(keep);
  child->parent_ = this;
  return S_OK;
}

void Node::Drop(Node* child) {
  auto found = std::find_if(children_.begin(), children_.end(),
                            [child](const ComPtr<Node>& c) { return c.get() == child; });
  if (found == children_.end()) return;
  // Cleared before the erase, which may release the last reference and destroy the child. A node
  // that is not a child was already ignored above.
  child->parent_ = nullptr;
  children_.erase(found);
}

std::vector<ComPtr<Node>> Node::ReleaseAll() {
  for (const ComPtr<Node>& child : children_) child->parent_ = nullptr;
  // The references move into the returned vector, so the nodes survive and this node's list is
  // empty while the caller hands them on.
  return std::exchange(children_, {});
}

void Node::Detach() {
  if (parent_) parent_->Drop(this);
}

// By default children share the node's own map.
vantacore::Matrix4 Node::ChildTransform(const vantacore::Matrix4& toWorld) const {
  return toWorld;
}

MaybeBox Node::WorldBox(const vantacore::Matrix4& toWorld) const { return ChildrenBox(toWorld); }

MaybeBox Node::ChildrenBox(const vantacore::Matrix4& toWorld) const {
  const vantacore::Matrix4 inner = ChildTransform(toWorld);
  MaybeBox box;
  for (const ComPtr<Node>& child : children_) Extend(box, child->WorldBox(inner));
  return box;
}

void* GroupNode::FindExtra(REFIID iid) {
  if (iid == IID_ISceneGroupNode) return static_cast<ISceneGroupNode*>(this);
  return Node::FindExtra(iid);
}

// Joins the children's box with the layer's own extent mapped into the world. Without a source, or
// when it reports a failure, only the children count.
MaybeBox GeometryNode::WorldBox(const vantacore::Matrix4& toWorld) const {
  MaybeBox box = ChildrenBox(toWorld);
  ComPtr<IGeoEnvelope> extent;
  if (source_ && SUCCEEDED(source_->GetExtent(extent.put())))
    Extend(box, toWorld.Apply(ReadEnvelope(extent.get())));
  return box;
}

}  // namespace vistaro
