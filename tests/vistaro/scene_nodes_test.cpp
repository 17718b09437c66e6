// The scene graph's node tree: layer nodes, their content, transform nodes, extents.
#include "vistaro_support.h"

#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/classes.h"

#include <cmath>

using namespace vistaro_test;

namespace {

// The node tree is followed from the root through layer nodes to their content, and its structure
// and extents are compared with the layer tree that produced it. The fixture adds ISceneGraphNodes
// to SampleScene, along with helpers to create nodes and step through children. InsertTransform
// rebuilds by hand what the library does to a layer, so the host's part can be tested without the
// library. A derived fixture then runs the library's own ResetObject on the same scene. Extents
// are a main check throughout, because they combine the tree's shape with the transforms in it.
class SceneNodes : public SampleScene {
 protected:
  void SetUp() override {
    SampleScene::SetUp();
    nodes = NodesOf(build.scene());
    ASSERT_TRUE(nodes);
  }

  // The new node has no parent. It becomes part of the tree when AddChild puts it somewhere.
  ComPtr<ISceneGraphNode> NewNode(LONG kind) {
    ComPtr<ISceneGraphNode> node;
    EXPECT_EQ(nodes->CreateNode(kind, node.put()), S_OK);
    return node;
  }
  ComPtr<ISceneGraphNode> Child(ISceneGraphNode* node, LONG i) {
    ComPtr<ISceneGraphNode> child;
    EXPECT_EQ(node->GetChild(i, child.put()), S_OK);
    return child;
  }
  // The start value -1 is no valid count, so a failed call cannot pass for an empty node.
  LONG ChildCount(ISceneGraphNode* node) {
    LONG count = -1;
    EXPECT_EQ(node->GetChildCount(&count), S_OK);
    return count;
  }
  // What the layer keyframe does: the layer's group under a new transform node.
  ComPtr<ITransformNode> InsertTransform(IUnknown* layer) {
    ComPtr<ISceneGraphNode> layerNode = LayerNodeOf(build.scene(), layer);
    ComPtr<ISceneGraphNode> group = ContentOf(layerNode.get());
    // Attaching the group the layer node already holds takes it off the node and leaves the node
    // without content, as the next check shows. The group is then free to go under the transform.
    EXPECT_EQ(layerNode->AttachGroup(group.query<ISceneGroupNode>().get()), S_OK);
    EXPECT_FALSE(ContentOf(layerNode.get()));
    ComPtr<ISceneGraphNode> transform = NewNode(SceneNodeKindTransform);
    EXPECT_EQ(transform->AddChild(group.get()), S_OK);
    // Adding the transform last completes the chain layer node, transform, group. Until then the
    // layer node holds nothing.
    EXPECT_EQ(layerNode->AddChild(transform.get()), S_OK);
    return transform.query<ITransformNode>();
  }

