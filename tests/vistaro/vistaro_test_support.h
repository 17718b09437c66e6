// What the host model tests share: readers of names and geometry, and a scene with the
// layer tree A, G{B, G2{C}}, D and the viewers "Main", "Left", "Top".
#pragma once

#include "stratix/host/obcore.h"
#include "vistaro/model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vistaro_test {

std::string Utf8(BSTR text);
std::string NameOf(IUnknown* layer);
// The names of what the enumerator gives, from its current position to its end.
std::vector<std::string> Names(IHostLayerEnum* layers);
std::vector<std::string> LayerNames(IHostScene* scene, IUnknown* filter, bool recursive);

std::array<double, 3> Components(IGeoVector3D* vector);
// xmin, ymin, zmin, xmax, ymax, zmax.
std::array<double, 6> Bounds(IGeoEnvelope* envelope);
ComPtr<IGeoEnvelope> NodeExtent(ISceneGraphNode* node);

ComPtr<IHostSceneGraph> SceneGraphOf(IHostScene* scene);
ComPtr<ISceneGraphNodes> NodesOf(IHostScene* scene);
ComPtr<ISceneGraphNode> LayerNodeOf(IHostScene* scene, IUnknown* layer);
ComPtr<IObjectArray> ViewersOf(IHostScene* scene);
LONG Kind(ISceneGraphNode* node);
ComPtr<ISceneGraphNode> Content(ISceneGraphNode* node);

class SampleScene : public ::testing::Test {
 protected:
  void SetUp() override;

  vistaro::SceneBuilder build;
  ComPtr<IHostLayer> a, g, b, g2, c, d;
  ComPtr<IHostViewer> main, left, top;
};

}  // namespace vistaro_test
