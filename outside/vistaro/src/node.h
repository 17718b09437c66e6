// The nodes of the host's scene graph. Every node answers ISceneGraphNode, ISceneNode and
// IVistaroNode; a node holds its children (references) and knows its parent (a plain
// back pointer that the parent clears when it lets the child go), so a node has at most
// one parent and the graph stays a tree.
#pragma once

#include "com_object.h"

#include "stratix/host/bounding_box.h"
#include "stratix/host/scene.h"
#include "vantacore/matrix.h"
#include "vistaro/interfaces.h"

#include <vector>

namespace vistaro {

class Node : public ComObject<ISceneGraphNode, ISceneNode, IVistaroNode> {
 public:
  explicit Node(LONG kind) : kind_(kind) {}

  // ISceneGraphNode
  HRESULT GetKind(LONG* kind) override;
  HRESULT GetExtent(LONG which, IGeoEnvelope** extent) override;
  HRESULT GetLayerNodeKind(LONG* kind) override;
  HRESULT GetContent(ISceneGraphNode** content) override;
  HRESULT AddChild(ISceneGraphNode* child) override;
  HRESULT AttachGroup(ISceneGroupNode* group) override;
  HRESULT GetChildCount(LONG* count) override;
  HRESULT GetChild(LONG index, ISceneGraphNode** child) override;
  // IVistaroNode
  HRESULT GetRefreshCount(LONG* count) override;

  // The host's node behind any interface of it; empty for other objects.
  static ComPtr<Node> From(IUnknown* any);

  LONG Kind() const { return kind_; }
  Node* Parent() const { return parent_; }
  const std::vector<ComPtr<Node>>& Children() const { return children_; }
  void CountRefresh() { ++refreshes_; }
  // True when node is this node or lies above it.
  bool HasAncestorOrSelf(const Node* node) const;

  // Makes room for extra more children, so that the next Adopt calls cannot fail for
  // memory. False when memory runs out.
  bool ReserveChildren(std::size_t extra) noexcept;
  // Appends child (taken from its old parent first). E_INVALIDARG when that would make
  // a cycle.
  HRESULT Adopt(Node* child);
  // Lets child go (it keeps living while others hold it).
  void Drop(Node* child);
  // Lets every child go and returns them, in order.
  std::vector<ComPtr<Node>> ReleaseAll();
  // Takes the node from its parent, if it has one (the caller holds a reference).
  void Detach();

  // What lies under the node, mapped by toWorld.
  virtual MaybeBox WorldBox(const vantacore::Matrix4& toWorld) const;
  // The map of the node's children into the world, given the node's own map: the one
  // composition of the transforms above a node, for its extent and for drawing.
  virtual vantacore::Matrix4 ChildTransform(const vantacore::Matrix4& toWorld) const;

 protected:
  ~Node() override;
  void* FindExtra(REFIID iid) override;
  MaybeBox ChildrenBox(const vantacore::Matrix4& toWorld) const;

 private:
  LONG kind_;
  LONG refreshes_ = 0;
  Node* parent_ = nullptr;
  std::vector<ComPtr<Node>> children_;
};

// A group of nodes (kind SceneNodeKindGroup); answers ISceneGroupNode.
class GroupNode final : public Node, public ISceneGroupNode {
 public:
  GroupNode() : Node(SceneNodeKindGroup) {}
  VISTARO_FORWARD_IUNKNOWN(Node)

 protected:
  void* FindExtra(REFIID iid) override;
};

// A layer's drawn data: a box the layer reports through IHostLayerExtent.
class GeometryNode final : public Node {
 public:
  explicit GeometryNode(ComPtr<IHostLayerExtent> source)
      : Node(SceneNodeKindGeometry), source_(std::move(source)) {}
  MaybeBox WorldBox(const vantacore::Matrix4& toWorld) const override;
  // The layer whose data the node stands for (null for a node made by CreateNode).
  IHostLayerExtent* Source() const { return source_.get(); }

 private:
  ComPtr<IHostLayerExtent> source_;
};

}  // namespace vistaro
