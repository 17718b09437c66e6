// The scene graph's scene-wide settings and per-layer drawing state.
#include "vistaro_support.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace vistaro_test;

namespace {

// Settings of the scene graph are written and read back, both those for the whole scene and those
// kept per layer. SetUp first lets SampleScene build its layers and then takes the scene graph
// from that scene, so the order of the two steps is fixed. Objects such as the sun vector are
// copied in both directions, and the per-layer calls find a layer by COM identity and refuse one
// that is not in the scene. By the pattern of the checks, a bad input gives E_INVALIDARG and a
// null output pointer gives E_POINTER.
class SceneGraph : public SampleScene {
 protected:
  void SetUp() override {
    SampleScene::SetUp();
    sg = SceneGraphOf(build.scene());
    ASSERT_TRUE(sg);
  }
  ComPtr<IHostSceneGraph> sg;
};

TEST_F(SceneGraph, SunVectorIsHandedOutAsANewCopyEachTime) {
  ComPtr<IGeoVector3D> first, second;
  ASSERT_EQ(sg->GetSunVector(first.put()), S_OK);
  ASSERT_EQ(sg->GetSunVector(second.put()), S_OK);
  EXPECT_NE(first.get(), second.get());
  // The components are saved before the copy is overwritten, otherwise the last comparison would
  // be against 1, 2, 3.
  const auto before = Components(first.get());
  first->PutComponents(1, 2, 3);  // the caller's copy only
  ComPtr<IGeoVector3D> again;
  // Reading a third time shows whether the change to the first copy reached the scene graph.
  ASSERT_EQ(sg->GetSunVector(again.put()), S_OK);
  EXPECT_EQ(Components(again.get()), before);
}

TEST_F(SceneGraph, SetSunVectorStoresACopy) {
  ComPtr<IGeoVector3D> given = test_support::MakeVector(0, 0, 1);
  ASSERT_TRUE(given);
  ASSERT_EQ(sg->SetSunVector(given.get()), S_OK);
  // If the scene graph had kept the caller's pointer, the read below would give 5, 5, 5 and not 0,
  // 0, 1.
  given->PutComponents(5, 5, 5);  // after the call: no effect on the scene graph
  ComPtr<IGeoVector3D> stored;
  ASSERT_EQ(sg->GetSunVector(stored.put()), S_OK);
  EXPECT_NE(stored.get(), given.get());
  EXPECT_EQ(Components(stored.get()), (WKSPointZ{0, 0, 1}));
  EXPECT_EQ(sg->SetSunVector(nullptr), E_INVALIDARG);
  EXPECT_EQ(sg->GetSunVector(nullptr), E_POINTER);
}

TEST_F(SceneGraph, DefaultSunComesFromTheNorthWestAtFortyFiveDegrees) {
  ComPtr<IGeoVector3D> sun;
  ASSERT_EQ(sg->GetSunVector(sun.put()), S_OK);
  double azimuth = 0, inclination = 0;
  sun->GetAzimuth(&azimuth);
  sun->GetInclination(&inclination);
  // The angles come in radians and are turned into degrees. An azimuth of 315, clockwise from
  // north, is north-west, and the small tolerance covers rounding in the trigonometry.
  EXPECT_NEAR(azimuth * 180 / std::numbers::pi, 315, 1e-9);
  EXPECT_NEAR(inclination * 180 / std::numbers::pi, 45, 1e-9);
}

TEST_F(SceneGraph, VerticalExaggerationTakesOnlyPositiveFiniteFactors) {
  double factor = 0;
  ASSERT_EQ(sg->GetVerticalExaggeration(&factor), S_OK);
  EXPECT_EQ(factor, 1.0);
  // The factor is moved off its default of 1 first, so a refused value that reset it to the
  // default would be noticed.
  ASSERT_EQ(sg->SetVerticalExaggeration(3.0), S_OK);
  // NaN is in the list because it compares false with everything: a test such as factor <= 0 would
  // let it through. Infinity passes that test as well.
  for (double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()})
    EXPECT_EQ(sg->SetVerticalExaggeration(bad), E_INVALIDARG) << bad;
  ASSERT_EQ(sg->GetVerticalExaggeration(&factor), S_OK);
  EXPECT_EQ(factor, 3.0);
}

