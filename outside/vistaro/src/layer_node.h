// A layer's node (kind SceneNodeKindLayer; layer node kind 1 unless the layer's options
// say otherwise): the layer's drawing state in the scene graph (visibility, dirty flag,
// transparency) and one content node. The content is the layer's group (geometry, or the
// members of a group layer), or a transform node with that group as its child. The node
// answers INodeTransparency unless the layer's options switch it off.
#pragma once

#include "node.h"

namespace vistaro {

class LayerNode final : public Node, public INodeTransparency {
 public:
  // layer: the layer's identity (IUnknown).
  LayerNode(ComPtr<IUnknown> layer, LONG layerNodeKind, bool transparencyInterface)
      : Node(SceneNodeKindLayer),
        layer_(std::move(layer)),
        layerNodeKind_(layerNodeKind),
        transparencyInterface_(transparencyInterface) {}
  VISTARO_FORWARD_IUNKNOWN(Node)

  // ISceneGraphNode: the content replaces AddChild's target; AttachGroup takes the
  // layer's geometry into a group that stands detached afterwards.
  HRESULT GetLayerNodeKind(LONG* kind) override;
  HRESULT AddChild(ISceneGraphNode* child) override;
  HRESULT AttachGroup(ISceneGroupNode* group) override;
  // INodeTransparency: percent 0 (opaque) .. 100, stored as given.
  HRESULT SetTransparency(LONG percent) override;
  HRESULT GetTransparency(LONG* percent) override;

  IUnknown* Layer() const { return layer_.get(); }
  // The percent the layer is drawn with (what INodeTransparency set; 0 without it).
  LONG Transparency() const { return transparency_; }
  Node* Content() const { return Children().empty() ? nullptr : Children().front().get(); }
  // The group that holds the layer's own nodes, below any transform nodes; null when
  // the content is not such a group.
  Node* MemberGroup() const;

  bool visible = true;
  bool dirty = false;

 protected:
  void* FindExtra(REFIID iid) override;

 private:
  HRESULT SetContent(Node* content);
  HRESULT MoveGeometryInto(Node* group);

  ComPtr<IUnknown> layer_;
  LONG layerNodeKind_;
  bool transparencyInterface_;
  LONG transparency_ = 0;
};

}  // namespace vistaro
