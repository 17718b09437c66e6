// The layer keyframe on a real host layer: ApplyToObject (visibility, the transparency
// channels, the transform node found or inserted under the layer's node), CaptureFromObject
// and RefreshObject, read back from the host's scene graph.
#include "layer_scene_support.h"

using namespace layer_scene_test;

namespace {

// Shared fixture for these tests, adding two helpers to HostScene. Each TEST_F gets a fresh
// instance, so transforms, filters and refresh counts do not carry over from one test to the next.
class LayerApply : public HostScene {
 protected:
  // The temporary made by ObjectArg lives until the end of the full expression, so the pointer
  // from get() stays valid for the whole call. Do not split it into a stored raw pointer.
  HRESULT Apply(IKeyframe* k, IUnknown* layer) { return k->ApplyToObject(scene(), ObjectArg(layer).get()); }
  // Reads visibility from both places where the host keeps it and fails the test when they differ.
  // Both variables start at 7, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a
  // getter that writes nothing cannot pass for a real answer in the callers' comparisons.
  VARIANT_BOOL HostVisible(IHostLayer* layer) {
    VARIANT_BOOL own = 7, graph = 7;
    layer->GetVisible(&own);
    sceneGraph()->GetLayerVisible(layer, &graph);
    EXPECT_EQ(own, graph) << "the layer and the scene graph disagree";
    return own;
  }
};

// The values differ from those of a new keyframe in every property, down to the single point
// components: no offset or angle is 0 and no scale is 1. A property that apply fails to write
// therefore shows up as a mismatch. The components of each point also differ from one another, so
// swapped axes are caught.
const LayerValues kMoved{VARIANT_FALSE, 40, {100, -50, 25}, {2, 3, 0.5}, {10, 20, 30}, {5, 6, 7}};

// The layer is first hidden in both places, so the keyframe's default of visible has to be written
// to both for HostVisible to return VARIANT_TRUE.
TEST_F(LayerApply, NewKeyframeShowsTheLayerAndPutsAnIdentityTransformUnderIt) {
  a->SetVisible(VARIANT_FALSE);
  sceneGraph()->SetLayerVisible(a.get(), VARIANT_FALSE);
  // The layer node's content is remembered before apply. Afterwards the same node must hang under
  // the new transform, which shows that the transform was inserted between the two and did not
  // replace the content.
  ComPtr<ISceneGraphNode> group = ContentOf(LayerNode(scene(), a.get()).get());

  ASSERT_EQ(Apply(NewLayerKeyframe().get(), a.get()), S_OK);

  EXPECT_EQ(HostVisible(a.get()), VARIANT_TRUE);
  ComPtr<ITransformNode> transform = TransformOf(scene(), a.get());
  ASSERT_TRUE(transform);
  EXPECT_EQ(ContentOf(com_query<ISceneGraphNode>(transform.get()).get()).get(), group.get());
  const TransformState s = StateOf(transform.get());
  EXPECT_TRUE(s.enabled);
  EXPECT_FALSE(s.changing);
  EXPECT_EQ(s.translation, (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(s.scale, (WKSPointZ{1, 1, 1}));
  EXPECT_EQ(s.rotation, (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(s.center, (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(RefreshCount(transform.get()), 1);
  // A tolerance of 0 asks for an exact match: with unit scale and zero angles, offsets and center,
  // no rounding error is accepted.
  ExpectNear(TransformMatrix({1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}), MatrixOf(transform.get()),
             0);
  const Transparency t = TransparencyOf(scene(), a.get());
  EXPECT_EQ(t.sceneGraph, 0);
  // Transparency 0 installs no display filter at all, rather than one with full alpha.
  EXPECT_FALSE(t.filter);
}

TEST_F(LayerApply, EveryPropertyReachesTheHost) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  SetLayerValues(k.get(), kMoved);
  ASSERT_EQ(Apply(k.get(), a.get()), S_OK);

  EXPECT_EQ(HostVisible(a.get()), VARIANT_FALSE);
  const Transparency t = TransparencyOf(scene(), a.get());
  EXPECT_EQ(t.sceneGraph, 40);
  EXPECT_EQ(t.node, 40);
  EXPECT_EQ(t.layer, 40);
  EXPECT_TRUE(t.filter);
  EXPECT_EQ(t.alpha, 153);  // 255 - 40 * 2.55
  EXPECT_TRUE(t.dirty);

  ComPtr<ITransformNode> transform = TransformOf(scene(), a.get());
  ASSERT_TRUE(transform);
  const TransformState s = StateOf(transform.get());
  EXPECT_EQ(s.translation, kMoved.translation);
  EXPECT_EQ(s.scale, kMoved.scale);
  // The rotation point (x, y, z) = (10, 20, 30) reaches the host as SetRotation(30, 20, 10).
  EXPECT_EQ(s.rotation, kMoved.rotation);
  EXPECT_EQ(s.center, kMoved.center);
  // The matrix is compared as well as the single values, because it also depends on the order in
  // which scale, rotation, center and translation are combined. The small tolerance allows for
  // rounding in the rotation terms.
  ExpectNear(TransformMatrix(kMoved.scale, kMoved.rotation, kMoved.center, kMoved.translation),
             MatrixOf(transform.get()), 1e-12);
  // The other layers are left alone.
  EXPECT_FALSE(TransformOf(scene(), b.get()));
  EXPECT_EQ(TransparencyOf(scene(), b.get()).sceneGraph, 0);
}

// Apply starts from an identity transform whichever properties are active, so values left by an
// earlier keyframe do not survive. Visibility and transparency have no such reset: when inactive
// they keep what the earlier keyframe wrote.
TEST_F(LayerApply, WithEveryFlagOffTheTransformIsStillResetEnabledAndRefreshed) {
  ComPtr<IKeyframe> moved = NewLayerKeyframe();
  SetLayerValues(moved.get(), kMoved);
  ASSERT_EQ(Apply(moved.get(), a.get()), S_OK);
  ComPtr<ITransformNode> transform = TransformOf(scene(), a.get());
  // Disabled by hand, so that the enabled state checked below can only come from the second apply.
  transform->SetEnabled(VARIANT_FALSE);

  ComPtr<IKeyframe> none = NewLayerKeyframe();
  // An empty list switches off all the properties, including the four points.
  ASSERT_EQ(none->SetActiveProperties(MakeLongList({}).get()), S_OK);
  ASSERT_EQ(Apply(none.get(), a.get()), S_OK);

  EXPECT_EQ(TransformOf(scene(), a.get()).get(), transform.get());  // no second node
  const TransformState s = StateOf(transform.get());
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.translation, (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(s.scale, (WKSPointZ{1, 1, 1}));
  EXPECT_EQ(s.rotation, (WKSPointZ{0, 0, 0}));
  // One refresh from each of the two applies; the second one refreshes although no point property
  // is active.
  EXPECT_EQ(RefreshCount(transform.get()), 2);
  EXPECT_EQ(HostVisible(a.get()), VARIANT_FALSE);  // visibility and transparency untouched
  EXPECT_EQ(TransparencyOf(scene(), a.get()).sceneGraph, 40);
}

// Only the active point properties are written over the reset transform.
TEST_F(LayerApply, InactivePointPropertiesKeepTheIdentity) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  SetLayerValues(k.get(), kMoved);
  // Properties 3 and 5 are the scale and the center. Translation (2) and rotation (4) stay
  // inactive, as do visibility (0) and transparency (1).
  ASSERT_EQ(k->SetActiveProperties(MakeLongList({3, 5}).get()), S_OK);
  ASSERT_EQ(Apply(k.get(), a.get()), S_OK);
  const TransformState s = StateOf(TransformOf(scene(), a.get()).get());
  EXPECT_EQ(s.translation, (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(s.scale, kMoved.scale);
  EXPECT_EQ(s.rotation, (WKSPointZ{0, 0, 0}));
  EXPECT_EQ(s.center, kMoved.center);
  // The keyframe holds VARIANT_FALSE for visibility, but property 0 is inactive, so the layer
  // stays shown.
  EXPECT_EQ(HostVisible(a.get()), VARIANT_TRUE);
}

// The transform goes above the node that holds the group's members, so one transform moves them
// together. The check goes down from the transform to that node and finds the member layer's own
// node as its first child.
TEST_F(LayerApply, AGroupLayerIsMovedWithItsMembers) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->SetPointValue(2, MakePoint({1, 2, 3}).get()), S_OK);
  ASSERT_EQ(Apply(k.get(), g.get()), S_OK);
  ComPtr<ITransformNode> transform = TransformOf(scene(), g.get());
  ASSERT_TRUE(transform);
  ComPtr<ISceneGraphNode> members = ContentOf(com_query<ISceneGraphNode>(transform.get()).get());
  ComPtr<ISceneGraphNode> first;
  ASSERT_EQ(members->GetChild(0, first.put()), S_OK);
  EXPECT_EQ(first.get(), LayerNode(scene(), c.get()).get());
}

// ---- The transparency channels -----------------------------------------------------------

struct TransparencyCase {
  // Not limited to 0..100: the cases below also use -10 and 150.
  LONG percent;
  bool filter;  // a display filter is installed
  SHORT alpha;  // the host's alpha (it keeps alpha within 0..255)
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing parameter as
// "25%" instead of dumping its bytes, so it has to stay in the namespace of TransparencyCase.
void PrintTo(const TransparencyCase& c, std::ostream* os) { *os << c.percent << "%"; }

class LayerTransparency : public LayerApply, public ::testing::WithParamInterface<TransparencyCase> {};

// The percent is stored as given in the scene graph, the node and the layer, even outside 0..100;
// only the alpha is limited. For 150 the three channels hold 150 while the alpha is 0.
TEST_P(LayerTransparency, EveryChannelHoldsThePercent) {
  const TransparencyCase& c = GetParam();
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->SetLongValue(1, c.percent), S_OK);
  ASSERT_EQ(Apply(k.get(), a.get()), S_OK);
  const Transparency t = TransparencyOf(scene(), a.get());
  EXPECT_EQ(t.sceneGraph, c.percent);
  EXPECT_EQ(t.node, c.percent);
  // The layer's channel is compared as a SHORT; the percents used here all fit, so the cast loses
  // nothing.
  EXPECT_EQ(t.layer, SHORT(c.percent));
  EXPECT_EQ(t.filter, c.filter);
  EXPECT_EQ(t.alpha, c.alpha);
}

// The alpha is 255 - percent * 2.55 with the fraction cut off, not rounded: 50 gives 127.5 and
// then 127, and 99 gives 2.55 and then 2, where rounding would give 3. The filter column turns on
// the sign of the percent, so 100 and 150 still have one and -10 has none.
INSTANTIATE_TEST_SUITE_P(
    Percents, LayerTransparency,
    ::testing::Values(TransparencyCase{1, true, 252},     // 252.45: already a filter
                      TransparencyCase{25, true, 191},    // 191.25
                      TransparencyCase{50, true, 127},    // 127.5
                      TransparencyCase{99, true, 2},      // 2.55
                      TransparencyCase{100, true, 0},     // invisible: still a filter
                      TransparencyCase{150, true, 0},     // -127: the host clamps
                      TransparencyCase{-10, false, 255}), // 280: no filter
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so a minus
      // sign is spelled out: -10 becomes "minus10". The names must also be unique within the
      // suite.
      const LONG p = info.param.percent;
      return (p < 0 ? "minus" + std::to_string(-p) : std::to_string(p));
    });

// The first apply installs a filter, so the second one has something to remove. The same keyframe
// is reused with only its percent changed.
TEST_F(LayerApply, TransparencyZeroRemovesTheFilter) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->SetLongValue(1, 100), S_OK);
  ASSERT_EQ(Apply(k.get(), a.get()), S_OK);
  ASSERT_TRUE(TransparencyOf(scene(), a.get()).filter);
  ASSERT_EQ(k->SetLongValue(1, 0), S_OK);
  ASSERT_EQ(Apply(k.get(), a.get()), S_OK);
  const Transparency t = TransparencyOf(scene(), a.get());
  EXPECT_FALSE(t.filter);
  EXPECT_EQ(t.sceneGraph, 0);
  EXPECT_EQ(t.layer, 0);
}

TEST_F(LayerApply, SymbolsGetThePercentAndTheLayersSymbolFlags) {
  ComPtr<IVistaroSymbol> host, plain;
  ASSERT_EQ(vistaro::AddSymbol(a.get(), 11, true, host.put()), S_OK);
  ASSERT_EQ(vistaro::AddSymbol(a.get(), 12, false, plain.put()), S_OK);
  // TRUE and FALSE are the reverse of the flags used for a layer without 3D properties, so a
  // symbol that receives them must have got them from the layer.
  ASSERT_EQ(vistaro::AddLayer3DProperties(a.get(), VARIANT_TRUE, VARIANT_FALSE, nullptr), S_OK);

  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->SetLongValue(1, 35), S_OK);
  ASSERT_EQ(Apply(k.get(), a.get()), S_OK);
  for (IVistaroSymbol* symbol : {host.get(), plain.get()}) {
    // The start values lie outside the expected results, so an output that is left unwritten fails
    // the checks.
    LONG percent = -1, updates = -1;
    VARIANT_BOOL flag1 = 7, flag2 = 7;
    ASSERT_EQ(symbol->GetSymbolState(&percent, &flag1, &flag2, &updates), S_OK);
    EXPECT_EQ(percent, 35);
    EXPECT_EQ(flag1, VARIANT_TRUE);
    EXPECT_EQ(flag2, VARIANT_FALSE);
    EXPECT_EQ(updates, 2);  // the symbol update runs twice
  }
}

// Without 3D properties the flags are FALSE and TRUE; a nonzero first flag counts as TRUE
// and the second is passed as the layer gives it.
TEST_F(LayerApply, SymbolFlagsComeFromTheFirst3DPropertiesExtension) {
  struct Case {
    bool properties;
    VARIANT_BOOL flag1, flag2;
    VARIANT_BOOL expected1, expected2;
  };
  // The second row shows how differently the two flags are treated: 5 is turned into VARIANT_TRUE,
  // while 3 arrives as 3. The first row adds no 3D properties, so its flag inputs are not used.
  const Case cases[] = {{false, 0, 0, VARIANT_FALSE, VARIANT_TRUE},
                        {true, 5, 3, VARIANT_TRUE, 3},
                        {true, VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE, VARIANT_TRUE}};
  int n = 0;
  for (const Case& c : cases) {
    // The layers are named S0, S1 and S2. The increment happens here, so n already counts from 1
    // in the symbol ids (101 to 103) and in the failure messages. The single-character name yields
    // digits only for up to ten cases.
    ComPtr<IHostLayer> layer = build.Layer((u"S" + std::u16string(1, u'0' + n++)).c_str());
    // An extension without 3D properties is added first, so the search has to step past it instead
    // of stopping at the first entry.
    ComPtr<IUnknown> plain;
    ASSERT_EQ(vistaro::CreatePlainExtension(plain.put()), S_OK);
    ASSERT_EQ(layer.query<ILayerExtensions>()->AddExtension(plain.get()), S_OK);
    if (c.properties) {
      ASSERT_EQ(vistaro::AddLayer3DProperties(layer.get(), c.flag1, c.flag2, nullptr), S_OK);
      // A second set of 3D properties acts as a decoy. If the last one won, the second flag would
      // be 9 in both rows that have properties.
      ASSERT_EQ(vistaro::AddLayer3DProperties(layer.get(), VARIANT_TRUE, 9, nullptr), S_OK);
    }
    ComPtr<IVistaroSymbol> symbol;
    ASSERT_EQ(vistaro::AddSymbol(layer.get(), 100 + n, true, symbol.put()), S_OK);
    ComPtr<IKeyframe> k = NewLayerKeyframe();
    k->SetLongValue(1, 10);
    ASSERT_EQ(Apply(k.get(), layer.get()), S_OK);
    LONG percent = -1, updates = -1;
    VARIANT_BOOL flag1 = 7, flag2 = 7;
    symbol->GetSymbolState(&percent, &flag1, &flag2, &updates);
    EXPECT_EQ(flag1, c.expected1) << n;
    EXPECT_EQ(flag2, c.expected2) << n;
  }
}

// ---- Hosts that lack parts -------------------------------------------------------------------

TEST_F(LayerApply, ALayerWithoutExtensionsGetsNoTransparencyButIsStillMoved) {
  vistaro::LayerOptions options;
  // Without extensions the whole transparency step is skipped, including the dirty mark, although
  // the keyframe asks for 40. Visibility and the transform do not depend on it and are still
  // written.
  options.extensions = false;
  ComPtr<IHostLayer> layer = build.Layer(u"NoExtensions", options);
  ASSERT_TRUE(layer);
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  SetLayerValues(k.get(), kMoved);
  ASSERT_EQ(Apply(k.get(), layer.get()), S_OK);
  const Transparency t = TransparencyOf(scene(), layer.get());
  EXPECT_EQ(t.sceneGraph, 0);
  EXPECT_EQ(t.layer, 0);
  EXPECT_FALSE(t.filter);
  EXPECT_FALSE(t.dirty);
  EXPECT_EQ(HostVisible(layer.get()), VARIANT_FALSE);
  ASSERT_TRUE(TransformOf(scene(), layer.get()));
  EXPECT_EQ(StateOf(TransformOf(scene(), layer.get()).get()).translation, kMoved.translation);
}

// Here the layer keeps its extensions but lacks the filter, its own transparency and the node's
// transparency. Each missing channel is passed over by itself: the symbol still gets the 60 and
// the layer is still marked dirty.
TEST_F(LayerApply, MissingOptionalChannelsAreSkipped) {
  vistaro::LayerOptions options;
  options.displayFilter = false;
  options.transparency = false;
  options.nodeTransparency = false;
  ComPtr<IHostLayer> layer = build.Layer(u"Sparse", options);
  ASSERT_TRUE(layer);
  ComPtr<IVistaroSymbol> symbol;
  ASSERT_EQ(vistaro::AddSymbol(layer.get(), 77, true, symbol.put()), S_OK);
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->SetLongValue(1, 60), S_OK);
  ASSERT_EQ(Apply(k.get(), layer.get()), S_OK);
  LONG percent = -1, updates = -1;
  VARIANT_BOOL flag1 = 7, flag2 = 7;
  symbol->GetSymbolState(&percent, &flag1, &flag2, &updates);
  EXPECT_EQ(percent, 60);
  EXPECT_TRUE(TransparencyOf(scene(), layer.get()).dirty);
}

// A layer whose node takes no transform, and a layer of another scene (no node at all):
// apply writes visibility and transparency and answers S_OK; interpolating a point
// property and refreshing fail.
TEST_F(LayerApply, WithoutATransformNodeOnlyApplySucceeds) {
  vistaro::LayerOptions fixed;
  fixed.layerNodeKind = LayerNodeKindNone;
  ComPtr<IHostLayer> pinned = build.Layer(u"Pinned", fixed);
  // A second builder makes a separate scene, so the scene passed to the calls below has no node
  // for this layer.
  vistaro::SceneBuilder other;
  ComPtr<IHostLayer> stranger = other.Layer(u"Stranger");
  ASSERT_TRUE(pinned && stranger);

  ComPtr<IKeyframe> k = LayerKeyframeAt(0);
  SetLayerValues(k.get(), kMoved);
  ComPtr<IKeyframe> next = LayerKeyframeAt(1);
  ComPtr<IKeyframe> clone = NewLayerKeyframe();
  for (IHostLayer* layer : {pinned.get(), stranger.get()}) {
    const Variant object = ObjectArg(layer);
    EXPECT_EQ(k->ApplyToObject(scene(), object.get()), S_OK);
    // Properties 2 to 5 are the points, which need a transform node to be written to. The two
    // weights and the target keyframe are valid, so E_FAIL comes from the missing node.
    for (LONG property = 2; property <= 5; ++property)
      EXPECT_EQ(k->Interpolate(scene(), object.get(), property, 0.5, next.get(), nullptr, nullptr), E_FAIL);
    EXPECT_EQ(k->RefreshObject(scene(), object.get()), E_FAIL);
    EXPECT_EQ(ObjectChanged(k.get()), VARIANT_FALSE);
  }
  // The layer in the scene had its visibility and transparency written.
  EXPECT_EQ(HostVisible(pinned.get()), VARIANT_FALSE);
  EXPECT_EQ(TransparencyOf(scene(), pinned.get()).sceneGraph, 40);
  // The node's content is still the plain group, so the failed attempts left no transform behind.
  EXPECT_EQ(KindOf(ContentOf(LayerNode(scene(), pinned.get()).get()).get()), SceneNodeKindGroup);
  // Read from the layer alone, since HostVisible would also ask this scene's graph, which has no
  // node for it.
  VARIANT_BOOL visible = VARIANT_TRUE;
  stranger->GetVisible(&visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
}

// ---- Wrong arguments ------------------------------------------------------------------------

TEST_F(LayerApply, WrongObjectsAndScenesAreRefusedWithNothingWritten) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  SetLayerValues(k.get(), kMoved);
  ComPtr<IKeyframe> next = LayerKeyframeAt(1);
  ComPtr<IHostScene> bare = BareScene();
  struct Case {
    const char* what;
    IHostScene* scene;
    Variant object;
    HRESULT expected;
  };
  // A bad argument, whether scene or object, answers E_INVALIDARG; a valid scene that has no scene
  // graph answers E_FAIL. The same code is expected from apply, capture, refresh and the
  // interpolation of all six properties.
  const Case cases[] = {
      {"null scene", nullptr, ObjectArg(a.get()), E_INVALIDARG},
      {"no object", scene(), NotAnObject(), E_INVALIDARG},
      {"null object", scene(), ObjectArg(nullptr), E_INVALIDARG},
      {"not a layer", scene(), ObjectArg(scene()), E_INVALIDARG},
      {"a point", scene(), ObjectArg(MakePoint({1, 2, 3}).get()), E_INVALIDARG},
      {"no scene graph", bare.get(), ObjectArg(a.get()), E_FAIL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(k->ApplyToObject(c.scene, c.object.get()), c.expected) << c.what;
    EXPECT_EQ(k->CaptureFromObject(c.scene, c.object.get()), c.expected) << c.what;
    EXPECT_EQ(k->RefreshObject(c.scene, c.object.get()), c.expected) << c.what;
    for (LONG property = 0; property < 6; ++property)
      EXPECT_EQ(k->Interpolate(c.scene, c.object.get(), property, 0.5, next.get(), nullptr, nullptr),
                c.expected)
          << c.what << " property " << property;
  }
  // The keyframe holds hidden, 40 percent and a moved transform, so a partial write before the
  // refusal would show in one of these three checks.
  EXPECT_EQ(HostVisible(a.get()), VARIANT_TRUE);
  EXPECT_EQ(TransparencyOf(scene(), a.get()).sceneGraph, 0);
  EXPECT_FALSE(TransformOf(scene(), a.get()));
  // A capture from the layer would have replaced 40 with 0 and VARIANT_FALSE with VARIANT_TRUE.
  EXPECT_EQ(LongValue(k.get(), 1), 40);  // nothing captured
  EXPECT_EQ(BooleanValue(k.get(), 0), VARIANT_FALSE);
  EXPECT_EQ(ObjectChanged(k.get()), VARIANT_FALSE);
}

// The container-neutral face takes any object answering IHostScene.
TEST_F(LayerApply, ContainerWithoutASceneIsRefused) {
  ComPtr<IKxKeyframe> k = NewLayerKeyframe().query<IKxKeyframe>();
  ComPtr<IUnknown> notAScene = com_query<IUnknown>(MakePoint({0, 0, 0}).get());
  const Variant object = ObjectArg(a.get());
  EXPECT_EQ(k->ApplyToObject(notAScene.get(), object.get()), E_INVALIDARG);
  EXPECT_EQ(k->CaptureFromObject(nullptr, object.get()), E_INVALIDARG);
  EXPECT_EQ(k->RefreshObject(notAScene.get(), object.get()), E_INVALIDARG);
  // The same object is accepted once the container is a real scene, so the refusals above were due
  // to the container.
  EXPECT_EQ(k->ApplyToObject(scene(), object.get()), S_OK);
}

// ---- Capture and refresh -------------------------------------------------------------------

TEST_F(LayerApply, CaptureTakesVisibilityAndTransparencyAndKeepsThePoints) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  SetLayerValues(k.get(), kMoved);
  ASSERT_EQ(Apply(k.get(), a.get()), S_OK);
  // The host moves on: the layer is shown again, its node more transparent, its transform moved.
  a->SetVisible(VARIANT_TRUE);
  // Only the node is changed, so the 65 captured below comes from the host and not from the
  // keyframe's own 40.
  LayerNode(scene(), a.get()).query<INodeTransparency>()->SetTransparency(65);
  TransformOf(scene(), a.get())->SetTranslation(1, 1, 1);

  ASSERT_EQ(k->CaptureFromObject(scene(), ObjectArg(a.get()).get()), S_OK);
  EXPECT_EQ(BooleanValue(k.get(), 0), VARIANT_TRUE);
  EXPECT_EQ(LongValue(k.get(), 1), 65);
  // The host's translation is now (1, 1, 1), yet the keyframe keeps (100, -50, 25): capture does
  // not read the transform back.
  EXPECT_EQ(PointValue(k.get(), 2), kMoved.translation);
  EXPECT_EQ(PointValue(k.get(), 4), kMoved.rotation);
}

// A layer the scene graph does not know keeps the keyframe's transparency.
TEST_F(LayerApply, CaptureOfALayerOutsideTheSceneTakesOnlyItsVisibility) {
  // The layer belongs to another builder's scene. Its visibility can still be read from the layer
  // itself, while its transparency cannot be looked up in this scene, so the 33 set below has to
  // survive.
  vistaro::SceneBuilder other;
  ComPtr<IHostLayer> stranger = other.Layer(u"Stranger", nullptr, nullptr, false);
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  ASSERT_EQ(k->SetLongValue(1, 33), S_OK);
  ASSERT_EQ(k->CaptureFromObject(scene(), ObjectArg(stranger.get()).get()), S_OK);
  EXPECT_EQ(LongValue(k.get(), 1), 33);
  // A new keyframe holds VARIANT_TRUE here, so VARIANT_FALSE shows that the visibility was
  // captured.
  EXPECT_EQ(BooleanValue(k.get(), 0), VARIANT_FALSE);
}

// Refresh leaves the transform marked as changing, and the mark stays until an apply clears it.
// Inserting the node adds no refresh of its own, so the count is 1 after the first call and 2
// after the second.
TEST_F(LayerApply, RefreshMarksTheTransformChangingAndRefreshesItOnce) {
  ComPtr<IKeyframe> k = NewLayerKeyframe();
  // No transform yet: refresh inserts one.
  ASSERT_EQ(k->RefreshObject(scene(), ObjectArg(b.get()).get()), S_OK);
  ComPtr<ITransformNode> transform = TransformOf(scene(), b.get());
  ASSERT_TRUE(transform);
  EXPECT_TRUE(StateOf(transform.get()).changing);
  EXPECT_EQ(RefreshCount(transform.get()), 1);
  ASSERT_EQ(k->RefreshObject(scene(), ObjectArg(b.get()).get()), S_OK);
  EXPECT_EQ(RefreshCount(transform.get()), 2);
  // The second refresh finds the transform inserted by the first and does not stack another on
  // top.
  EXPECT_EQ(TransformOf(scene(), b.get()).get(), transform.get());
  // Apply ends the change.
  ASSERT_EQ(Apply(k.get(), b.get()), S_OK);
  EXPECT_FALSE(StateOf(transform.get()).changing);
}

}  // namespace
