// Layer symbols: the lists GetLayerSymbols hands out and the per-symbol state that
// SetSymbolTransparency stores.
#include "vistaro_support.h"

using namespace vistaro_test;

namespace {

struct State {
  LONG percent;
  VARIANT_BOOL flag1, flag2;
  LONG updates;
  friend bool operator==(const State&, const State&) = default;
};

State StateOf(IVistaroSymbol* symbol) {
  State s{-1, 7, 7, -1};
  EXPECT_EQ(symbol->GetSymbolState(&s.percent, &s.flag1, &s.flag2, &s.updates), S_OK);
  return s;
}

constexpr State kUntouched{0, VARIANT_FALSE, VARIANT_FALSE, 0};

// A: symbols 1 and 3 answer IHostSymbol, 2 does not; B: 2 (no IHostSymbol) and 10.
class Symbols : public SampleScene {
 protected:
  void SetUp() override {
    SampleScene::SetUp();
    sg = SceneGraphOf(build.scene());
    ASSERT_EQ(vistaro::AddSymbol(a.get(), 1, true, a1.put()), S_OK);
    ASSERT_EQ(vistaro::AddSymbol(a.get(), 2, false, a2.put()), S_OK);
    ASSERT_EQ(vistaro::AddSymbol(a.get(), 3, true, a3.put()), S_OK);
    ASSERT_EQ(vistaro::AddSymbol(b.get(), 2, false, b2.put()), S_OK);
    ASSERT_EQ(vistaro::AddSymbol(b.get(), 10, true, b10.put()), S_OK);
  }
  // The layer's lists, entry by entry: the symbol object and its id.
  std::vector<std::pair<ComPtr<IUnknown>, LONG>> Listed(IUnknown* layer) {
    ComPtr<IObjectArray> symbols;
    ComPtr<ILongArray> ids;
    EXPECT_EQ(sg->GetLayerSymbols(layer, symbols.put(), ids.put()), S_OK);
    LONG count = -1, idCount = -2;
    symbols->GetCount(&count);
    ids->GetCount(&idCount);
    EXPECT_EQ(count, idCount);
    std::vector<std::pair<ComPtr<IUnknown>, LONG>> listed;
    for (LONG i = 0; i < count; ++i) {
      ComPtr<IUnknown> symbol;
      LONG id = -1;
      EXPECT_EQ(symbols->GetItem(i, symbol.put()), S_OK);
      EXPECT_EQ(ids->GetElement(i, &id), S_OK);
      listed.emplace_back(symbol, id);
    }
    return listed;
  }
  static ComPtr<IHostSymbol> Host(IVistaroSymbol* symbol) { return com_query<IHostSymbol>(symbol); }

  ComPtr<IHostSceneGraph> sg;
  ComPtr<IVistaroSymbol> a1, a2, a3, b2, b10;
};

TEST_F(Symbols, ListsHoldTheLayersSymbolsAndTheirIdsInOrder) {
  const auto listed = Listed(a.get());
  ASSERT_EQ(listed.size(), 3u);
  const IVistaroSymbol* expected[] = {a1.get(), a2.get(), a3.get()};
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_TRUE(com_same_object(listed[i].first.get(), const_cast<IVistaroSymbol*>(expected[i])));
    EXPECT_EQ(listed[i].second, LONG(i + 1));
  }
  EXPECT_TRUE(listed[0].first.query<IHostSymbol>());
  EXPECT_FALSE(listed[1].first.query<IHostSymbol>());  // the library passes null for it
  EXPECT_TRUE(listed[2].first.query<IHostSymbol>());
  EXPECT_TRUE(Listed(c.get()).empty());

  // Each call hands out new lists: what a caller does to one does not reach the layer.
  ComPtr<IObjectArray> symbols;
  ComPtr<ILongArray> ids;
  ASSERT_EQ(sg->GetLayerSymbols(a.get(), symbols.put(), ids.put()), S_OK);
  symbols->RemoveAll();
  ids->RemoveAll();
  EXPECT_EQ(Listed(a.get()).size(), 3u);
}