  ComPtr<ISceneGraphNodes> nodes;
};

void ExpectBox(IGeoEnvelope* extent, const BoundingBox& expected) {
  // A null extent ends the check here, before BoxOf would read from it.
  ASSERT_TRUE(extent);
  test_support::ExpectNear(expected, BoxOf(extent), 1e-9);
}

TEST_F(SceneNodes, EveryLayerHasATransformableNodeWithAGroupAsContent) {
  // All six layers of the scene are visited, the groups G and G2 and the hidden D included, as
  // visibility has no effect on a layer having a node.
  for (IHostLayer* layer : {a.get(), g.get(), b.get(), g2.get(), c.get(), d.get()}) {
    ComPtr<ISceneGraphNode> node = LayerNodeOf(build.scene(), layer);
    ASSERT_TRUE(node) << NameOf(layer);
    EXPECT_EQ(Kind(node.get()), SceneNodeKindLayer);
    LONG layerKind = -1;
    ASSERT_EQ(node->GetLayerNodeKind(&layerKind), S_OK);
    // The default kind is transformable, which is what lets the library put a transform node under
    // it.
    EXPECT_EQ(layerKind, LayerNodeKindTransformable);
    ComPtr<ISceneGraphNode> content = ContentOf(node.get());
    ASSERT_TRUE(content);
    EXPECT_EQ(Kind(content.get()), SceneNodeKindGroup);
    EXPECT_TRUE(content.query<ISceneGroupNode>());
  }
  // A plain layer's group holds its geometry.
  ComPtr<ISceneGraphNode> geometry = ContentOf(ContentOf(LayerNodeOf(build.scene(), a.get()).get()).get());
  ASSERT_TRUE(geometry);
  EXPECT_EQ(Kind(geometry.get()), SceneNodeKindGeometry);
}

TEST_F(SceneNodes, NodeTreeFollowsTheLayerTree) {
  ComPtr<ISceneGraphNode> root;
  ASSERT_EQ(nodes->GetRootNode(root.put()), S_OK);
  // Top-level layer nodes are direct children of the root. Members of a group layer lie one step
  // deeper, in the group that is its node's content.
  ASSERT_EQ(ChildCount(root.get()), 3);
  const IHostLayer* top[] = {a.get(), g.get(), d.get()};
  for (LONG i = 0; i < 3; ++i)
    EXPECT_EQ(Child(root.get(), i).get(), LayerNodeOf(build.scene(), const_cast<IHostLayer*>(top[i])).get());
  ComPtr<ISceneGraphNode> members = ContentOf(LayerNodeOf(build.scene(), g.get()).get());
  // C is not counted here, because it belongs to G2 and so lies in that node's own group.
  ASSERT_EQ(ChildCount(members.get()), 2);
  // The host returns the same pointer for a node each time, so raw pointers of the same interface
  // type can be compared.
  EXPECT_EQ(Child(members.get(), 0).get(), LayerNodeOf(build.scene(), b.get()).get());
  EXPECT_EQ(Child(members.get(), 1).get(), LayerNodeOf(build.scene(), g2.get()).get());
}

TEST_F(SceneNodes, LayerOfNoSceneHasNoNode) {
  ComPtr<IHostLayer> stranger;
  ASSERT_EQ(vistaro::CreateLayer(u"stranger", stranger.put()), S_OK);
  ComPtr<ISceneGraphNode> node;
  // A layer of no scene gives S_FALSE and a null node here, whereas the scene graph's per-layer
  // calls refuse the same layer with E_INVALIDARG. A caller must test the node and not just for
  // failure.
  EXPECT_EQ(nodes->GetLayerNode(stranger.get(), node.put()), S_FALSE);
  EXPECT_FALSE(node);
  EXPECT_EQ(nodes->GetLayerNode(nullptr, node.put()), E_INVALIDARG);
  EXPECT_EQ(nodes->GetLayerNode(a.get(), nullptr), E_POINTER);
}

TEST_F(SceneNodes, ExtentsCoverTheLayersBelow) {
  ExpectBox(NodeExtent(LayerNodeOf(build.scene(), a.get()).get()).get(), {0, 0, 0, 10, 10, 5});
  // B has no extent, so this box comes from G's other member, G2, and the layer C inside it.
  ExpectBox(NodeExtent(LayerNodeOf(build.scene(), g.get()).get()).get(), {-20, 30, 1, -10, 40, 2});
  ComPtr<ISceneGraphNode> root;
  nodes->GetRootNode(root.put());
  // The root's box is the union of the two above: x from -20 (G) to 10 (A), y from 0 (A) to 40
  // (G), z from 0 to 5 (A).
  ExpectBox(NodeExtent(root.get()).get(), {-20, 0, 0, 10, 40, 5});
  // B has no extent of its own.
  ComPtr<IGeoEnvelope> none;
  // Having no extent is S_FALSE with a null envelope, while an invalid selector such as the 0
  // below is an error.
  EXPECT_EQ(LayerNodeOf(build.scene(), b.get())->GetExtent(SceneNodeExtentAll, none.put()), S_FALSE);
  EXPECT_FALSE(none);
  EXPECT_EQ(root->GetExtent(0, none.put()), E_INVALIDARG);
}

TEST_F(SceneNodes, TransformNodeMovesTheExtentOfWhatItHolds) {
  ComPtr<ITransformNode> transform = InsertTransform(a.get());
  ASSERT_TRUE(transform);
  ComPtr<ISceneGraphNode> aNode = LayerNodeOf(build.scene(), a.get());
  EXPECT_EQ(Kind(ContentOf(aNode.get()).get()), SceneNodeKindTransform);
  ExpectBox(NodeExtent(aNode.get()).get(), {0, 0, 0, 10, 10, 5});  // a new node is the identity

  transform->SetTranslation(100, 0, -1);
  // The box 0 to 10 in x moves to 100 to 110, and 0 to 5 in z moves to -1 to 4.
  ExpectBox(NodeExtent(aNode.get()).get(), {100, 0, -1, 110, 10, 4});
  transform->SetScale(2, 2, 2);
  transform->SetCenter(5, 5, 0);  // scaled about (5, 5, 0), then moved
  // Scaling by 2 about 5 takes x from 0..10 to -5..15, and the translation of 100 then gives
  // 95..115. In y there is no translation, so -5..15 stays. In z the center is 0, so 0..5 becomes
  // 0..10 and moves down to -1..9.
  ExpectBox(NodeExtent(aNode.get()).get(), {95, -5, -1, 115, 15, 9});
  transform->SetEnabled(VARIANT_FALSE);  // drawn as the identity
  ExpectBox(NodeExtent(aNode.get()).get(), {0, 0, 0, 10, 10, 5});
  // The extent of a node inside counts the transforms above it.
  transform->SetEnabled(VARIANT_TRUE);
  // Reset clears the scale, center and translation set above, so the next box shows the rotation
  // alone.
  transform->Reset(VARIANT_TRUE, VARIANT_TRUE, 0, 0, 0);
  transform->SetRotation(90, 0, 0);  // z first: a quarter turn about the z axis
  // The way down starts at the transform node, which is now the layer node's content. Its child is
  // the group, and the group's child is the geometry.
  ComPtr<ISceneGraphNode> geometry =
      Child(Child(ContentOf(aNode.get()).get(), 0).get(), 0);  // transform / group / geometry
  // A quarter turn takes (x, y) to (-y, x). The corner (10, 10) goes to (-10, 10), so x runs from
  // -10 to 0 and y from 0 to 10, while z is unchanged.
  ExpectBox(NodeExtent(geometry.get()).get(), {-10, 0, 0, 0, 10, 5});
}

TEST_F(SceneNodes, TransformNodeStartsAsEnabledIdentityAndResets) {
  ComPtr<ITransformNode> transform = NewNode(SceneNodeKindTransform).query<ITransformNode>();
  ASSERT_TRUE(transform);
  VARIANT_BOOL enabled = VARIANT_FALSE;
  double x = -1, y = -1, z = -1;
  ASSERT_EQ(transform->GetEnabled(&enabled), S_OK);
  EXPECT_EQ(enabled, VARIANT_TRUE);
  transform->GetScale(&x, &y, &z);
  // The scale of an identity is 1 and not 0, unlike the translation and the rotation.
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{1, 1, 1}));

  // Three different angles are used, so values stored or returned in another order would be
  // noticed.
  transform->SetRotation(30, 20, 10);  // z, y, x
  double rz = 0, ry = 0, rx = 0;
  transform->GetRotation(&rz, &ry, &rx);
  EXPECT_EQ((WKSPointZ{rz, ry, rx}), (WKSPointZ{30, 20, 10}));
  transform->SetScale(3, 3, 3);
  transform->SetCenter(1, 1, 1);
  // The first flag is FALSE and the scale stays at 3. The second is TRUE and the rotation goes
  // back to 0. The three numbers become the new translation, and the center returns to the origin.
  ASSERT_EQ(transform->Reset(VARIANT_FALSE, VARIANT_TRUE, 7, 8, 9), S_OK);
  transform->GetScale(&x, &y, &z);
  EXPECT_EQ(x, 3);  // kept
  transform->GetRotation(&rz, &ry, &rx);
  EXPECT_EQ(rz + ry + rx, 0);
  transform->GetTranslation(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{7, 8, 9}));
  transform->GetCenter(&x, &y, &z);
  EXPECT_EQ((WKSPointZ{x, y, z}), (WKSPointZ{0, 0, 0}));
  VARIANT_BOOL changing = VARIANT_TRUE;
  transform->GetChanging(&changing);
  EXPECT_EQ(changing, VARIANT_FALSE);
}

