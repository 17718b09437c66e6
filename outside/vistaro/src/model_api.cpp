// The host-side construction API (vistaro/model.h).
#include "vistaro/model.h"

#include "geometry_objects.h"
#include "layer.h"
#include "layer_extensions.h"
#include "scene.h"
#include "viewer.h"

namespace vistaro {

namespace {

// extent is a copy, so filling in missing heights does not change the caller's box. E_FAIL covers
// both a layer without IHostLayerExtent and an envelope that could not be made.
HRESULT SetExtent(IHostLayer* layer, BoundingBox extent) {
  extent.ZeroMissingHeights();
  ComPtr<IHostLayerExtent> target = com_query<IHostLayerExtent>(layer);
  ComPtr<IGeoEnvelope> envelope = NewEnvelope(SpannedBox(extent.Min(), extent.Max()));
  if (!target || !envelope) return E_FAIL;
  return target->SetExtent(envelope.get());
}

// The group option picks the class. The returned pointer takes its own reference before the
// temporary from MakeObject gives up its one at the end of the statement.
ComPtr<IHostLayer> NewLayer(const OLECHAR* name, const LayerOptions& options) {
  if (options.group) return ComPtr<IHostLayer>(MakeObject<GroupLayer>(name, options).get());
  return ComPtr<IHostLayer>(MakeObject<Layer>(name, options).get());
}

LayerOptions GroupOptions() {
  LayerOptions options;
  options.group = true;
  return options;
}

// Configures a new layer and adds it to the scene; layer receives it on success only.
HRESULT Place(IHostScene* scene, IHostLayer* parent, ComPtr<IHostLayer> made,
              const BoundingBox* extent, VARIANT_BOOL visible, IHostLayer** layer) {
  // NewLayer's result arrives here unchecked, so an empty pointer is turned into an error at this
  // point.
  if (!made) return E_OUTOFMEMORY;
  // Extent and visibility are set before the scene gets the layer, so it never holds a
  // half-configured one. A null extent skips the step, and the layer keeps its empty envelope.
  HRESULT hr = extent ? SetExtent(made.get(), *extent) : S_OK;
  if (SUCCEEDED(hr)) hr = made->SetVisible(visible);
  if (SUCCEEDED(hr)) hr = scene->AddLayer(made.get(), parent);
  // On failure made gives up its reference on return, and the caller's pointer keeps the null that
  // AddLayer stored.
  if (FAILED(hr)) return hr;
  *layer = made.detach();
  return S_OK;
}

}  // namespace

HRESULT CreateScene(IHostScene** scene) { return HandOut<IHostScene>(MakeObject<Scene>(), scene); }

// Same as the overload below, with default options.
HRESULT CreateLayer(const OLECHAR* name, IHostLayer** layer) {
  return CreateLayer(name, LayerOptions{}, layer);
}

HRESULT CreateLayer(const OLECHAR* name, const LayerOptions& options, IHostLayer** layer) {
  return HandOut<IHostLayer>(NewLayer(name, options), layer);
}

HRESULT CreateGroupLayer(const OLECHAR* name, IHostLayer** layer) {
  return CreateLayer(name, GroupOptions(), layer);
}

HRESULT CreateViewer(const OLECHAR* caption, IHostViewer** viewer) {
  return NewViewer(caption, viewer);
}

HRESULT AddLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                 const BoundingBox* extent, VARIANT_BOOL visible, IHostLayer** layer) {
  return AddLayer(scene, parent, name, extent, visible, LayerOptions{}, layer);
}

// A group gets no extent of its own here: the null makes Place skip that step.
HRESULT AddGroupLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                      VARIANT_BOOL visible, IHostLayer** layer) {
  return AddLayer(scene, parent, name, nullptr, visible, GroupOptions(), layer);
}

// The other AddLayer overload and AddGroupLayer end up here. The output is nulled before the scene
// is checked, so a failure past the first test leaves it null.
HRESULT AddLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                 const BoundingBox* extent, VARIANT_BOOL visible, const LayerOptions& options,
                 IHostLayer** layer) {
  if (!layer) return E_POINTER;
  *layer = nullptr;
  if (!scene) return E_INVALIDARG;
  return Place(scene, parent, NewLayer(name, options), extent, visible, layer);
}