TEST_F(Symbols, TransparencyIsStoredOnTheGivenSymbolOnly) {
  ASSERT_EQ(sg->SetSymbolTransparency(Host(a3.get()).get(), 3, VARIANT_TRUE, VARIANT_FALSE, 40, 0), S_OK);
  EXPECT_EQ(StateOf(a3.get()), (State{40, VARIANT_TRUE, VARIANT_FALSE, 1}));
  LONG percent = -1;
  ASSERT_EQ(Host(a3.get())->GetTransparency(&percent), S_OK);
  EXPECT_EQ(percent, 40);
  for (IVistaroSymbol* other : {a1.get(), a2.get(), b2.get(), b10.get()})
    EXPECT_EQ(StateOf(other), kUntouched);

  // The library updates twice with the same values: both passes count. The flags and the
  // percent are kept as given.
  ASSERT_EQ(sg->SetSymbolTransparency(Host(a3.get()).get(), 3, VARIANT_FALSE, 5, 140, 0), S_OK);
  EXPECT_EQ(StateOf(a3.get()), (State{140, VARIANT_FALSE, 5, 2}));
}

TEST_F(Symbols, NullSymbolIsFoundByItsIdAmongEntriesWithoutHostSymbol) {
  ASSERT_EQ(sg->SetSymbolTransparency(nullptr, 2, VARIANT_FALSE, VARIANT_TRUE, 25, 0), S_OK);
  // Both layers' entries 2 answer no IHostSymbol: an id shared by such entries
  // addresses each of them.
  EXPECT_EQ(StateOf(a2.get()), (State{25, VARIANT_FALSE, VARIANT_TRUE, 1}));
  EXPECT_EQ(StateOf(b2.get()), (State{25, VARIANT_FALSE, VARIANT_TRUE, 1}));
  // An entry that answers IHostSymbol is never addressed by null.
  EXPECT_EQ(sg->SetSymbolTransparency(nullptr, 10, VARIANT_FALSE, VARIANT_TRUE, 25, 0), E_INVALIDARG);
  EXPECT_EQ(StateOf(b10.get()), kUntouched);
}

TEST_F(Symbols, UpdatesThatNameNoSymbolOfTheSceneAreRefused) {
  vistaro::SceneBuilder other;
  ComPtr<IHostLayer> stranger = other.Layer(u"Stranger");
  ComPtr<IVistaroSymbol> foreign;
  ASSERT_EQ(vistaro::AddSymbol(stranger.get(), 1, true, foreign.put()), S_OK);
  struct Case {
    const char* name;
    IHostSymbol* symbol;
    LONG id;
  };
  ComPtr<IHostSymbol> a1Host = Host(a1.get()), foreignHost = Host(foreign.get());
  const Case cases[] = {
      {"symbol with another symbol's id", a1Host.get(), 3},
      {"symbol of another scene", foreignHost.get(), 1},
      {"null with an unknown id", nullptr, 99},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sg->SetSymbolTransparency(c.symbol, c.id, VARIANT_TRUE, VARIANT_TRUE, 50, 0),
              E_INVALIDARG)
        << c.name;
  }
  for (IVistaroSymbol* symbol : {a1.get(), a2.get(), a3.get(), foreign.get()})
    EXPECT_EQ(StateOf(symbol), kUntouched);
}

TEST_F(Symbols, SymbolIdsAreUniquePerLayer) {
  EXPECT_EQ(vistaro::AddSymbol(a.get(), 3, false, nullptr), E_INVALIDARG);
  EXPECT_EQ(vistaro::AddSymbol(c.get(), 3, false, nullptr), S_OK);  // another layer
  EXPECT_EQ(Listed(a.get()).size(), 3u);
  ComPtr<ISceneGraphNode> node = LayerNodeOf(build.scene(), a.get());
  EXPECT_EQ(vistaro::AddSymbol(node.get(), 4, true, nullptr), E_INVALIDARG);  // not a layer
  EXPECT_EQ(vistaro::AddSymbol(nullptr, 4, true, nullptr), E_INVALIDARG);
  LONG id = 0;
  ASSERT_EQ(a2->GetId(&id), S_OK);
  EXPECT_EQ(id, 2);
  LONG percent = 0;
  VARIANT_BOOL flag = 0;
  EXPECT_EQ(a2->GetSymbolState(&percent, &flag, nullptr, &id), E_POINTER);
}

}  // namespace
