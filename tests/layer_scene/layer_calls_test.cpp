// The fixed sequences of host calls of the layer keyframe and of the layer type's
// ResetObject, seen through the recording wrappers of the reference host: the
// transparency procedure over every channel, the transform procedure of apply with its
// find-or-insert of the transform node, and the refresh of a frame.
#include "layer_scene_support.h"
#include "stratix/interfaces/animation_type.h"
#include "vistaro/recording.h"

#include <string>
#include <vector>

using namespace layer_scene_test;
using Calls = std::vector<std::string>;

namespace {

class LayerCalls : public HostScene {
 protected:
  void SetUp() override {
    HostScene::SetUp();
    recordedScene = recorder.Wrap(scene());
    recordedA = recorder.Wrap(a.get());
    ASSERT_TRUE(recordedScene && recordedA);
  }
  HRESULT Interpolate(IKeyframe* k, LONG property, double time, IKeyframe* next) {
    return k->Interpolate(recordedScene.get(), ObjectArg(recordedA.get()).get(), property, time, next,
                          nullptr, nullptr);
  }
  Calls Recorded() const { return recorder.TargetedCalls(); }

  vistaro::recording::Recorder recorder;
  ComPtr<IHostScene> recordedScene;
  ComPtr<IHostLayer> recordedA;
};

// The whole procedure: the layer's extensions give the symbol flags, the drawing is marked
// dirty, every symbol is updated twice (an entry without IHostSymbol as null), then the
// layer node, the display filter and the layer's own transparency.
TEST_F(LayerCalls, TransparencyProcedureWritesEveryChannelInOrder) {
  ComPtr<IUnknown> plain;
  ASSERT_EQ(vistaro::CreatePlainExtension(plain.put()), S_OK);
  ASSERT_EQ(a.query<ILayerExtensions>()->AddExtension(plain.get()), S_OK);
  ASSERT_EQ(vistaro::AddLayer3DProperties(a.get(), VARIANT_TRUE, VARIANT_FALSE, nullptr), S_OK);
  ASSERT_EQ(vistaro::AddLayer3DProperties(a.get(), VARIANT_FALSE, VARIANT_TRUE, nullptr), S_OK);
  ASSERT_EQ(vistaro::AddSymbol(a.get(), 21, true, nullptr), S_OK);
  ASSERT_EQ(vistaro::AddSymbol(a.get(), 22, false, nullptr), S_OK);
  ComPtr<IKeyframe> k = LayerKeyframeAt(0);
  ASSERT_EQ(k->SetLongValue(1, 30), S_OK);

  ASSERT_EQ(Interpolate(k.get(), 1, 0, k.get()), S_OK);
  const Calls symbolPass = {"sg.GetLayerSymbols(A)",
                            "sg.SetSymbolTransparency(symbol 21, 21, TRUE, FALSE, 30, 0)",
                            "sg.SetSymbolTransparency(null, 22, TRUE, FALSE, 30, 0)"};
  Calls expected = {"scene.GetSceneGraph()",
                    "sg.GetLayerTransparency(A)",
                    "A.GetExtensionCount()",
                    "A.GetExtension(0)",
                    "A.GetExtension(1)",
                    "extension#2.GetSymbolFlag1()",
                    "extension#2.GetSymbolFlag2()",
                    "sg.SetLayerDirty(A, TRUE)"};
  expected.insert(expected.end(), symbolPass.begin(), symbolPass.end());
  expected.insert(expected.end(), symbolPass.begin(), symbolPass.end());
  for (const char* call : {"sg.GetLayerNode(A)", "node(A).SetTransparency(30)",
                           "A.SetDisplayFilter(alpha 178)", "A.SetTransparency(30)"})
    expected.push_back(call);
  EXPECT_EQ(Recorded(), expected);
}

// Repeated frames with an unchanged value cost one host call.
TEST_F(LayerCalls, UnchangedTransparencyReturnsAtOnce) {
  ComPtr<IKeyframe> k = LayerKeyframeAt(0), next = LayerKeyframeAt(1);
  k->SetLongValue(1, 40);
  next->SetLongValue(1, 40);
  ASSERT_EQ(Interpolate(k.get(), 1, 0.5, next.get()), S_OK);
  recorder.Clear();
  ASSERT_EQ(Interpolate(k.get(), 1, 0.7, next.get()), S_OK);
  EXPECT_EQ(Recorded(), (Calls{"scene.GetSceneGraph()", "sg.GetLayerTransparency(A)"}));
}

TEST_F(LayerCalls, FilterIsRemovedAtZeroAndSetFromOnePercent) {
  ComPtr<IKeyframe> k = LayerKeyframeAt(0);
  for (const auto& [percent, filter] : {std::pair{1, "alpha 252"}, std::pair{0, "null"},
                                        std::pair{100, "alpha 0"}, std::pair{-1, "null"}}) {
    k->SetLongValue(1, percent);
    recorder.Clear();
    ASSERT_EQ(Interpolate(k.get(), 1, 0, k.get()), S_OK);
    const std::string expected = std::string("A.SetDisplayFilter(") + filter + ")";
    bool found = false;
    for (const std::string& call : Recorded()) found = found || call == expected;
    EXPECT_TRUE(found) << expected;
  }
}

TEST_F(LayerCalls, ALayerWithoutExtensionsStopsAfterReadingTheTransparency) {
  vistaro::LayerOptions options;
  options.extensions = false;
  ComPtr<IHostLayer> bare = recorder.Wrap(build.Layer(u"Bare", options).get());
  ComPtr<IKeyframe> k = LayerKeyframeAt(0);
  k->SetLongValue(1, 10);
  EXPECT_EQ(k->Interpolate(recordedScene.get(), ObjectArg(bare.get()).get(), 1, 0, k.get(), nullptr, nullptr),
            E_FAIL);
  EXPECT_EQ(Recorded(), (Calls{"scene.GetSceneGraph()", "sg.GetLayerTransparency(Bare)"}));
}

// Apply of a new keyframe to a layer without a transform node: visibility, the
// transparency (already 0: one call), the transform node inserted between the layer node
// and its group, then enabled, reset, the four point properties (the rotation as z, y, x),
// not changing, one refresh.
TEST_F(LayerCalls, ApplyInsertsTheTransformNodeAndWritesThePlacement) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->SetPointValue(4, MakePoint({10, 20, 30}).get()), S_OK);
  ASSERT_EQ(k->ApplyToObject(recordedScene.get(), ObjectArg(recordedA.get()).get()), S_OK);
  EXPECT_EQ(Recorded(), (Calls{
                            "scene.GetSceneGraph()",
                            "A.SetVisible(TRUE)",
                            "sg.SetLayerVisible(A, TRUE)",
                            "sg.GetLayerTransparency(A)",
                            "sg.GetLayerNode(A)",
                            "node(A).GetLayerNodeKind()",
                            "node(A).GetContent()",
                            "group#1.GetKind()",
                            "node(A).AttachGroup(group#1)",
                            "sg.CreateNode(4)",
                            "transform#1.AddChild(group#1)",
                            "node(A).AddChild(transform#1)",
                            "transform#1.Reset(TRUE, TRUE, 0, 0, 0)",
                            "transform#1.SetEnabled(TRUE)",
                            "transform#1.Reset(TRUE, TRUE, 0, 0, 0)",
                            "transform#1.SetTranslation(0, 0, 0)",
                            "transform#1.SetScale(1, 1, 1)",
                            "transform#1.SetRotation(30, 20, 10)",
                            "transform#1.SetCenter(0, 0, 0)",
                            "transform#1.SetChanging(FALSE)",
                            "sg.RefreshNode(transform#1)",
                        }));
}

