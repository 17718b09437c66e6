/*
 * Builds the sample scene and reads names, extents, nodes and viewers back from it through the
 * host interfaces. The readers record a failed call with EXPECT_ and still return a value, so a
 * test carries on unless it checks the result itself. SetUp uses ASSERT_ instead, since no test
 * can run on a half-built scene.
 */
#include "vistaro_support.h"

namespace vistaro_test {

std::string NameOf(IUnknown* layer) {
  ComPtr<IHostLayer> named = com_query<IHostLayer>(layer);
  BString name;
  // "?" stands in for an object that is no layer or whose name can't be read, so it shows up in a
  // compared list.
  if (!named || FAILED(named->GetName(&name))) return "?";
  return name.utf8();
}

std::vector<std::string> Names(IHostLayerEnum* layers) {
  std::vector<std::string> names;
  for (;;) {
    ComPtr<IHostLayer> layer;
    const HRESULT hr = layers->Next(layer.put());
    // S_FALSE with an empty pointer is the normal end. Any other code is recorded as a failure and
    // also ends the loop, so an enumerator that keeps failing can't hang the test.
    if (hr != S_OK) {
      EXPECT_EQ(hr, S_FALSE);
      EXPECT_FALSE(layer);
      return names;
    }
    names.push_back(NameOf(layer.get()));
  }
}

std::vector<std::string> LayerNames(IHostScene* scene, IUnknown* filter, bool recursive) {
  ComPtr<IHostLayerEnum> layers;
  EXPECT_EQ(scene->GetLayers(filter, recursive ? VARIANT_TRUE : VARIANT_FALSE, layers.put()), S_OK);
  return layers ? Names(layers.get()) : std::vector<std::string>{};
}

ComPtr<IGeoEnvelope> NodeExtent(ISceneGraphNode* node) {
  ComPtr<IGeoEnvelope> extent;
  EXPECT_EQ(node->GetExtent(SceneNodeExtentAll, extent.put()), S_OK);
  return extent;
}

ComPtr<ISceneGraphNode> LayerNodeOf(IHostScene* scene, IUnknown* layer) {
  ComPtr<ISceneGraphNode> node;
  EXPECT_EQ(NodesOf(scene)->GetLayerNode(layer, node.put()), S_OK);
  return node;
}

ComPtr<IObjectArray> ViewersOf(IHostScene* scene) {
  ComPtr<IHostViewerContainer> container;
  EXPECT_EQ(com_query<IHostSceneViewers>(scene)->GetViewerContainer(container.put()), S_OK);
  ComPtr<IObjectArray> viewers;
  EXPECT_EQ(container->GetViewers(viewers.put()), S_OK);
  return viewers;
}

LONG Kind(ISceneGraphNode* node) {
  LONG kind = -1;
  EXPECT_EQ(node->GetKind(&kind), S_OK);
  return kind;
}

void SampleScene::SetUp() {
  ASSERT_TRUE(build);
  const BoundingBox boxA{0, 0, 0, 10, 10, 5};
  const BoundingBox boxC{-20, 30, 1, -10, 40, 2};
  a = build.Layer(u"A", nullptr, &boxA);
  g = build.Group(u"G");
  // Parents come before children, because each call takes its group's pointer.
  b = build.Layer(u"B", g.get());
  g2 = build.Group(u"G2", g.get());
  c = build.Layer(u"C", g2.get(), &boxC);
  d = build.Layer(u"D", nullptr, nullptr, false);
  ASSERT_TRUE(a && g && b && g2 && c && d);
  main = build.Viewer(u"Main");
  left = build.Viewer(u"Left");
  top = build.Viewer(u"Top");
  ASSERT_TRUE(main && left && top);
}

}  // namespace vistaro_test
