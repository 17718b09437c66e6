// The recording wrappers: calls forwarded to the real host and logged in order, wrapped
// arguments unwrapped, identities kept, and the library's own call sequence of
// AnimationTypeLayer::ResetObject recorded through them.
#include "vistaro_support.h"

#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/classes.h"
#include "vistaro/recording.h"

using namespace vistaro_test;
using vistaro::recording::Recorder;
using Calls = std::vector<std::string>;

namespace {

// A Recorder wraps the host's scene and layer, and objects reached through a wrapper come back
// wrapped as well, so a call made on them is both carried out and logged. The fixture keeps the
// real layer beside its wrapper: tests act through the wrapper, then check the log and the real
// object. Set-up work done directly on real objects leaves no log entry. Since the log grows until
// Clear is called, a test that compares the whole list must count the GetSceneGraph entry made by
// RecordedSceneGraph. The last test passes the wrappers to the library and so records the calls
// the library makes itself.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the members
    // without checking them again.
    ASSERT_TRUE(build);
    const BoundingBox box{0, 0, 0, 10, 10, 5};
    // The layer goes in through the builder's real scene before anything is wrapped, so the log
    // starts empty.
    realLayer = build.Layer(u"A", nullptr, &box);
    ASSERT_TRUE(realLayer);
    scene = recorder.Wrap(build.scene());
    layer = recorder.Wrap(realLayer.get());
    ASSERT_TRUE(scene && layer);
  }
  // Each call adds "scene.GetSceneGraph()" to the log, which is why the expected lists begin with
  // that entry.
  ComPtr<IHostSceneGraph> RecordedSceneGraph() {
    ComPtr<IHostSceneGraph> sg;
    EXPECT_EQ(scene->GetSceneGraph(sg.put()), S_OK);
    return sg;
  }

  // Members are destroyed in reverse order: the wrappers are released first, then the recorder,
  // and the scene last. Keep this order when adding members.
  vistaro::SceneBuilder build;
  Recorder recorder;
  ComPtr<IHostLayer> realLayer;
  ComPtr<IHostScene> scene;
  ComPtr<IHostLayer> layer;
};

