// The per-layer drawing state of the scene graph and its node operations.
#include "scene_graph.h"

#include "layer.h"
#include "transform_node.h"

#include "obcore/obcore.h"

namespace vistaro {

namespace {
VARIANT_BOOL AsVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
}  // namespace

// Layers are matched by their IUnknown pointer, which COM keeps the same for an object whichever
// interface is asked. The nodes were made with that pointer, so a plain comparison is enough.
LayerNode* SceneGraph::FindLayerNode(IUnknown* layer) const {
  if (!layer) return nullptr;
  ComPtr<IUnknown> identity = com_query<IUnknown>(layer);
  for (const ComPtr<LayerNode>& node : layerNodes_)
    if (node->Layer() == identity.get()) return node.get();
  return nullptr;
}

// Builds the layer's branch first and hangs it under its parent last. A plain layer becomes layer
// node, group node, geometry node; a group layer gets the first two, and its members' nodes go
// into that group node later. A parent must therefore be added before its members.
HRESULT SceneGraph::AddLayerNode(IHostLayer* layer, IHostLayer* parent, bool group) {
  ComPtr<IUnknown> identity = com_query<IUnknown>(layer);
  if (!identity || FindLayerNode(identity.get())) return E_INVALIDARG;
  Node* under = root_.get();
  if (parent) {
    LayerNode* parentNode = FindLayerNode(parent);
    under = parentNode ? parentNode->MemberGroup() : nullptr;
    if (!under) return E_INVALIDARG;
  }

  ComPtr<Layer> host = Layer::From(layer);
  // Layers that are not the host's own get the default node kind and transparency.
  const LayerOptions options = host ? host->Options() : LayerOptions{};
  ComPtr<LayerNode> node =
      MakeObject<LayerNode>(identity, options.layerNodeKind, options.nodeTransparency);
  ComPtr<GroupNode> content = MakeObject<GroupNode>();
  // The parent's child slot is reserved now, while nothing has been changed yet, so that adopting
  // the finished branch at the end needs no more memory.
  if (!node || !content || !under->ReserveChildren(1)) return E_OUTOFMEMORY;
  if (!group) {
    ComPtr<GeometryNode> geometry = MakeObject<GeometryNode>(com_query<IHostLayerExtent>(layer));
    if (!geometry) return E_OUTOFMEMORY;
    content->Adopt(geometry.get());
  }
  node->Adopt(content.get());
  // Preset to visible, so a layer that fails to answer without writing a value is still drawn.
  VARIANT_BOOL visible = VARIANT_TRUE;
  layer->GetVisible(&visible);
  node->visible = visible != VARIANT_FALSE;
  try {
    layerNodes_.push_back(node);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return under->Adopt(node.get());
}

// Changes the node's flag only. A frame draws a layer when both this flag and the layer's own
// visibility allow it, and a hidden group layer hides its members, since drawing stops at its
// node.
HRESULT SceneGraph::SetLayerVisible(IUnknown* layer, VARIANT_BOOL visible) {
  LayerNode* node = FindLayerNode(layer);
  if (!node) return E_INVALIDARG;
  node->visible = visible != VARIANT_FALSE;
  return S_OK;
}

HRESULT SceneGraph::GetLayerVisible(IUnknown* layer, VARIANT_BOOL* visible) {
  if (!visible) return E_POINTER;
  LayerNode* node = FindLayerNode(layer);
  if (!node) return E_INVALIDARG;
  *visible = AsVariantBool(node->visible);
  return S_OK;
}

HRESULT SceneGraph::SetLayerDirty(IUnknown* layer, VARIANT_BOOL dirty) {
  LayerNode* node = FindLayerNode(layer);
  if (!node) return E_INVALIDARG;
  node->dirty = dirty != VARIANT_FALSE;
  return S_OK;
}

HRESULT SceneGraph::GetLayerDirty(IUnknown* layer, VARIANT_BOOL* dirty) {
  if (!dirty) return E_POINTER;
  LayerNode* node = FindLayerNode(layer);
  if (!node) return E_INVALIDARG;
  *dirty = AsVariantBool(node->dirty);
  return S_OK;
}

// Gives the node's share only. Drawing takes the largest of this, the layer's own transparency and
// its display filter's: with 30 here, 50 on the layer and no filter, the layer is drawn 50 percent
// transparent.
HRESULT SceneGraph::GetLayerTransparency(IUnknown* layer, LONG* percent) {
  if (!percent) return E_POINTER;
  LayerNode* node = FindLayerNode(layer);
  if (!node) return E_INVALIDARG;
  *percent = node->Transparency();
  return S_OK;
}

HRESULT SceneGraph::GetLayerSymbols(IUnknown* layer, IObjectArray** symbols, ILongArray** ids) {
  if (!symbols || !ids) return E_POINTER;
  *symbols = nullptr;
  *ids = nullptr;
  LayerNode* node = FindLayerNode(layer);
  if (!node) return E_INVALIDARG;
  ComPtr<IObjectArray> symbolList = ObCreate<IObjectArray>(CLSID_ObjectArray);
  ComPtr<ILongArray> idList = ObCreate<ILongArray>(CLSID_LongArray);
  if (!symbolList || !idList) return E_FAIL;
  // Both lists grow in step, so the id at an index belongs to the symbol at that index. If an Add
  // fails, the lists are released and the caller's pointers stay null.
  if (ComPtr<Layer> host = Layer::From(node->Layer())) {
    for (const ComPtr<Symbol>& symbol : host->Symbols()) {
      HRESULT hr = symbolList->Add(symbol->Identity());
      if (SUCCEEDED(hr)) hr = idList->Add(symbol->Id());
      if (FAILED(hr)) return hr;
    }
  }
  *symbols = symbolList.detach();
  *ids = idList.detach();
  return S_OK;
}

// With a symbol given, the match is by identity alone and the id is left for the caller to check;
// with null, it is by id among symbols that are not host symbols. The pointers are not counted, so
// they must be used while the layers still hold their symbols.
std::vector<Symbol*> SceneGraph::AddressedSymbols(IHostSymbol* symbol, LONG id) const {
  ComPtr<IUnknown> identity = com_query<IUnknown>(symbol);
  std::vector<Symbol*> addressed;
  for (const ComPtr<LayerNode>& node : layerNodes_) {
    ComPtr<Layer> host = Layer::From(node->Layer());
    if (!host) continue;
    for (const ComPtr<Symbol>& entry : host->Symbols()) {
      const bool match = symbol ? entry->Identity() == identity.get()
                                : !entry->IsHostSymbol() && entry->Id() == id;
      if (match) addressed.push_back(entry.get());
    }
  }
  return addressed;
}

HRESULT SceneGraph::SetSymbolTransparency(IHostSymbol* symbol, LONG id, VARIANT_BOOL flag1,
                                          VARIANT_BOOL flag2, LONG percent, LONG) {
  try {
    // All targets are collected before the first one is changed, so a refused call or one that
    // runs out of memory here changes nothing.
    const std::vector<Symbol*> addressed = AddressedSymbols(symbol, id);
    if (addressed.empty()) return E_INVALIDARG;
    // A symbol given with another symbol's id is a caller's mistake, not an update.
    if (symbol && addressed.front()->Id() != id) return E_INVALIDARG;
    for (Symbol* entry : addressed) entry->SetTransparency(percent, flag1, flag2);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT SceneGraph::CreateNode(LONG kind, ISceneGraphNode** node) {
  if (!node) return E_POINTER;
  *node = nullptr;
  switch (kind) {
    case SceneNodeKindGroup:
      return HandOut<ISceneGraphNode>(MakeObject<GroupNode>(), node);
    case SceneNodeKindTransform:
      return HandOut<ISceneGraphNode>(MakeObject<TransformNode>(), node);
    case SceneNodeKindGeometry:
      // This geometry node has no source layer, unlike those AddLayerNode makes.
      return HandOut<ISceneGraphNode>(MakeObject<GeometryNode>(nullptr), node);
    case SceneNodeKindOther:
      return HandOut<ISceneGraphNode>(MakeObject<Node>(SceneNodeKindOther), node);
    default:
      return E_INVALIDARG;
  }
}

HRESULT SceneGraph::RefreshNode(ISceneNode* node) {
  // Only the host's own nodes can be counted on; another implementation of the interface gives an
  // empty pointer.
  ComPtr<Node> own = Node::From(node);
  if (!own) return E_INVALIDARG;
  own->CountRefresh();
  return S_OK;
}

HRESULT SceneGraph::CreateGroupNode(ISceneGroupNode** group) {
  return HandOut<ISceneGroupNode>(MakeObject<GroupNode>(), group);
}

HRESULT SceneGraph::GetLayerNode(IUnknown* layer, ISceneGraphNode** node) {
  if (!node) return E_POINTER;
  *node = nullptr;
  if (!layer) return E_INVALIDARG;
  LayerNode* found = FindLayerNode(layer);
  // A layer outside the scene is a success code with a null node here, not E_INVALIDARG as in the
  // other lookups, so callers must test the pointer and not just SUCCEEDED.
  if (!found) return S_FALSE;
  return HandOut<ISceneGraphNode>(ComPtr<LayerNode>(found), node);
}

HRESULT SceneGraph::GetRootNode(ISceneGraphNode** root) {
  // Hands out the live root, not a copy: nodes put under it are drawn with the next frame.
  return HandOut<ISceneGraphNode>(root_, root);
}

}  // namespace vistaro
