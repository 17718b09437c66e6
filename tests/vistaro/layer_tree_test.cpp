// The scene's layer tree: enumeration order, filters and what AddLayer refuses.
#include "vistaro_support.h"

using namespace vistaro_test;
using Strings = std::vector<std::string>;

namespace {

// Layers are listed through GetLayers and added through AddLayer, and the names that come back
// show the order and shape of the tree. The fixture's scene has A, G and D at the top, with B and
// G2 inside G and C inside G2. UidOf wraps an interface identifier in the object that GetLayers
// takes as its filter. An enumerator holds the list from the moment it was made, and a refused
// AddLayer leaves the tree as it was, so listings before and after can be compared. The last tests
// use a fresh scene to check the empty listing and the results for null arguments.
ComPtr<IUidObject> UidOf(const GUID& guid) {
  ComPtr<IUidObject> uid = ObCreate<IUidObject>(CLSID_UidObject);
  EXPECT_TRUE(uid);
  // EXPECT does not end the function, so the pointer is tested before it is used.
  if (uid) uid.query<IUidObjectInit>()->SetGuid(guid, 0);
  return uid;
}

using LayerTree = SampleScene;

TEST_F(LayerTree, RecursiveEnumerationIsDepthFirstPreOrder) {
  // A group comes before its members and its members before its next sibling: G is followed by B,
  // G2 and C, and D comes last.
  EXPECT_EQ(LayerNames(build.scene(), nullptr, true), (Strings{"A", "G", "B", "G2", "C", "D"}));
}

TEST_F(LayerTree, TopLevelEnumerationSkipsMembers) {
  EXPECT_EQ(LayerNames(build.scene(), nullptr, false), (Strings{"A", "G", "D"}));
}

TEST_F(LayerTree, EnumeratorEndsWithFalseAndRestartsAfterReset) {
  ComPtr<IHostLayerEnum> layers;
  ASSERT_EQ(build.scene()->GetLayers(nullptr, VARIANT_TRUE, layers.put()), S_OK);
  // Names reads to the end, which leaves the enumerator exhausted for the call to Next below.
  EXPECT_EQ(Names(layers.get()).size(), 6u);
  ComPtr<IHostLayer> past;
  // The end is reported as S_FALSE with a null layer, which is a success code, so a loop must
  // compare with S_OK and not use SUCCEEDED.
  EXPECT_EQ(layers->Next(past.put()), S_FALSE);  // stays at the end
  EXPECT_FALSE(past);
  ASSERT_EQ(layers->Reset(), S_OK);
  EXPECT_EQ(Names(layers.get()), (Strings{"A", "G", "B", "G2", "C", "D"}));
  EXPECT_EQ(layers->Next(nullptr), E_POINTER);
}

TEST_F(LayerTree, EnumeratorKeepsTheListItWasMadeWith) {
  ComPtr<IHostLayerEnum> layers;
  ASSERT_EQ(build.scene()->GetLayers(nullptr, VARIANT_FALSE, layers.put()), S_OK);
  // E is added after the enumerator was made, so the old enumerator still lists three layers while
  // a new one lists four.
  ASSERT_TRUE(build.Layer(u"E"));
  EXPECT_EQ(Names(layers.get()), (Strings{"A", "G", "D"}));
  EXPECT_EQ(LayerNames(build.scene(), nullptr, false), (Strings{"A", "G", "D", "E"}));
}

TEST_F(LayerTree, FilterListsTheLayersAnsweringTheNamedInterface) {
  ComPtr<IUidObject> groups = UidOf(IID_IVistaroGroupLayer);
  EXPECT_EQ(LayerNames(build.scene(), groups.get(), true), (Strings{"G", "G2"}));
  // The filter does not widen the search: G2 answers the interface too but lies inside G, below
  // the top level.
  EXPECT_EQ(LayerNames(build.scene(), groups.get(), false), (Strings{"G"}));
  // All six layers answer IHostLayer, so this filter leaves none out.
  ComPtr<IUidObject> all = UidOf(IID_IHostLayer);
  EXPECT_EQ(LayerNames(build.scene(), all.get(), true).size(), 6u);
}

TEST_F(LayerTree, FilterThatIsNoClassIdentifierIsRefused) {
  ComPtr<IHostLayerEnum> layers;
  // The filter given is layer A, an object that holds no identifier. It is refused and not treated
  // as an absent filter.
  EXPECT_EQ(build.scene()->GetLayers(a.get(), VARIANT_TRUE, layers.put()), E_INVALIDARG);
  EXPECT_FALSE(layers);
  EXPECT_EQ(build.scene()->GetLayers(nullptr, VARIANT_TRUE, nullptr), E_POINTER);
}

TEST_F(LayerTree, AddLayerRefusesWhatWouldBreakTheTree) {
  IHostScene* scene = build.scene();
  ComPtr<IHostLayer> fresh;
  ASSERT_EQ(vistaro::CreateLayer(u"fresh", fresh.put()), S_OK);
  ComPtr<IHostLayer> elsewhere;  // a group of no scene
  ASSERT_EQ(vistaro::CreateGroupLayer(u"elsewhere", elsewhere.put()), S_OK);

  EXPECT_EQ(scene->AddLayer(nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(scene->AddLayer(b.get(), nullptr), E_INVALIDARG);      // already a member of G
  EXPECT_EQ(scene->AddLayer(fresh.get(), a.get()), E_INVALIDARG);  // A holds no members
  // The parent is a real group, so what is wrong with it is that it is not in this scene.
  EXPECT_EQ(scene->AddLayer(fresh.get(), elsewhere.get()), E_INVALIDARG);
  // The same layer through another of its interfaces is still the same layer.
  ComPtr<IHostLayer> sameB = com_query<IHostLayerExtent>(b.get()).query<IHostLayer>();
  // G2 is a valid parent, which leaves the layer already being in the tree as the reason for the
  // refusal.
  EXPECT_EQ(scene->AddLayer(sameB.get(), g2.get()), E_INVALIDARG);

  EXPECT_EQ(LayerNames(scene, nullptr, true), (Strings{"A", "G", "B", "G2", "C", "D"}));
  // The same layer was refused twice above because of its parents. With a good parent it goes in
  // as the last member of G2, after C and before D.
  EXPECT_EQ(scene->AddLayer(fresh.get(), g2.get()), S_OK);
  EXPECT_EQ(LayerNames(scene, nullptr, true), (Strings{"A", "G", "B", "G2", "C", "fresh", "D"}));
}

TEST(LayerTreeEmpty, NewSceneHasNoLayers) {
  vistaro::SceneBuilder build;
  ASSERT_TRUE(build);
  EXPECT_TRUE(LayerNames(build.scene(), nullptr, true).empty());
}

TEST(LayerTreeApi, AddFunctionsCheckTheirArguments) {
  vistaro::SceneBuilder build;
  ComPtr<IHostLayer> layer;
  EXPECT_EQ(vistaro::AddLayer(nullptr, nullptr, u"x", nullptr, VARIANT_TRUE, layer.put()),
            E_INVALIDARG);
  // The scene is valid here and the output pointer is null, so the code changes from E_INVALIDARG
  // to E_POINTER.
  EXPECT_EQ(vistaro::AddLayer(build.scene(), nullptr, u"x", nullptr, VARIANT_TRUE, nullptr),
            E_POINTER);
  EXPECT_EQ(vistaro::AddGroupLayer(nullptr, nullptr, u"x", VARIANT_TRUE, layer.put()),
            E_INVALIDARG);
  ComPtr<IHostViewer> viewer;
  EXPECT_EQ(vistaro::AddViewer(nullptr, u"x", viewer.put()), E_INVALIDARG);
  EXPECT_EQ(vistaro::CreateScene(nullptr), E_POINTER);
  // A count cannot be negative, so -1 is free to stand for no viewer.
  EXPECT_EQ(vistaro::RedrawCount(nullptr), -1);
}

}  // namespace
