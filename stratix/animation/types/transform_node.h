// The transform node directly under a layer's node in the host scene graph, found or put
// there: what the layer type's ResetObject and the layer keyframe move a layer with.
#pragma once

#include "stratix/host/scene.h"

namespace stratix {

struct LayerTransformNode {
  ComPtr<ITransformNode> node;
  bool existed = false;  // it sat under the layer node already (not inserted now)
};

// Finds the layer's transform node: the layer node's content when that is a node of kind
// SceneNodeKindTransform. Otherwise inserts one: the content taken as a group (or a new
// group when it is not one) is attached to the layer node (AttachGroup), a new transform
// node gets the group as its child and becomes the layer node's content, and is reset to
// the identity (Reset(TRUE, TRUE, 0, 0, 0)).
// S_OK with the node; S_FALSE when the layer has no node or its node is not transformable
// (layer node kind other than LayerNodeKindTransformable); E_FAIL when the host refuses a
// step, in which case the group is put back as the layer node's content.
HRESULT FindOrInsertTransformNode(ISceneGraphNodes* nodes, IUnknown* layer,
                                  LayerTransformNode& found);

}  // namespace stratix
