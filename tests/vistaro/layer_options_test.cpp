// Layers built without their optional interfaces, with another layer node kind, and the
// extension objects a layer can carry (ILayer3DProperties, a plain object).
#include "vistaro_support.h"

#include "stratix/interfaces/animation_type.h"
#include "stratix/interfaces/classes.h"

using namespace vistaro_test;

namespace {

// Layers are built through SceneBuilder from a LayerOptions value, and interface queries on the
// layer and on its scene graph node show what the options took away or added. In the first test
// the expected answers are read from the same options that built the layer, so a table row needs
// no separate result. The later tests put layers of other node kinds and group layers through the
// same path. The extension tests then fill a layer's ILayerExtensions list, once directly and once
// through AddLayer3DProperties, and read it back by index.
struct OptionCase {
  const char* name;
  vistaro::LayerOptions options;
};

// The pointer to member lets a table row name the flag to clear, while the other options keep
// their defaults. Without(&LayerOptions::transparency), for example, gives a layer that still
// answers ILayerExtensions and ILayerDisplayFilter.
vistaro::LayerOptions Without(bool vistaro::LayerOptions::*option) {
  vistaro::LayerOptions options;
  options.*option = false;
  return options;
}

TEST(LayerOptions, EachOptionalInterfaceCanBeLeftOut) {
  vistaro::LayerOptions none;
  // The group flag and the layer node kind stay at their defaults here, so the "none" row is still
  // a plain layer.
  none.extensions = none.displayFilter = none.transparency = none.nodeTransparency = false;
  const OptionCase cases[] = {
      {"full", {}},
      {"no extensions", Without(&vistaro::LayerOptions::extensions)},
      {"no display filter", Without(&vistaro::LayerOptions::displayFilter)},
      {"no layer transparency", Without(&vistaro::LayerOptions::transparency)},
      {"no node transparency", Without(&vistaro::LayerOptions::nodeTransparency)},
      {"none", none},
  };
  vistaro::SceneBuilder build;
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IHostLayer> layer = build.Layer(u"L", c.options);
    ASSERT_TRUE(layer);
    // The row "no extensions" expects false here and true in the next two checks, which shows that
    // one option does not switch off another interface.
    EXPECT_EQ(bool(layer.query<ILayerExtensions>()), c.options.extensions);
    EXPECT_EQ(bool(layer.query<ILayerDisplayFilter>()), c.options.displayFilter);
    EXPECT_EQ(bool(layer.query<ILayerTransparency>()), c.options.transparency);
    // What every layer answers.
    EXPECT_TRUE(layer.query<IHostLayerExtent>());
    EXPECT_TRUE(layer.query<IVistaroLayer>());
    EXPECT_FALSE(layer.query<IVistaroGroupLayer>());
    ComPtr<ISceneGraphNode> node = LayerNodeOf(build.scene(), layer.get());
    ASSERT_TRUE(node);
    EXPECT_EQ(bool(node.query<INodeTransparency>()), c.options.nodeTransparency);
    // The scene graph reports the layer's transparency with or without the node's interface.
    LONG percent = -1;
    // The start value -1 makes sure that the 0 checked below was written by the call.
    EXPECT_EQ(SceneGraphOf(build.scene())->GetLayerTransparency(layer.get(), &percent), S_OK);
    EXPECT_EQ(percent, 0);
  }
}

TEST(LayerOptions, LayerNodeReportsTheKindAsked) {
  vistaro::SceneBuilder build;
  // A braced list needs one element type, so the bare 2 is written as a LONG like the two
  // constants.
  for (LONG kind : {LayerNodeKindNone, LayerNodeKindTransformable, LONG(2)}) {
    vistaro::LayerOptions options;
    options.layerNodeKind = kind;
    ComPtr<IHostLayer> layer = build.Layer(u"L", options);
    LONG reported = -1;
    ASSERT_EQ(LayerNodeOf(build.scene(), layer.get())->GetLayerNodeKind(&reported), S_OK);
    EXPECT_EQ(reported, kind);
  }
}

TEST(LayerOptions, GroupOptionMakesAGroupLayer) {
  vistaro::SceneBuilder build;
  vistaro::LayerOptions options;
  options.group = true;
  // Cleared together with the group flag, to show that the optional interfaces of a group layer
  // can be left out too.
  options.transparency = false;
  ComPtr<IHostLayer> group = build.Layer(u"G", options);
  ASSERT_TRUE(group);
  EXPECT_TRUE(group.query<IVistaroGroupLayer>());
  EXPECT_FALSE(group.query<ILayerTransparency>());
  // The group is passed as the parent, so Member lands below G and the recursive listing gives G
  // first.
  EXPECT_TRUE(build.Layer(u"Member", group.get()));
  EXPECT_EQ(LayerNames(build.scene(), nullptr, true), (std::vector<std::string>{"G", "Member"}));
}

