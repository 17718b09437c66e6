// A layer object on its own: name, visibility, extent copies, extensions, display filter,
// transparency; and the host's TransparencyFilter class reached through ObCreateInstance.
#include "vistaro_support.h"

using namespace vistaro_test;

namespace {

// Single layer objects are created without a scene, and what is set through their interfaces is
// read back through the same interfaces. Envelopes are copied on the way in and on the way out,
// while extensions and display filters come back as the very object that was given. NewLayer makes
// the layer for most tests and reports a failed creation with EXPECT, because ASSERT cannot be
// used in a function that returns a value. The last test creates a TransparencyFilter by its class
// identifier and checks its alpha range and its refusal to be aggregated.
ComPtr<IHostLayer> NewLayer(const OLECHAR* name) {
  ComPtr<IHostLayer> layer;
  EXPECT_EQ(vistaro::CreateLayer(name, layer.put()), S_OK);
  return layer;
}

TEST(Layer, NameAndVisibility) {
  ComPtr<IHostLayer> layer = NewLayer(u"Roads");
  EXPECT_EQ(NameOf(layer.get()), "Roads");
  BString renamed(u"Rivers");
  ASSERT_EQ(layer->SetName(renamed), S_OK);
  EXPECT_EQ(NameOf(layer.get()), "Rivers");
  // The start value is the opposite of the expected one, so VARIANT_TRUE must come from the call:
  // a new layer is visible.
  VARIANT_BOOL visible = VARIANT_FALSE;
  ASSERT_EQ(layer->GetVisible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_TRUE);
  ASSERT_EQ(layer->SetVisible(VARIANT_FALSE), S_OK);
  ASSERT_EQ(layer->GetVisible(&visible), S_OK);
  EXPECT_EQ(visible, VARIANT_FALSE);
  EXPECT_EQ(layer->GetName(nullptr), E_POINTER);
  EXPECT_FALSE(layer.query<IVistaroGroupLayer>());
}

TEST(Layer, ExtentIsCopiedBothWays) {
  // The query result holds its own reference, so the layer outlives the temporary pointer it was
  // created in.
  ComPtr<IHostLayerExtent> layer = NewLayer(u"L").query<IHostLayerExtent>();
  ASSERT_TRUE(layer);
  ComPtr<IGeoEnvelope> extent;
  // A layer with no extent still succeeds and hands out an envelope object, an empty one, so a
  // caller tests IsEmpty and not the pointer.
  ASSERT_EQ(layer->GetExtent(extent.put()), S_OK);
  VARIANT_BOOL empty = VARIANT_FALSE;
  extent->IsEmpty(&empty);
  EXPECT_EQ(empty, VARIANT_TRUE);  // no extent yet

  ComPtr<IGeoEnvelope> given = test_support::MakeEnvelope(1, 2, -1, 3, 4, 1);
  ASSERT_EQ(layer->SetExtent(given.get()), S_OK);
  given->PutCoords(0, 0, 100, 100);  // the layer kept its own copy
  ComPtr<IGeoEnvelope> first, second;
  ASSERT_EQ(layer->GetExtent(first.put()), S_OK);
  ASSERT_EQ(layer->GetExtent(second.put()), S_OK);
  // Two reads give two objects, so a caller that changes one cannot alter what another caller
  // holds.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(BoxOf(first.get()), (BoundingBox{1, 2, -1, 3, 4, 1}));
  EXPECT_EQ(layer->SetExtent(nullptr), E_INVALIDARG);
}

TEST(Layer, ExtensionsDisplayFilterAndTransparencyAreKept) {
  ComPtr<IHostLayer> layer = NewLayer(u"L");
  ComPtr<ILayerExtensions> extensions = layer.query<ILayerExtensions>();
  ASSERT_TRUE(extensions);
  // Another layer serves as the extension, which shows that the list does not ask for a special
  // extension interface.
  ComPtr<IHostLayer> extension = NewLayer(u"extension");
  ASSERT_EQ(extensions->AddExtension(extension.get()), S_OK);
  // The refused null adds no entry, so the count below is 1.
  EXPECT_EQ(extensions->AddExtension(nullptr), E_INVALIDARG);
  LONG count = 0;
  ASSERT_EQ(extensions->GetExtensionCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  ComPtr<IUnknown> got;
  ASSERT_EQ(extensions->GetExtension(0, got.put()), S_OK);
  // Extensions are returned as IUnknown, so the comparison is by COM identity and not by raw
  // pointer.
  EXPECT_TRUE(com_same_object(got.get(), extension.get()));
  // Valid indexes run from 0 to count - 1. With one entry, 1 and -1 are the nearest values
  // outside.
  EXPECT_EQ(extensions->GetExtension(1, got.put()), E_INVALIDARG);
  EXPECT_EQ(extensions->GetExtension(-1, got.put()), E_INVALIDARG);

  ComPtr<ILayerDisplayFilter> display = layer.query<ILayerDisplayFilter>();
  ComPtr<ITransparencyFilter> filter = ObCreate<ITransparencyFilter>(CLSID_TransparencyFilter);
  ASSERT_TRUE(display && filter);
  ComPtr<IUnknown> current;
  ASSERT_EQ(display->GetDisplayFilter(current.put()), S_OK);
  // Having no filter is not an error: the call returns S_OK with a null pointer.
  EXPECT_FALSE(current);
  ASSERT_EQ(display->SetDisplayFilter(filter.get()), S_OK);
  ASSERT_EQ(display->GetDisplayFilter(current.put()), S_OK);
  EXPECT_TRUE(com_same_object(current.get(), filter.get()));
  // Null is a valid argument here and takes the filter off, unlike the null extension and null
  // extent that are refused.
  ASSERT_EQ(display->SetDisplayFilter(nullptr), S_OK);
  ASSERT_EQ(display->GetDisplayFilter(current.put()), S_OK);
  EXPECT_FALSE(current);

  ComPtr<ILayerTransparency> transparency = layer.query<ILayerTransparency>();
  // The layer's own percent is a SHORT, while the scene graph reports a LONG.
  SHORT percent = -1;
  ASSERT_EQ(transparency->GetTransparency(&percent), S_OK);
  EXPECT_EQ(percent, 0);
  ASSERT_EQ(transparency->SetTransparency(40), S_OK);
  ASSERT_EQ(transparency->GetTransparency(&percent), S_OK);
  EXPECT_EQ(percent, 40);
}

TEST(Layer, GroupLayerAnswersTheGroupInterface) {
  ComPtr<IHostLayer> group;
  ASSERT_EQ(vistaro::CreateGroupLayer(u"G", group.put()), S_OK);
  ComPtr<IVistaroGroupLayer> marker = group.query<IVistaroGroupLayer>();
  ASSERT_TRUE(marker);
  EXPECT_TRUE(com_same_object(marker.get(), group.get()));
  EXPECT_EQ(NameOf(marker.get()), "G");
}

TEST(TransparencyFilter, AlphaStaysWithinItsRange) {
  ComPtr<ITransparencyFilter> filter = ObCreate<ITransparencyFilter>(CLSID_TransparencyFilter);
  ASSERT_TRUE(filter);
  SHORT alpha = 0;
  ASSERT_EQ(filter->GetAlpha(&alpha), S_OK);
  EXPECT_EQ(alpha, 255);
  // Pairs of the value given and the value stored. Values outside 0 to 255 are clamped and the
  // call still returns S_OK: -3 becomes 0 and 300 becomes 255.
  const SHORT cases[][2] = {{252, 252}, {0, 0}, {-3, 0}, {300, 255}};
  for (const auto& c : cases) {
    ASSERT_EQ(filter->SetAlpha(c[0]), S_OK);
    ASSERT_EQ(filter->GetAlpha(&alpha), S_OK);
    EXPECT_EQ(alpha, c[1]) << c[0];
  }
  ComPtr<IUnknown> aggregated;
  // A non-null outer object asks for aggregation. COM demands IID_IUnknown in that case, so asking
  // for it leaves the aggregation itself as the reason for the refusal.
  ASSERT_EQ(ObCreateInstance(CLSID_TransparencyFilter, filter.get(), CLSCTX_ALL, IID_IUnknown,
                             aggregated.put_void()),
            CLASS_E_NOAGGREGATION);
}

}  // namespace