HRESULT CreateLayer3DProperties(VARIANT_BOOL flag1, VARIANT_BOOL flag2,
                                ILayer3DProperties** properties) {
  return HandOut<ILayer3DProperties>(MakeObject<Layer3DProperties>(flag1, flag2), properties);
}

HRESULT CreatePlainExtension(IUnknown** extension) {
  return HandOut<IUnknown>(MakeObject<PlainExtension>(), extension);
}

// properties may be null when the caller does not need the object. The layer is asked for
// ILayerExtensions first, so nothing is created for an object that cannot take extensions.
HRESULT AddLayer3DProperties(IUnknown* layer, VARIANT_BOOL flag1, VARIANT_BOOL flag2,
                             ILayer3DProperties** properties) {
  if (properties) *properties = nullptr;
  ComPtr<ILayerExtensions> extensions = com_query<ILayerExtensions>(layer);
  if (!extensions) return E_INVALIDARG;
  ComPtr<ILayer3DProperties> made;
  HRESULT hr = CreateLayer3DProperties(flag1, flag2, made.put());
  if (SUCCEEDED(hr)) hr = extensions->AddExtension(made.get());
  if (FAILED(hr)) return hr;
  // The caller receives a further reference; made gives up its own on return.
  return properties ? made.copy_to(properties) : S_OK;
}

HRESULT AddSymbol(IUnknown* layer, LONG id, bool hostSymbol, IVistaroSymbol** symbol) {
  if (symbol) *symbol = nullptr;
  ComPtr<IVistaroLayer> host = com_query<IVistaroLayer>(layer);
  if (!host) return E_INVALIDARG;
  // VARIANT_TRUE is -1, so the bool is mapped explicitly; a plain conversion would pass 1.
  return host->AddSymbol(id, hostSymbol ? VARIANT_TRUE : VARIANT_FALSE, symbol);
}

// Finds the scene's viewer container before making a viewer, so a scene that offers none costs no
// viewer. The new viewer is handed out only after the container has accepted it.
HRESULT AddViewer(IHostScene* scene, const OLECHAR* caption, IHostViewer** viewer) {
  if (!viewer) return E_POINTER;
  *viewer = nullptr;
  ComPtr<IHostSceneViewers> viewers = com_query<IHostSceneViewers>(scene);
  if (!viewers) return E_INVALIDARG;
  ComPtr<IHostViewerContainer> container;
  HRESULT hr = viewers->GetViewerContainer(container.put());
  // A call that succeeds but yields no container counts as a failure too; either way the caller
  // sees E_FAIL rather than the original code.
  if (FAILED(hr) || !container) return E_FAIL;
  ComPtr<IHostViewer> made;
  hr = NewViewer(caption, made.put());
  if (SUCCEEDED(hr)) hr = container->AddViewer(made.get());
  if (FAILED(hr)) return hr;
  *viewer = made.detach();
  return S_OK;
}

// Returns -1 when the viewer does not answer IVistaroViewer or the query fails, which keeps that
// case apart from a count of 0. The second count is fetched only because the call delivers both.
LONG RedrawCount(IHostViewer* viewer) {
  ComPtr<IVistaroViewer> counted = com_query<IVistaroViewer>(viewer);
  LONG total = 0, now = 0;
  if (!counted || FAILED(counted->GetRedrawCount(&total, &now))) return -1;
  return total;
}

// Works only for the host's own viewers that have a window; others give E_INVALIDARG, while a
// failed resize gives E_FAIL.
HRESULT SetViewerWindowSize(IHostViewer* viewer, LONG width, LONG height) {
  ComPtr<Viewer> own = Viewer::From(viewer);
  if (!own || !own->Window()) return E_INVALIDARG;
  return SetClientWindowSize(own->Window(), width, height) ? S_OK : E_FAIL;
}

// Null means either a foreign viewer or an own viewer without a window.
HWND ViewerWindow(IHostViewer* viewer) {
  ComPtr<Viewer> own = Viewer::From(viewer);
  return own ? own->Window() : nullptr;
}

}  // namespace vistaro