// The library leaves the node of a layer that is not transformable as it is.
TEST(LayerOptions, LibraryInsertsNoTransformUnderANodeOfAnotherKind) {
  vistaro::SceneBuilder build;
  vistaro::LayerOptions options;
  options.layerNodeKind = LayerNodeKindNone;
  ComPtr<IHostLayer> layer = build.Layer(u"Fixed", options);
  ComPtr<IAnimationType> type = ObCreate<IAnimationType>(CLSID_AnimationTypeLayer);
  ASSERT_TRUE(type);
  // The temporary Variant lives until the end of the whole expression, so its content is valid
  // throughout the call.
  ASSERT_EQ(type->ResetObject(build.scene(), Variant(layer.get()).get()), S_OK);
  // On a transformable layer the same call would leave a transform node as the content. Here the
  // group is still directly under the layer node.
  EXPECT_EQ(Kind(ContentOf(LayerNodeOf(build.scene(), layer.get()).get()).get()), SceneNodeKindGroup);
}

TEST(LayerExtensions, ThreeDPropertiesKeepTheirFlagsAsGiven) {
  struct Case {
    VARIANT_BOOL flag1, flag2;
  };
  // The pair 3 and -7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0). An object that
  // normalized its flags would hand back -1 and fail the comparison.
  for (const Case c : {Case{VARIANT_FALSE, VARIANT_TRUE}, Case{VARIANT_TRUE, VARIANT_FALSE},
                       Case{3, -7}}) {
    ComPtr<ILayer3DProperties> properties;
    ASSERT_EQ(vistaro::CreateLayer3DProperties(c.flag1, c.flag2, properties.put()), S_OK);
    VARIANT_BOOL flag1 = 0, flag2 = 0;
    ASSERT_EQ(properties->GetSymbolFlag1(&flag1), S_OK);
    ASSERT_EQ(properties->GetSymbolFlag2(&flag2), S_OK);
    EXPECT_EQ(flag1, c.flag1);
    EXPECT_EQ(flag2, c.flag2);
    // The values are set crosswise, so {3, -7} becomes {-7, 3}. A setter writing to the other
    // flag's field would show in the checks below.
    ASSERT_EQ(properties->SetSymbolFlag1(c.flag2), S_OK);
    ASSERT_EQ(properties->SetSymbolFlag2(c.flag1), S_OK);
    properties->GetSymbolFlag1(&flag1);
    properties->GetSymbolFlag2(&flag2);
    EXPECT_EQ(flag1, c.flag2);
    EXPECT_EQ(flag2, c.flag1);
    EXPECT_EQ(properties->GetSymbolFlag1(nullptr), E_POINTER);
  }
}

TEST(LayerExtensions, LayerCarriesPlainAndThreeDExtensionsInOrder) {
  vistaro::SceneBuilder build;
  ComPtr<IHostLayer> layer = build.Layer(u"L");
  ComPtr<IUnknown> plain;
  ASSERT_EQ(vistaro::CreatePlainExtension(plain.put()), S_OK);
  // The plain object must not answer the 3D interface, as that is what tells the two extensions
  // apart.
  EXPECT_FALSE(plain.query<ILayer3DProperties>());
  ComPtr<ILayerExtensions> extensions = layer.query<ILayerExtensions>();
  ASSERT_EQ(extensions->AddExtension(plain.get()), S_OK);
  ComPtr<ILayer3DProperties> properties;
  // This one call creates the properties object, appends it to the layer's list and hands it back.
  ASSERT_EQ(vistaro::AddLayer3DProperties(layer.get(), VARIANT_TRUE, VARIANT_FALSE,
                                          properties.put()),
            S_OK);
  LONG count = 0;
  ASSERT_EQ(extensions->GetExtensionCount(&count), S_OK);
  ASSERT_EQ(count, 2);
  ComPtr<IUnknown> second;
  // Indexes start at 0, so the plain object is at 0 and the 3D properties, added later, are at 1.
  ASSERT_EQ(extensions->GetExtension(1, second.put()), S_OK);
  EXPECT_TRUE(com_same_object(second.get(), properties.get()));

  // A layer without ILayerExtensions takes none.
  ComPtr<IHostLayer> bare = build.Layer(u"Bare", Without(&vistaro::LayerOptions::extensions));
  // No output pointer is passed, yet the result is E_INVALIDARG, the code for a layer that cannot
  // take the extension.
  EXPECT_EQ(vistaro::AddLayer3DProperties(bare.get(), VARIANT_TRUE, VARIANT_TRUE, nullptr),
            E_INVALIDARG);
}

}  // namespace