TEST_F(SceneNodes, AttachGroupMovesTheGeometryIntoANewGroup) {
  ComPtr<ISceneGraphNode> aNode = LayerNodeOf(build.scene(), a.get());
  // The old group and its geometry are fetched before the move, because afterwards they cannot be
  // reached through the layer node.
  ComPtr<ISceneGraphNode> oldGroup = ContentOf(aNode.get());
  ComPtr<ISceneGraphNode> geometry = Child(oldGroup.get(), 0);
  ComPtr<ISceneGroupNode> fresh;
  ASSERT_EQ(nodes->CreateGroupNode(fresh.put()), S_OK);
  // With a group other than its own, the layer node hands over what its old group held. The new
  // group is not made the content: the node is left empty and the caller has to put the group back
  // into the tree.
  ASSERT_EQ(aNode->AttachGroup(fresh.get()), S_OK);
  EXPECT_FALSE(ContentOf(aNode.get()));
  ComPtr<ISceneGraphNode> freshNode = fresh.query<ISceneGraphNode>();
  EXPECT_EQ(Child(freshNode.get(), 0).get(), geometry.get());
  // The geometry was moved and not copied, so the old group has nothing left.
  EXPECT_EQ(ChildCount(oldGroup.get()), 0);
}

TEST_F(SceneNodes, AttachGroupRefusesWhatWouldCutTheTree) {
  ComPtr<ISceneGraphNode> aNode = LayerNodeOf(build.scene(), a.get());
  ComPtr<ISceneGraphNode> root;
  nodes->GetRootNode(root.put());
  EXPECT_EQ(aNode->AttachGroup(root.query<ISceneGroupNode>().get()), E_INVALIDARG);  // an ancestor
  EXPECT_EQ(aNode->AttachGroup(nullptr), E_INVALIDARG);
  // The members' group of G lies inside G's own node.
  ComPtr<ISceneGraphNode> gNode = LayerNodeOf(build.scene(), g.get());
  ComPtr<ISceneGraphNode> inside = ContentOf(LayerNodeOf(build.scene(), g2.get()).get());
  EXPECT_EQ(gNode->AttachGroup(inside.query<ISceneGroupNode>().get()), E_INVALIDARG);
  // Only layer nodes attach groups.
  ComPtr<ISceneGroupNode> fresh;
  nodes->CreateGroupNode(fresh.put());
  // The code is E_FAIL and not E_INVALIDARG: the new group would be a good argument, but the root
  // is the wrong kind of node for this call.
  EXPECT_EQ(root->AttachGroup(fresh.get()), E_FAIL);
  // The root's box is the same as in the untouched scene, so the refused calls did not detach
  // anything before failing.
  ExpectBox(NodeExtent(root.get()).get(), {-20, 0, 0, 10, 40, 5});  // nothing moved
}