TEST_F(Recording, CallsAreForwardedAndLoggedInOrder) {
  ComPtr<IHostSceneGraph> sg = RecordedSceneGraph();
  ASSERT_TRUE(sg);
  // This changes the layer's own flag and the next call changes the scene graph's flag for that
  // layer. They are two states, and both are checked on the real objects below.
  ASSERT_EQ(layer->SetVisible(VARIANT_FALSE), S_OK);
  ASSERT_EQ(sg->SetLayerVisible(layer.get(), VARIANT_FALSE), S_OK);  // the wrapper: unwrapped
  ASSERT_EQ(sg->SetLayerDirty(layer.get(), VARIANT_TRUE), S_OK);
  LONG percent = -1;
  ASSERT_EQ(sg->GetLayerTransparency(layer.get(), &percent), S_OK);
  ASSERT_EQ(sg->SetVerticalExaggeration(2.5), S_OK);
  ASSERT_EQ(sg->SetBackgroundColor(1.0f, 0.5f, 0.0f), S_OK);

  // An entry is the target, the call and its input arguments. Layers are written by name, flags as
  // TRUE or FALSE and numbers without trailing zeros, while outputs such as the percent are left
  // out.
  EXPECT_EQ(recorder.TargetedCalls(),
            (Calls{"scene.GetSceneGraph()", "A.SetVisible(FALSE)", "sg.SetLayerVisible(A, FALSE)",
                   "sg.SetLayerDirty(A, TRUE)", "sg.GetLayerTransparency(A)",
                   "sg.SetVerticalExaggeration(2.5)", "sg.SetBackgroundColor(1, 0.5, 0)"}));
  // The real objects changed.
  ComPtr<IHostSceneGraph> real = SceneGraphOf(build.scene());
  // The flag starts at the opposite of what is expected, and the dirty check that follows flips it
  // again, so a call that wrote nothing would fail.
  VARIANT_BOOL flag = VARIANT_TRUE;
  ASSERT_EQ(real->GetLayerVisible(realLayer.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ASSERT_EQ(real->GetLayerDirty(realLayer.get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  ASSERT_EQ(realLayer->GetVisible(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  double factor = 0;
  ASSERT_EQ(real->GetVerticalExaggeration(&factor), S_OK);
  EXPECT_EQ(factor, 2.5);

  recorder.Clear();
  EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(Recording, WrappersKeepTheIdentityOfWhatTheyStandFor) {
  // Wrapping the same object again returns the same pointer, so pointers to wrappers can be
  // compared directly.
  EXPECT_EQ(recorder.Wrap(realLayer.get()).get(), layer.get());  // one wrapper per object
  EXPECT_EQ(recorder.Wrap(layer.get()).get(), layer.get());      // a wrapper stays itself
  EXPECT_TRUE(com_same_object(Recorder::Unwrap(layer.get()).get(), realLayer.get()));
  // A wrapper has a COM identity of its own. Code that must reach the host's object has to go
  // through Unwrap.
  EXPECT_FALSE(com_same_object(layer.get(), realLayer.get()));

  // The scene lists the same wrapper the test holds.
  ComPtr<IHostLayerEnum> layers;
  ASSERT_EQ(scene->GetLayers(nullptr, VARIANT_TRUE, layers.put()), S_OK);
  ComPtr<IHostLayer> listed;
  ASSERT_EQ(layers->Next(listed.put()), S_OK);
  EXPECT_TRUE(com_same_object(listed.get(), layer.get()));
  // At the end the pointer is set to null, although it held the layer from the call before.
  EXPECT_EQ(layers->Next(listed.put()), S_FALSE);
  EXPECT_FALSE(listed);

  // The layer node handed out twice is one wrapper, known by its layer.
  ComPtr<ISceneGraphNodes> nodes = RecordedSceneGraph().query<ISceneGraphNodes>();
  ASSERT_TRUE(nodes);
  ComPtr<ISceneGraphNode> first, second;
  // The layer is passed once as the wrapper and once as the real object. Both lead to the same
  // node and so to the same node wrapper.
  ASSERT_EQ(nodes->GetLayerNode(layer.get(), first.put()), S_OK);
  ASSERT_EQ(nodes->GetLayerNode(realLayer.get(), second.put()), S_OK);
  EXPECT_EQ(first.get(), second.get());
  // Log keeps the target apart from the call, and Calls gives the call alone. TargetedCalls joins
  // the two with a dot.
  EXPECT_EQ(recorder.Log().back().target, "sg");
  EXPECT_EQ(recorder.Calls().back(), "GetLayerNode(A)");
}

TEST_F(Recording, WrapperAnswersOnlyWhatTheRealObjectAnswers) {
  vistaro::LayerOptions bare;
  bare.extensions = bare.displayFilter = bare.transparency = bare.nodeTransparency = false;
  // The options are cleared on the real layer, so the wrapper has to take its answers from that
  // object and not from a fixed list.
  ComPtr<IHostLayer> plain = recorder.Wrap(build.Layer(u"Bare", bare).get());
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain.query<IHostLayerExtent>());
  EXPECT_FALSE(plain.query<ILayerExtensions>());
  EXPECT_FALSE(plain.query<ILayerDisplayFilter>());
  EXPECT_FALSE(plain.query<ILayerTransparency>());
  // Layer A was built with the default options and serves as the counterpart, showing that the
  // wrapper can answer this interface.
  EXPECT_TRUE(layer.query<ILayerTransparency>());

  ComPtr<ISceneGraphNodes> nodes = RecordedSceneGraph().query<ISceneGraphNodes>();
  ComPtr<ISceneGraphNode> bareNode, aNode;
  ASSERT_EQ(nodes->GetLayerNode(plain.get(), bareNode.put()), S_OK);
  ASSERT_EQ(nodes->GetLayerNode(layer.get(), aNode.put()), S_OK);
  // The same rule holds for nodes: the bare layer was built without node transparency, and the
  // wrapper of its node says so.
  EXPECT_FALSE(bareNode.query<INodeTransparency>());
  EXPECT_TRUE(aNode.query<INodeTransparency>());
  // A layer node is neither a transform nor a group. The group is its content, one step further
  // down.
  EXPECT_FALSE(aNode.query<ITransformNode>());
  EXPECT_FALSE(aNode.query<ISceneGroupNode>());
  EXPECT_TRUE(ContentOf(aNode.get()).query<ISceneGroupNode>());
}

TEST_F(Recording, ArgumentsAreWrittenReadably) {
  ComPtr<ILayer3DProperties> properties;
  // The extension and the symbol are added to the real layer, so neither addition appears in the
  // expected log.
  ASSERT_EQ(vistaro::AddLayer3DProperties(realLayer.get(), VARIANT_TRUE, VARIANT_FALSE,
                                          properties.put()),
            S_OK);
  ASSERT_EQ(vistaro::AddSymbol(realLayer.get(), 7, true, nullptr), S_OK);
  ComPtr<IHostSceneGraph> sg = RecordedSceneGraph();

  LONG count = 0;
  ComPtr<ILayerExtensions> extensions = layer.query<ILayerExtensions>();
  ASSERT_EQ(extensions->GetExtensionCount(&count), S_OK);
  ComPtr<IUnknown> extension;
  // The extension is handed out as a wrapper too. It has no name, so the log calls it by its kind
  // and a number, "extension#1".
  ASSERT_EQ(extensions->GetExtension(0, extension.put()), S_OK);
  ComPtr<ILayer3DProperties> recorded = extension.query<ILayer3DProperties>();
  ASSERT_TRUE(recorded);
  VARIANT_BOOL flag = 0;
  ASSERT_EQ(recorded->GetSymbolFlag1(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);

  ComPtr<IObjectArray> symbols;
  ComPtr<ILongArray> ids;
  ASSERT_EQ(sg->GetLayerSymbols(layer.get(), symbols.put(), ids.put()), S_OK);
  ComPtr<IUnknown> entry;
  ASSERT_EQ(symbols->GetItem(0, entry.put()), S_OK);
  // In the log "symbol 7, 7" is two arguments: the symbol object, written with its id, and then
  // the id passed separately.
  ASSERT_EQ(sg->SetSymbolTransparency(entry.query<IHostSymbol>().get(), 7, VARIANT_TRUE,
                                      VARIANT_FALSE, 40, 0),
            S_OK);
  ComPtr<ITransparencyFilter> filter = ObCreate<ITransparencyFilter>(CLSID_TransparencyFilter);
  ASSERT_TRUE(filter);
  // The filter itself is not wrapped, so this call is not logged. The alpha shows up later, as the
  // text by which SetDisplayFilter writes its argument.
  filter->SetAlpha(153);
  ComPtr<ILayerDisplayFilter> display = layer.query<ILayerDisplayFilter>();
  ASSERT_EQ(display->SetDisplayFilter(filter.get()), S_OK);
  ASSERT_EQ(display->SetDisplayFilter(nullptr), S_OK);
  ASSERT_EQ(layer.query<ILayerTransparency>()->SetTransparency(40), S_OK);
  // A vector is written by its components, and 0.25 is exact in binary, so its text is short.
  ComPtr<IGeoVector3D> sun = test_support::MakeVector(0, 0.25, 1);
  ASSERT_EQ(sg->SetSunVector(sun.get()), S_OK);

  EXPECT_EQ(recorder.TargetedCalls(),
            (Calls{"scene.GetSceneGraph()", "A.GetExtensionCount()", "A.GetExtension(0)",
                   "extension#1.GetSymbolFlag1()", "sg.GetLayerSymbols(A)",
                   "sg.SetSymbolTransparency(symbol 7, 7, TRUE, FALSE, 40, 0)",
                   "A.SetDisplayFilter(alpha 153)", "A.SetDisplayFilter(null)",
                   "A.SetTransparency(40)", "sg.SetSunVector(0, 0.25, 1)"}));
}

TEST_F(Recording, HostInspectionIsForwardedWithoutAnEntry) {
  ComPtr<ISceneGraphNodes> nodes = RecordedSceneGraph().query<ISceneGraphNodes>();
  ComPtr<ISceneGraphNode> transform;
  ASSERT_EQ(nodes->CreateNode(SceneNodeKindTransform, transform.put()), S_OK);
  // Creating the node was logged, so the log is emptied here to let the final check cover the
  // inspection calls alone.
  recorder.Clear();
  LONG refreshes = -1;
  ASSERT_EQ(transform.query<IVistaroNode>()->GetRefreshCount(&refreshes), S_OK);
  EXPECT_EQ(refreshes, 0);
  double matrix[16] = {};
  ASSERT_EQ(transform.query<IVistaroTransform>()->GetMatrix(matrix), S_OK);
  // These four entries are the diagonal of the 4 x 4 matrix. The identity has ones there, which
  // sum to 4, while the zeroed array would give 0 if nothing were written.
  EXPECT_EQ(matrix[0] + matrix[5] + matrix[10] + matrix[15], 4.0);
  ASSERT_EQ(vistaro::AddSymbol(layer.get(), 3, false, nullptr), S_OK);  // through the wrapper
  EXPECT_TRUE(recorder.Calls().empty());
}

// The library's reset of a layer's transform (AnimationTypeLayer::ResetObject) on a layer
// without a transform node puts one in; on the next reset it disables, refreshes and
// resets the node it finds.
TEST_F(Recording, RecordsTheLibrarysResetOfALayer) {
  ComPtr<IAnimationType> type = ObCreate<IAnimationType>(CLSID_AnimationTypeLayer);
  ASSERT_TRUE(type);
  // Both arguments are wrappers, so the scene graph and nodes that the library obtains from them
  // are recorded as well.
  ASSERT_EQ(type->ResetObject(scene.get(), Variant(layer.get()).get()), S_OK);
  // The order matters. Attaching the group the layer node already holds takes it off the node, so
  // it can go under the new transform node, which then becomes the layer node's content.
  // CreateNode(4) asks for the transform kind, and the transform is reset once it is in place.
  EXPECT_EQ(recorder.TargetedCalls(),
            (Calls{"scene.GetSceneGraph()", "sg.GetLayerNode(A)", "node(A).GetLayerNodeKind()",
                   "node(A).GetContent()", "group#1.GetKind()", "node(A).AttachGroup(group#1)",
                   "sg.CreateNode(4)", "transform#1.AddChild(group#1)",
                   "node(A).AddChild(transform#1)", "transform#1.Reset(TRUE, TRUE, 0, 0, 0)"}));

  // Clear drops the entries but not the wrappers, so the node is still transform#1 in the second
  // list.
  recorder.Clear();
  ASSERT_EQ(type->ResetObject(scene.get(), Variant(layer.get()).get()), S_OK);
  // The content is now a transform node, so nothing is attached, created or added. The node is
  // disabled and refreshed before it is reset.
  EXPECT_EQ(recorder.TargetedCalls(),
            (Calls{"scene.GetSceneGraph()", "sg.GetLayerNode(A)", "node(A).GetLayerNodeKind()",
                   "node(A).GetContent()", "transform#1.GetKind()", "transform#1.SetEnabled(FALSE)",
                   "sg.RefreshNode(transform#1)", "transform#1.Reset(TRUE, TRUE, 0, 0, 0)"}));

  // The real graph has the structure: layer node -> transform node -> group -> geometry.
  ComPtr<ISceneGraphNode> transform = ContentOf(LayerNodeOf(build.scene(), realLayer.get()).get());
  ASSERT_TRUE(transform);
  EXPECT_EQ(Kind(transform.get()), SceneNodeKindTransform);
  LONG refreshes = 0;
  transform.query<IVistaroNode>()->GetRefreshCount(&refreshes);
  // Two resets give one refresh, because the first one inserted the node without refreshing it.
  EXPECT_EQ(refreshes, 1);
  ComPtr<ISceneGraphNode> group = ContentOf(transform.get());
  ASSERT_TRUE(group);
  EXPECT_EQ(Kind(group.get()), SceneNodeKindGroup);
  EXPECT_EQ(Kind(ContentOf(group.get()).get()), SceneNodeKindGeometry);
}

}  // namespace
