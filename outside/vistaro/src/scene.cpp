/*
 * Keeps the layers as a tree of entries and mirrors each one as a node in the scene graph, so
 * adding a layer must change both or neither. Lookups walk the tree comparing COM identities,
 * while listings flatten it into a vector for an enumerator. The viewer container is made before
 * the scene graph, which is built on it and passes settings on to its viewers.
 */
#include "scene.h"

#include "layer_enum.h"

#include "stratix/host/geometry.h"
#include "vistaro/interfaces.h"

#include <new>

namespace vistaro {

Scene::Scene()
    : viewers_(MakeObject<ViewerContainer>()), sceneGraph_(MakeObject<SceneGraph>(viewers_)) {
  if (!viewers_ || !sceneGraph_) throw std::bad_alloc();
}

// Depth-first search. The result points into a vector of the tree, so it is valid only until that
// vector grows.
Scene::LayerEntry* Scene::Find(std::vector<LayerEntry>& entries, IUnknown* identity) {
  for (LayerEntry& entry : entries) {
    if (com_query<IUnknown>(entry.layer.get()).get() == identity) return &entry;
    if (LayerEntry* found = Find(entry.members, identity)) return found;
  }
  return nullptr;
}

Scene::LayerEntry* Scene::Find(IUnknown* layer) {
  ComPtr<IUnknown> identity = com_query<IUnknown>(layer);
  return identity ? Find(layers_, identity.get()) : nullptr;
}

namespace {
bool Answers(IHostLayer* layer, const IID* filter) {
  if (!filter) return true;
  ComPtr<IUnknown> answer;
  return SUCCEEDED(layer->QueryInterface(*filter, answer.put_void())) && answer;
}
}  // namespace

void Scene::Collect(const std::vector<LayerEntry>& entries, bool recursive, const IID* filter,
                    std::vector<ComPtr<IHostLayer>>& out) {
  for (const LayerEntry& entry : entries) {
    if (Answers(entry.layer.get(), filter)) out.push_back(entry.layer);
    // Members are searched even when their group fails the filter: for a group holding A and B,
    // where only those two answer the filter, a recursive call gives A, B and a flat one gives
    // nothing.
    if (recursive) Collect(entry.members, recursive, filter, out);
  }
}

HRESULT Scene::GetLayers(IUnknown* filter, VARIANT_BOOL recursive, IHostLayerEnum** layers) {
  if (!layers) return E_POINTER;
  *layers = nullptr;
  IID filterIid{};
  if (filter) {
    ComPtr<IUidObject> uid = com_query<IUidObject>(filter);
    LONG subType = 0;
    if (!uid || FAILED(uid->GetGuid(&filterIid, &subType))) return E_INVALIDARG;
  }
  try {
    std::vector<ComPtr<IHostLayer>> list;
    Collect(layers_, recursive != VARIANT_FALSE, filter ? &filterIid : nullptr, list);
    return HandOut<IHostLayerEnum>(MakeObject<LayerEnum>(std::move(list)), layers);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT Scene::GetSceneGraph(IHostSceneGraph** sceneGraph) {
  return HandOut<IHostSceneGraph>(sceneGraph_, sceneGraph);
}

HRESULT Scene::AddLayer(IHostLayer* layer, IHostLayer* parent) {
  if (!layer || Find(layer)) return E_INVALIDARG;
  std::vector<LayerEntry>* siblings = &layers_;
  if (parent) {
    LayerEntry* parentEntry = Find(parent);
    if (!parentEntry || !parentEntry->group) return E_INVALIDARG;
    siblings = &parentEntry->members;
  }
  try {
    // Room is made before the scene graph gets its node, so the push_back below cannot run out of
    // memory and leave a node without an entry.
    siblings->reserve(siblings->size() + 1);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Decided once, here: the stored flag later tells whether this layer may be a parent.
  const bool group = bool(com_query<IVistaroGroupLayer>(layer));
  const HRESULT hr = sceneGraph_->AddLayerNode(layer, parent, group);
  if (FAILED(hr)) return hr;
  siblings->push_back(LayerEntry{ComPtr<IHostLayer>(layer), group, {}});
  return S_OK;
}

HRESULT Scene::GetViewerContainer(IHostViewerContainer** container) {
  return HandOut<IHostViewerContainer>(viewers_, container);
}

HRESULT Scene::Refresh() {
  for (const ComPtr<IHostViewer>& viewer : viewers_->Viewers()) viewer->Redraw(VARIANT_TRUE);
  return S_OK;
}

}  // namespace vistaro