TEST_F(SceneNodes, AddChildKeepsTheGraphATree) {
  ComPtr<ISceneGraphNode> root;
  nodes->GetRootNode(root.put());
  ComPtr<ISceneGraphNode> group = ContentOf(LayerNodeOf(build.scene(), a.get()).get());
  EXPECT_EQ(group->AddChild(root.get()), E_INVALIDARG);  // would make a cycle
  // A node under itself is the shortest cycle and is refused like the longer one above.
  EXPECT_EQ(group->AddChild(group.get()), E_INVALIDARG);
  EXPECT_EQ(group->AddChild(nullptr), E_INVALIDARG);
  // A layer object is not a node, so the query gives null and the call is refused for that.
  EXPECT_EQ(group->AddChild(a.query<ISceneGraphNode>().get()), E_INVALIDARG);

  // A node added elsewhere leaves its old parent.
  ComPtr<ISceneGraphNode> first = NewNode(SceneNodeKindGroup);
  ComPtr<ISceneGraphNode> second = NewNode(SceneNodeKindGroup);
  ComPtr<ISceneGraphNode> leaf = NewNode(SceneNodeKindOther);
  ASSERT_EQ(first->AddChild(leaf.get()), S_OK);
  // The leaf already has a parent, and the call still succeeds. A node has one parent at a time,
  // so adding it elsewhere is a move.
  ASSERT_EQ(second->AddChild(leaf.get()), S_OK);
  EXPECT_EQ(ChildCount(first.get()), 0);
  EXPECT_EQ(ChildCount(second.get()), 1);
  ComPtr<ISceneGraphNode> none;
  // An empty group answers S_FALSE when asked for its content, but index 0 lies outside its
  // children and is an error.
  EXPECT_EQ(first->GetContent(none.put()), S_FALSE);
  EXPECT_EQ(first->GetChild(0, none.put()), E_INVALIDARG);
}

