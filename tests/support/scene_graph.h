// A host scene's scene graph as tests reach it: the scene graph itself, its node
// interface, and a node's content.
#pragma once

#include "platform/com.h"
#include "stratix/host/scene.h"

namespace test_support {

// GetSceneGraph (the call failing is a test failure).
ComPtr<IHostSceneGraph> SceneGraphOf(IHostScene* scene);
// The scene graph queried for ISceneGraphNodes (it not answering is a test failure).
ComPtr<ISceneGraphNodes> NodesOf(IHostScene* scene);
// GetContent; null for a null node or one without content.
ComPtr<ISceneGraphNode> ContentOf(ISceneGraphNode* node);

}  // namespace test_support