TEST_F(SceneGraph, ContrastBackgroundAndDisplayFlagAreStored) {
  LONG contrast = 0;
  ASSERT_EQ(sg->GetSunContrast(&contrast), S_OK);
  EXPECT_EQ(contrast, 50);
  ASSERT_EQ(sg->SetSunContrast(80), S_OK);
  ASSERT_EQ(sg->GetSunContrast(&contrast), S_OK);
  EXPECT_EQ(contrast, 80);

  float r = -1, gr = -1, bl = -1;
  ASSERT_EQ(sg->GetBackgroundColor(&r, &gr, &bl), S_OK);
  // The start values would sum to -3, so 0 shows that the call wrote the components and that the
  // default background is black.
  EXPECT_EQ(r + gr + bl, 0.0f);
  // These components are exact in binary, so the floats can be compared without a tolerance.
  ASSERT_EQ(sg->SetBackgroundColor(0.25f, 0.5f, 1.0f), S_OK);
  ASSERT_EQ(sg->GetBackgroundColor(&r, &gr, &bl), S_OK);
  EXPECT_EQ(r, 0.25f);
  EXPECT_EQ(gr, 0.5f);
  EXPECT_EQ(bl, 1.0f);
  // One null among the three output pointers is enough for the call to fail.
  EXPECT_EQ(sg->GetBackgroundColor(&r, nullptr, &bl), E_POINTER);

  // The display flag belongs to another interface of the same scene graph object, so it is reached
  // by a query.
  ComPtr<IHostSceneDisplay> display = sg.query<IHostSceneDisplay>();
  ASSERT_TRUE(display);
  VARIANT_BOOL flag = VARIANT_TRUE;
  ASSERT_EQ(display->GetDisplayFlag(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ASSERT_EQ(display->SetDisplayFlag(VARIANT_TRUE), S_OK);
  ASSERT_EQ(display->GetDisplayFlag(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
}

VARIANT_BOOL DrawnVisible(IHostSceneGraph* sg, IUnknown* layer) {
  // The start value 7 is neither VARIANT_TRUE nor VARIANT_FALSE. If the call fails, the value
  // returned cannot match what a test expects.
  VARIANT_BOOL visible = 7;
  EXPECT_EQ(sg->GetLayerVisible(layer, &visible), S_OK);
  return visible;
}

TEST_F(SceneGraph, LayerVisibilityStartsFromTheLayerAndIsKeptPerLayer) {
  // No visibility has been set on the scene graph yet, so A and D show the values taken over from
  // the layers when they were added.
  EXPECT_EQ(DrawnVisible(sg.get(), a.get()), VARIANT_TRUE);
  EXPECT_EQ(DrawnVisible(sg.get(), d.get()), VARIANT_FALSE);  // added hidden
  ASSERT_EQ(sg->SetLayerVisible(c.get(), VARIANT_FALSE), S_OK);
  EXPECT_EQ(DrawnVisible(sg.get(), c.get()), VARIANT_FALSE);
  // B was not touched, so hiding C did not spill over to another layer.
  EXPECT_EQ(DrawnVisible(sg.get(), b.get()), VARIANT_TRUE);
  // Layers are compared by identity: another interface of C is C.
  ComPtr<IHostLayerExtent> cExtent = c.query<IHostLayerExtent>();
  ASSERT_EQ(sg->SetLayerVisible(cExtent.get(), VARIANT_TRUE), S_OK);
  EXPECT_EQ(DrawnVisible(sg.get(), c.get()), VARIANT_TRUE);
  // The layer's own flag is the layer's: the scene graph does not change it.
  VARIANT_BOOL own = VARIANT_FALSE;
  c->GetVisible(&own);
  EXPECT_EQ(own, VARIANT_TRUE);
}

TEST_F(SceneGraph, LayersOfNoSceneAreRefused) {
  ComPtr<IHostLayer> stranger;
  // The layer is a good object, but it is not added to the scene, so the scene graph has no state
  // for it.
  ASSERT_EQ(vistaro::CreateLayer(u"stranger", stranger.put()), S_OK);
  LONG percent = 0;
  VARIANT_BOOL flag = 0;
  EXPECT_EQ(sg->SetLayerVisible(stranger.get(), VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(sg->SetLayerVisible(nullptr, VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(sg->SetLayerDirty(stranger.get(), VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(sg->GetLayerDirty(stranger.get(), &flag), E_INVALIDARG);
  EXPECT_EQ(sg->GetLayerTransparency(stranger.get(), &percent), E_INVALIDARG);
  // The layer is valid this time, so the null output pointer is what is refused.
  EXPECT_EQ(sg->GetLayerTransparency(a.get(), nullptr), E_POINTER);
}

TEST_F(SceneGraph, DirtyFlagAndTransparencyArePerLayer) {
  VARIANT_BOOL dirty = VARIANT_TRUE;
  ASSERT_EQ(sg->GetLayerDirty(b.get(), &dirty), S_OK);
  EXPECT_EQ(dirty, VARIANT_FALSE);
  ASSERT_EQ(sg->SetLayerDirty(b.get(), VARIANT_TRUE), S_OK);
  ASSERT_EQ(sg->GetLayerDirty(b.get(), &dirty), S_OK);
  EXPECT_EQ(dirty, VARIANT_TRUE);
  // A is read after B was marked dirty, which shows that the flag is not shared between layers.
  ASSERT_EQ(sg->GetLayerDirty(a.get(), &dirty), S_OK);
  EXPECT_EQ(dirty, VARIANT_FALSE);

  // The percent the scene graph reports is the one set on the layer's node.
  LONG percent = -1;
  ASSERT_EQ(sg->GetLayerTransparency(b.get(), &percent), S_OK);
  EXPECT_EQ(percent, 0);
  // The node is asked for INodeTransparency, which a layer node answers unless the layer was built
  // without that option.
  ComPtr<INodeTransparency> node = LayerNodeOf(build.scene(), b.get()).query<INodeTransparency>();
  ASSERT_TRUE(node);
  ASSERT_EQ(node->SetTransparency(35), S_OK);
  // The scene graph now returns the 35 set on the node, with no call in between to carry it over.
  // C, read next, stays at 0.
  ASSERT_EQ(sg->GetLayerTransparency(b.get(), &percent), S_OK);
  EXPECT_EQ(percent, 35);
  ASSERT_EQ(sg->GetLayerTransparency(c.get(), &percent), S_OK);
  EXPECT_EQ(percent, 0);
}

TEST_F(SceneGraph, LayersHaveNoSymbols) {
  ComPtr<IObjectArray> symbols;
  ComPtr<ILongArray> ids;
  // A layer without symbols still succeeds and hands out two arrays, both empty, so a caller can
  // read the counts without testing for null.
  ASSERT_EQ(sg->GetLayerSymbols(a.get(), symbols.put(), ids.put()), S_OK);
  LONG count = -1;
  ASSERT_EQ(symbols->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(ids->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // Both arrays are asked for together, and leaving out the symbols makes the call fail even
  // though the ids have a place to go.
  EXPECT_EQ(sg->GetLayerSymbols(a.get(), nullptr, ids.put()), E_POINTER);
  // The symbol is what the transparency applies to, so a null one is a bad argument and not an
  // empty request.
  EXPECT_EQ(sg->SetSymbolTransparency(nullptr, 0, VARIANT_FALSE, VARIANT_TRUE, 50, 0),
            E_INVALIDARG);
}

}  // namespace