// A transform node already in place is found, not inserted again; only the active point
// properties are written.
TEST_F(LayerCalls, ApplyFindsTheTransformNodeAlreadyThere) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->ApplyToObject(recordedScene.get(), ObjectArg(recordedA.get()).get()), S_OK);
  ASSERT_EQ(k->SetActiveProperties(MakeLongList({3}).get()), S_OK);
  ASSERT_EQ(k->SetPointValue(3, MakePoint({2, 4, 8}).get()), S_OK);
  recorder.Clear();
  ASSERT_EQ(k->ApplyToObject(recordedScene.get(), ObjectArg(recordedA.get()).get()), S_OK);
  EXPECT_EQ(Recorded(), (Calls{
                            "scene.GetSceneGraph()",
                            "sg.GetLayerNode(A)",
                            "node(A).GetLayerNodeKind()",
                            "node(A).GetContent()",
                            "transform#1.GetKind()",
                            "transform#1.SetEnabled(TRUE)",
                            "transform#1.Reset(TRUE, TRUE, 0, 0, 0)",
                            "transform#1.SetScale(2, 4, 8)",
                            "transform#1.SetChanging(FALSE)",
                            "sg.RefreshNode(transform#1)",
                        }));
}

// Interpolating a point property writes it into the transform node and nothing else;
// the refresh that ends the frame marks it changing and refreshes it.
TEST_F(LayerCalls, InterpolateWritesOnePropertyAndRefreshEndsTheFrame) {
  ComPtr<IKeyframe> k = LayerKeyframeAt(0), next = LayerKeyframeAt(2);
  ASSERT_EQ(k->RefreshObject(recordedScene.get(), ObjectArg(recordedA.get()).get()), S_OK);
  next->SetPointValue(4, MakePoint({0, 90, 40}).get());
  recorder.Clear();
  ASSERT_EQ(Interpolate(k.get(), 4, 1, next.get()), S_OK);
  ASSERT_EQ(k->RefreshObject(recordedScene.get(), ObjectArg(recordedA.get()).get()), S_OK);
  const Calls find = {"sg.GetLayerNode(A)", "node(A).GetLayerNodeKind()", "node(A).GetContent()",
                      "transform#1.GetKind()"};
  Calls expected = {"scene.GetSceneGraph()"};
  expected.insert(expected.end(), find.begin(), find.end());
  expected.push_back("transform#1.SetRotation(20, 45, 0)");
  expected.push_back("scene.GetSceneGraph()");
  expected.insert(expected.end(), find.begin(), find.end());
  expected.push_back("transform#1.SetChanging(TRUE)");
  expected.push_back("sg.RefreshNode(transform#1)");
  EXPECT_EQ(Recorded(), expected);
}

