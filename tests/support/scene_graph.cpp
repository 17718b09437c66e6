/*
 * Fetches a scene's graph objects through COM out-parameters; failed expectations are recorded
 * without stopping the test.
 */
#include "scene_graph.h"

#include <gtest/gtest.h>

namespace test_support {

ComPtr<IHostSceneGraph> SceneGraphOf(IHostScene* scene) {
  ComPtr<IHostSceneGraph> sceneGraph;
  EXPECT_EQ(scene->GetSceneGraph(sceneGraph.put()), S_OK);
  return sceneGraph;
}

ComPtr<ISceneGraphNodes> NodesOf(IHostScene* scene) {
  ComPtr<ISceneGraphNodes> nodes = SceneGraphOf(scene).query<ISceneGraphNodes>();
  EXPECT_TRUE(nodes);
  return nodes;
}

ComPtr<ISceneGraphNode> ContentOf(ISceneGraphNode* node) {
  ComPtr<ISceneGraphNode> content;
  // The result is dropped, so a failing call yields null here and no test failure.
  if (node) node->GetContent(content.put());
  return content;
}

}  // namespace test_support
