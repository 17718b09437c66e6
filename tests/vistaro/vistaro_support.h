// What the host model tests share beyond tests/support: readers of names, layer nodes and
// extents, and a scene with the layer tree A, G{B, G2{C}}, D and the viewers "Main", "Left",
// "Top".
#pragma once

#include "obcore/obcore.h"
#include "support/geometry.h"
#include "support/scene_graph.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistaro_test {

std::string NameOf(IUnknown* layer);
// The names of what the enumerator gives, from its current position to its end.
std::vector<std::string> Names(IHostLayerEnum* layers);
std::vector<std::string> LayerNames(IHostScene* scene, IUnknown* filter, bool recursive);

using test_support::BoxOf;
using test_support::Components;
ComPtr<IGeoEnvelope> NodeExtent(ISceneGraphNode* node);

using test_support::ContentOf;
using test_support::NodesOf;
using test_support::SceneGraphOf;
ComPtr<ISceneGraphNode> LayerNodeOf(IHostScene* scene, IUnknown* layer);
ComPtr<IObjectArray> ViewersOf(IHostScene* scene);
LONG Kind(ISceneGraphNode* node);

class SampleScene : public ::testing::Test {
 protected:
  void SetUp() override;

  vistaro::SceneBuilder build;
  ComPtr<IHostLayer> a, g, b, g2, c, d;
  ComPtr<IHostViewer> main, left, top;
};

}  // namespace vistaro_test