// Visibility is written from this keyframe, onto the layer and then into the scene graph.
TEST_F(LayerCalls, VisibilityGoesToTheLayerThenTheSceneGraph) {
  ComPtr<IKeyframe> k = LayerKeyframeAt(0);
  k->SetBooleanValue(0, VARIANT_FALSE);
  ASSERT_EQ(Interpolate(k.get(), 0, 3, nullptr), S_OK);
  EXPECT_EQ(Recorded(), (Calls{"scene.GetSceneGraph()", "A.SetVisible(FALSE)",
                               "sg.SetLayerVisible(A, FALSE)"}));
}

// The layer type's ResetObject uses the same find-or-insert; on a transform node already
// there it disables it, refreshes it and resets it.
TEST_F(LayerCalls, ResetObjectRestoresTheUnanimatedTransform) {
  ComPtr<IAnimationType> type = ObCreate<IAnimationType>(CLSID_AnimationTypeLayer);
  ASSERT_TRUE(type);
  ASSERT_EQ(type->ResetObject(recordedScene.get(), ObjectArg(recordedA.get()).get()), S_OK);
  const Calls find = {"scene.GetSceneGraph()", "sg.GetLayerNode(A)", "node(A).GetLayerNodeKind()",
                      "node(A).GetContent()"};
  Calls inserted = find;
  for (const char* call :
       {"group#1.GetKind()", "node(A).AttachGroup(group#1)", "sg.CreateNode(4)",
        "transform#1.AddChild(group#1)", "node(A).AddChild(transform#1)",
        "transform#1.Reset(TRUE, TRUE, 0, 0, 0)"})
    inserted.push_back(call);
  EXPECT_EQ(Recorded(), inserted);

  recorder.Clear();
  ASSERT_EQ(type->ResetObject(recordedScene.get(), ObjectArg(recordedA.get()).get()), S_OK);
  Calls again = find;
  for (const char* call : {"transform#1.GetKind()", "transform#1.SetEnabled(FALSE)",
                           "sg.RefreshNode(transform#1)", "transform#1.Reset(TRUE, TRUE, 0, 0, 0)"})
    again.push_back(call);
  EXPECT_EQ(Recorded(), again);
}

// The scene keyframe writes in property order.
TEST_F(LayerCalls, SceneApplyWritesInPropertyOrder) {
  ComPtr<IKeyframe> k = NewSceneKeyframe();
  k->SetDoubleValue(0, 2);
  k->SetLongValue(3, 60);
  k->SetColorValue(4, MakeColor(0x0000FF).get());
  ASSERT_EQ(k->ApplyToObject(recordedScene.get(), ObjectArg(recordedScene.get()).get()), S_OK);
  const Calls calls = Recorded();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "scene.GetSceneGraph()");
  EXPECT_EQ(calls[1], "sg.SetVerticalExaggeration(2)");
  EXPECT_EQ(calls[2].rfind("sg.SetSunVector(", 0), 0u) << calls[2];
  EXPECT_EQ(calls[3], "sg.SetSunContrast(60)");
  EXPECT_EQ(calls[4], "sg.SetBackgroundColor(1, 0, 0)");
}

}  // namespace
