// AnimationTypeLayer: every layer in enumeration order, the layers' names, and ResetObject
// putting a transform node under a layer's node or resetting the one already there.
#include "animation_types_support.h"

#include "support/geometry.h"  // WKSPointZ in failure messages

using namespace type_test;

namespace {

// Fixture for the layer type on the sample scene. Each test gets a fresh scene, so a transform
// node that one test inserts is never met by another.
class LayerType : public SampleScene {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so the tests use type and nodes
  // without checking them again.
  void SetUp() override {
    SampleScene::SetUp();
    type = NewType<IAnimationType>(CLSID_AnimationTypeLayer);
    ASSERT_TRUE(type);
    ComPtr<IHostSceneGraph> sceneGraph;
    ASSERT_EQ(scene()->GetSceneGraph(sceneGraph.put()), S_OK);
    nodes = sceneGraph.query<ISceneGraphNodes>();
    ASSERT_TRUE(nodes);
  }
  // Expects S_OK, so it is only for layers that have a node in this scene. A layer without one
  // answers S_FALSE and has to be asked through nodes directly.
  ComPtr<ISceneGraphNode> LayerNode(IUnknown* layer) {
    ComPtr<ISceneGraphNode> node;
    EXPECT_EQ(nodes->GetLayerNode(layer, node.put()), S_OK);
    return node;
  }
  // The result of GetContent is not checked: a node without content shows up as a null pointer in
  // the caller's comparison. The node passed in must not be null.
  static ComPtr<ISceneGraphNode> ContentOf(ISceneGraphNode* node) {
    ComPtr<ISceneGraphNode> content;
    node->GetContent(content.put());
    return content;
  }
  static LONG KindOf(ISceneGraphNode* node) {
    LONG kind = -1;
    node->GetKind(&kind);
    return kind;
  }
  static LONG Refreshes(IUnknown* node) {
    LONG count = -1;
    EXPECT_EQ(com_query<IVistaroNode>(node)->GetRefreshCount(&count), S_OK);
    return count;
  }
  // The temporary Variant lives until the end of the full expression, so the VARIANT it lends
  // stays valid for the whole call.
  HRESULT Reset(IUnknown* layer) { return type->ResetObject(scene(), Variant(layer).get()); }

  ComPtr<IAnimationType> type;
  ComPtr<ISceneGraphNodes> nodes;
};

TEST_F(LayerType, LayersAreNamedByThemselves) {
  const std::pair<IHostLayer*, const char*> cases[] = {
      {a.get(), "A"}, {g.get(), "G"}, {b.get(), "B"}, {g2.get(), "G2"}, {c.get(), "C"}, {d.get(), "D"}};
  for (const auto& [layer, expected] : cases) {
    BString name;
    ASSERT_EQ(type->GetObjectName(scene(), Variant(layer).get(), &name), S_OK);
    EXPECT_EQ(name.utf8(), expected);
  }
}

TEST_F(LayerType, LayerOfAnotherSceneIsNotListed) {
  vistaro::SceneBuilder other;
  ComPtr<IHostLayer> stranger = other.Layer(u"Stranger");
  ASSERT_TRUE(stranger);
  // Starting at 5 shows that the -1 below was written by the call. A layer of another scene is a
  // valid argument that is merely not found, hence S_FALSE and not E_INVALIDARG.
  LONG index = 5;
  EXPECT_EQ(type->GetObjectIndex(scene(), Variant(stranger.get()).get(), &index), S_FALSE);
  EXPECT_EQ(index, -1);
  BString name;  // its name needs no scene membership
  ASSERT_EQ(type->GetObjectName(scene(), Variant(stranger.get()).get(), &name), S_OK);
  EXPECT_EQ(name.utf8(), "Stranger");
}

TEST_F(LayerType, IndexOutsideTheListIsRefusedWithAnEmptyObject) {
  // The sample scene has six layers at indexes 0 to 5, so 6 is the first index past the end.
  for (LONG bad : {LONG(6), LONG(-1)}) {
    // Starts as a number, so finding VT_UNKNOWN with a null pointer afterwards proves that the
    // output is overwritten even when the call fails.
    Variant at(LONG(9));
    EXPECT_EQ(type->GetObjectAt(scene(), bad, &at), E_INVALIDARG) << bad;
    EXPECT_EQ(at.get().vt, VT_UNKNOWN);
    EXPECT_EQ(at.get().punkVal, nullptr);
  }
}

TEST_F(LayerType, ResetInsertsAnIdentityTransformAboveTheLayersGroup) {
  ComPtr<ISceneGraphNode> layerNode = LayerNode(b.get());
  // Taken before the reset, because afterwards the layer node's content is the transform and the
  // group is one level further down.
  ComPtr<ISceneGraphNode> group = ContentOf(layerNode.get());
  ASSERT_EQ(Reset(b.get()), S_OK);

  ComPtr<ISceneGraphNode> transformNode = ContentOf(layerNode.get());
  ASSERT_TRUE(transformNode);
  EXPECT_EQ(KindOf(transformNode.get()), SceneNodeKindTransform);
  EXPECT_EQ(ContentOf(transformNode.get()).get(), group.get());  // the layer's own group below
  ComPtr<ITransformNode> transform = transformNode.query<ITransformNode>();
  VARIANT_BOOL enabled = VARIANT_FALSE;
  transform->GetEnabled(&enabled);
  EXPECT_EQ(enabled, VARIANT_TRUE);
  double x = 9, y = 9, z = 9;
  transform->GetScale(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{1, 1, 1}));
  transform->GetTranslation(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{0, 0, 0}));
  // Inserting a new transform does not count as a refresh; only resetting an existing one does, as
  // the next test shows.
  EXPECT_EQ(Refreshes(transformNode.get()), 0);
}