TEST_F(SceneNodes, LayerNodeAddChildReplacesItsContent) {
  ComPtr<ISceneGraphNode> aNode = LayerNodeOf(build.scene(), a.get());
  ComPtr<ISceneGraphNode> replacement = NewNode(SceneNodeKindGroup);
  // A layer node holds a single content node, so AddChild swaps it and the count stays 1. On a
  // group, children add up, as the two members of G show.
  ASSERT_EQ(aNode->AddChild(replacement.get()), S_OK);
  EXPECT_EQ(ContentOf(aNode.get()).get(), replacement.get());
  EXPECT_EQ(ChildCount(aNode.get()), 1);
}

TEST_F(SceneNodes, CreateNodeMakesTheKindsAHostDriverMayAskFor) {
  struct Case {
    LONG kind;
    HRESULT result;
    bool group, transform;
  };
  // A row gives the kind asked for, the expected result, and whether the node answers
  // ISceneGroupNode and ITransformNode. The layer kind is refused just like the unknown 99: layer
  // nodes come into being with their layers.
  const Case cases[] = {
      {SceneNodeKindOther, S_OK, false, false},      {SceneNodeKindGroup, S_OK, true, false},
      {SceneNodeKindGeometry, S_OK, false, false},   {SceneNodeKindTransform, S_OK, false, true},
      {SceneNodeKindLayer, E_INVALIDARG, false, false}, {99, E_INVALIDARG, false, false},
  };
  for (const Case& c : cases) {
    ComPtr<ISceneGraphNode> node;
    ASSERT_EQ(nodes->CreateNode(c.kind, node.put()), c.result) << c.kind;
    // A refused kind must leave the pointer null, and there is no node to query, so the rest of
    // the checks are skipped.
    if (FAILED(c.result)) {
      EXPECT_FALSE(node);
      continue;
    }
    EXPECT_EQ(Kind(node.get()), c.kind);
    EXPECT_EQ(bool(node.query<ISceneGroupNode>()), c.group) << c.kind;
    EXPECT_EQ(bool(node.query<ITransformNode>()), c.transform) << c.kind;
    // Each kind that can be created answers ISceneNode, the interface RefreshNode takes.
    EXPECT_TRUE(node.query<ISceneNode>());
  }
  EXPECT_EQ(nodes->CreateNode(SceneNodeKindGroup, nullptr), E_POINTER);
}

