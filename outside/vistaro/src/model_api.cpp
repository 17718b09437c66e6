// The host-side construction API (vistaro/model.h).
#include "vistaro/model.h"

#include "box.h"
#include "geometry_objects.h"
#include "layer.h"
#include "scene.h"
#include "viewer.h"

#include <cmath>

namespace vistaro {

namespace {

Box ToBox(const Extent& e) {
  Box box;
  box.Add(Vec3{e.xmin, e.ymin, std::isnan(e.zmin) ? 0.0 : e.zmin});
  box.Add(Vec3{e.xmax, e.ymax, std::isnan(e.zmax) ? 0.0 : e.zmax});
  return box;
}

HRESULT SetExtent(IHostLayer* layer, const Extent& extent) {
  ComPtr<IHostLayerExtent> target = com_query<IHostLayerExtent>(layer);
  ComPtr<IGeoEnvelope> envelope = NewEnvelope(ToBox(extent));
  if (!target || !envelope) return E_FAIL;
  return target->SetExtent(envelope.get());
}

template <class T>
ComPtr<IHostLayer> NewLayer(const OLECHAR* name) {
  ComPtr<T> made = MakeObject<T>(name);
  return ComPtr<IHostLayer>(made.get());
}

// Configures a new layer and adds it to the scene; layer receives it on success only.
HRESULT Place(IHostScene* scene, IHostLayer* parent, ComPtr<IHostLayer> made,
              const Extent* extent, VARIANT_BOOL visible, IHostLayer** layer) {
  if (!made) return E_OUTOFMEMORY;
  HRESULT hr = extent ? SetExtent(made.get(), *extent) : S_OK;
  if (SUCCEEDED(hr)) hr = made->SetVisible(visible);
  if (SUCCEEDED(hr)) hr = scene->AddLayer(made.get(), parent);
  if (FAILED(hr)) return hr;
  *layer = made.detach();
  return S_OK;
}

}  // namespace

HRESULT CreateScene(IHostScene** scene) { return HandOut<IHostScene>(MakeObject<Scene>(), scene); }

HRESULT CreateLayer(const OLECHAR* name, IHostLayer** layer) {
  return HandOut<IHostLayer>(MakeObject<Layer>(name), layer);
}

HRESULT CreateGroupLayer(const OLECHAR* name, IHostLayer** layer) {
  return HandOut<IHostLayer>(MakeObject<GroupLayer>(name), layer);
}

HRESULT CreateViewer(const OLECHAR* caption, IHostViewer** viewer) {
  return NewViewer(caption, viewer);
}

HRESULT AddLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                 const Extent* extent, VARIANT_BOOL visible, IHostLayer** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  if (!scene) return E_INVALIDARG;
  return Place(scene, parent, NewLayer<Layer>(name), extent, visible, layer);
}

HRESULT AddGroupLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                      VARIANT_BOOL visible, IHostLayer** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  if (!scene) return E_INVALIDARG;
  return Place(scene, parent, NewLayer<GroupLayer>(name), nullptr, visible,
               layer);
}

HRESULT AddViewer(IHostScene* scene, const OLECHAR* caption, IHostViewer** viewer) {
  if (!viewer) return E_POINTER;
  *viewer = nullptr;
  ComPtr<IHostSceneViewers> viewers = com_query<IHostSceneViewers>(scene);
  if (!viewers) return E_INVALIDARG;
  ComPtr<IHostViewerContainer> container;
  HRESULT hr = viewers->GetViewerContainer(container.put());
  if (FAILED(hr) || !container) return E_FAIL;
  ComPtr<IHostViewer> made;
  hr = NewViewer(caption, made.put());
  if (SUCCEEDED(hr)) hr = container->AddViewer(made.get());
  if (FAILED(hr)) return hr;
  *viewer = made.detach();
  return S_OK;
}

LONG RedrawCount(IHostViewer* viewer) {
  ComPtr<IVistaroViewer> counted = com_query<IVistaroViewer>(viewer);
  LONG total = 0, now = 0;
  if (!counted || FAILED(counted->GetRedrawCount(&total, &now))) return -1;
  return total;
}

}  // namespace vistaro