TEST_F(LayerType, ResetOfAnAnimatedLayerDisablesRefreshesAndResetsItsTransform) {
  ASSERT_EQ(Reset(c.get()), S_OK);
  ComPtr<ISceneGraphNode> transformNode = ContentOf(LayerNode(c.get()).get());
  ComPtr<ITransformNode> transform = transformNode.query<ITransformNode>();
  // Each component gets a value other than its reset value, so a part that the second reset left
  // alone would be noticed.
  transform->SetTranslation(5, 6, 7);
  transform->SetScale(2, 2, 2);
  transform->SetRotation(30, 20, 10);
  transform->SetCenter(1, 1, 1);

  // The layer's content is already a transform node now, so this call takes the other path and
  // reuses that node.
  ASSERT_EQ(Reset(c.get()), S_OK);
  EXPECT_EQ(ContentOf(LayerNode(c.get()).get()).get(), transformNode.get());  // no second node
  VARIANT_BOOL enabled = VARIANT_TRUE;
  transform->GetEnabled(&enabled);
  // The opposite of a first reset: a newly inserted transform is enabled, a reset one ends up
  // disabled.
  EXPECT_EQ(enabled, VARIANT_FALSE);
  EXPECT_EQ(Refreshes(transformNode.get()), 1);
  double x = 9, y = 9, z = 9;
  transform->GetTranslation(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{0, 0, 0}));
  transform->GetScale(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{1, 1, 1}));
  // The variables still hold 1 from the scale check, so the zeros must come from this call.
  // GetRotation hands out z first and x last.
  transform->GetRotation(&z, &y, &x);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{0, 0, 0}));
  transform->GetCenter(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{0, 0, 0}));
}

TEST_F(LayerType, ResetOfAGroupLayerKeepsItsMembersBelowTheTransform) {
  ASSERT_EQ(Reset(g.get()), S_OK);
  ComPtr<ISceneGraphNode> transformNode = ContentOf(LayerNode(g.get()).get());
  ASSERT_EQ(KindOf(transformNode.get()), SceneNodeKindTransform);
  ComPtr<ISceneGraphNode> members = ContentOf(transformNode.get());
  LONG count = 0;
  members->GetChildCount(&count);
  // The count is unchanged and the first member is still B's own node, so the group moved below
  // the transform as a whole.
  EXPECT_EQ(count, 2);
  // The members are still layers of the scene, in the same order.
  ComPtr<IObjectArray> objects;
  ASSERT_EQ(type->GetObjects(scene(), objects.put()), S_OK);
  EXPECT_EQ(Items(objects.get()).size(), 6u);
  ComPtr<ISceneGraphNode> first;
  members->GetChild(0, first.put());
  EXPECT_EQ(first.get(), LayerNode(b.get()).get());
}

TEST_F(LayerType, ResetOfALayerWithoutANodeChangesNothing) {
  vistaro::SceneBuilder other;
  ComPtr<IHostLayer> stranger = other.Layer(u"Stranger");
  // A layer without a node in this scene is no error: the reset succeeds silently. The S_FALSE
  // below shows that it did not create a node either.
  EXPECT_EQ(Reset(stranger.get()), S_OK);
  ComPtr<ISceneGraphNode> strangerNode;
  ASSERT_EQ(nodes->GetLayerNode(stranger.get(), strangerNode.put()), S_FALSE);
}

TEST_F(LayerType, ResetRefusesWhatIsNoLayerAndScenesWithoutNodes) {
  // Three bad arguments give E_INVALIDARG: a camera, a null object and a null scene. A scene that
  // is valid but has no nodes to offer gives E_FAIL instead.
  EXPECT_EQ(type->ResetObject(scene(), Variant(CameraOf(main.get()).get()).get()), E_INVALIDARG);
  EXPECT_EQ(type->ResetObject(scene(), Variant(static_cast<IUnknown*>(nullptr)).get()), E_INVALIDARG);
  EXPECT_EQ(type->ResetObject(nullptr, Variant(a.get()).get()), E_INVALIDARG);
  EXPECT_EQ(type->ResetObject(BareScene().get(), Variant(a.get()).get()), E_FAIL);
  // A still has its plain group as direct content, so none of the refused calls inserted a
  // transform.
  EXPECT_EQ(KindOf(ContentOf(LayerNode(a.get()).get()).get()), SceneNodeKindGroup);
}

}  // namespace