TEST_F(SceneNodes, RefreshIsCountedPerNode) {
  ComPtr<ISceneGraphNode> aNode = LayerNodeOf(build.scene(), a.get());
  ASSERT_EQ(nodes->RefreshNode(aNode.query<ISceneNode>().get()), S_OK);
  // Refreshing twice without a change in between gives 2, so the calls are counted and not merged.
  ASSERT_EQ(nodes->RefreshNode(aNode.query<ISceneNode>().get()), S_OK);
  LONG count = 0;
  ASSERT_EQ(aNode.query<IVistaroNode>()->GetRefreshCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(LayerNodeOf(build.scene(), b.get()).query<IVistaroNode>()->GetRefreshCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(nodes->RefreshNode(nullptr), E_INVALIDARG);
  EXPECT_EQ(nodes->RefreshNode(reinterpret_cast<ISceneNode*>(a.get())), E_INVALIDARG);
}

TEST_F(SceneNodes, MembersAddedUnderATransformedGroupLayerGoBelowTheTransform) {
  ComPtr<ITransformNode> transform = InsertTransform(g.get());
  transform->SetTranslation(0, 0, 10);
  const BoundingBox box{1, 1, 0, 2, 2, 1};
  // The transform is already in place when E is added. The host must find the members' group below
  // it and not put E directly under the layer node.
  ComPtr<IHostLayer> e = build.Layer(u"E", g.get(), &box);
  ASSERT_TRUE(e);
  // E's own box has z from 0 to 1. The transform above it lifts that by 10, which gives 10 to 11.
  ExpectBox(NodeExtent(LayerNodeOf(build.scene(), e.get()).get()).get(), {1, 1, 10, 2, 2, 11});
  // Before the transform, G's members span x -20..2, y 1..40 and z 0..2, E included. Lifting by 10
  // changes only z, to 10..12.
  ExpectBox(NodeExtent(LayerNodeOf(build.scene(), g.get()).get()).get(), {-20, 1, 10, 2, 40, 12});
}

// What the library's find-or-insert of a layer's transform node (AnimationTypeLayer::
// ResetObject) leaves in the host: layer node -> transform node -> group -> what the
// layer node held before.
class LibraryTransformInsert : public SceneNodes {
 protected:
  void SetUp() override {
    // The base SetUp builds the scene and its layers, which Reset uses.
    SceneNodes::SetUp();
    type = ObCreate<IAnimationType>(CLSID_AnimationTypeLayer);
    ASSERT_TRUE(type);
  }
  // The layer travels in a Variant that lives until the call returns. The scene is the real one,
  // with no recording wrapper around it.
  HRESULT Reset(IUnknown* layer) { return type->ResetObject(build.scene(), Variant(layer).get()); }

  ComPtr<IAnimationType> type;
};

TEST_F(LibraryTransformInsert, GroupLayerKeepsItsMembersGroupUnderTheTransform) {
  ComPtr<ISceneGraphNode> gNode = LayerNodeOf(build.scene(), g.get());
  // The group is fetched before the reset, so it can be compared with what lies under the
  // transform afterwards.
  ComPtr<ISceneGraphNode> members = ContentOf(gNode.get());
  ASSERT_EQ(Reset(g.get()), S_OK);
  ComPtr<ISceneGraphNode> transform = ContentOf(gNode.get());
  ASSERT_TRUE(transform);
  EXPECT_EQ(Kind(transform.get()), SceneNodeKindTransform);
  // The transform took the group's place, so the layer node still has one child and not two.
  EXPECT_EQ(ChildCount(gNode.get()), 1);
  ASSERT_EQ(ChildCount(transform.get()), 1);
  EXPECT_EQ(Child(transform.get(), 0).get(), members.get());  // the same group, moved
  // The members stayed in their group, with B still the first, so the group was moved as a whole.
  EXPECT_EQ(Child(members.get(), 0).get(), LayerNodeOf(build.scene(), b.get()).get());
  // The inserted transform is the identity, so the box is the same as in the untouched scene.
  ExpectBox(NodeExtent(gNode.get()).get(), {-20, 30, 1, -10, 40, 2});

  // A second reset finds the node: nothing more is inserted.
  ASSERT_EQ(Reset(g.get()), S_OK);
  // The same transform node is still the content. A second insertion would have put another one
  // above it.
  EXPECT_EQ(ContentOf(gNode.get()).get(), transform.get());
  EXPECT_EQ(ContentOf(transform.get()).get(), members.get());
}

TEST_F(LibraryTransformInsert, ContentThatIsNoGroupGoesIntoANewGroup) {
  ComPtr<ISceneGraphNode> aNode = LayerNodeOf(build.scene(), a.get());
  ComPtr<ISceneGraphNode> geometry = Child(ContentOf(aNode.get()).get(), 0);
  // This takes the geometry out of its group and puts it in the group's place, which gives the
  // library a content node that is not a group.
  ASSERT_EQ(aNode->AddChild(geometry.get()), S_OK);  // the geometry itself as the content
  ASSERT_EQ(Reset(a.get()), S_OK);
  ComPtr<ISceneGraphNode> transform = ContentOf(aNode.get());
  ASSERT_EQ(Kind(transform.get()), SceneNodeKindTransform);
  ComPtr<ISceneGraphNode> group = ContentOf(transform.get());
  ASSERT_TRUE(group);
  // The library had no group to move, so there is a new one between the transform and the
  // geometry. The chain has the same form as for a layer that started with a group.
  EXPECT_TRUE(group.query<ISceneGroupNode>());
  EXPECT_EQ(ContentOf(group.get()).get(), geometry.get());
  // The geometry is two steps deeper than before, yet its box has not moved.
  ExpectBox(NodeExtent(aNode.get()).get(), {0, 0, 0, 10, 10, 5});
}

}  // namespace
