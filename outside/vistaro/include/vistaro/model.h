// The reference host's scene model, as the host program (and a test) builds it: scenes,
// layers and group layers, viewers. Every object is a reference-counted COM object used
// through the host interfaces of stratix/host/scene.h and vistaro/interfaces.h.
//
// Loading libvistaro_model.so offers the library's classes (libstratix.so) and the host's
// own (TransparencyFilter) to ObCreateInstance as in-process class providers; unloading it
// withdraws them.
#pragma once

#include "platform/com.h"
#include "platform/gdi.h"
#include "stratix/host/bounding_box.h"
#include "stratix/host/scene.h"
#include "vistaro/interfaces.h"

#define VISTARO_API __attribute__((visibility("default")))

namespace vistaro {

// How a layer is built. The defaults give the full layer; switching an interface off
// lets a test walk the library's paths for a host without it.
struct LayerOptions {
  bool group = false;            // a group layer (IVistaroGroupLayer): other layers go under it
  bool extensions = true;        // the layer answers ILayerExtensions
  bool displayFilter = true;     // ... ILayerDisplayFilter
  bool transparency = true;      // ... ILayerTransparency
  bool nodeTransparency = true;  // the layer's scene-graph node answers INodeTransparency
  // What the layer's node reports as GetLayerNodeKind; the library moves only layers
  // whose node reports LayerNodeKindTransformable.
  LONG layerNodeKind = LayerNodeKindTransformable;
};

// A new empty scene: no layers, no viewers, a scene graph with the default settings
// (vertical exaggeration 1, sun from azimuth 315 and inclination 45 degrees, contrast 50,
// black background). The scene answers IHostScene, IHostSceneViewers, IHostDocument,
// IAnimationContainer and IHostViewRefresh; its scene graph IHostSceneGraph,
// IHostSceneDisplay and ISceneGraphNodes.
VISTARO_API HRESULT CreateScene(IHostScene** scene);

// A new visible layer without an extent, in no scene yet (IHostScene::AddLayer adds it).
// It answers IHostLayer, IHostLayerExtent, ILayerExtensions, ILayerDisplayFilter,
// ILayerTransparency and IVistaroLayer (its symbols). It has no extensions and no
// symbols; its node in a scene graph is of layer node kind 1 and answers
// INodeTransparency.
VISTARO_API HRESULT CreateLayer(const OLECHAR* name, IHostLayer** layer);
// The same built as options say.
VISTARO_API HRESULT CreateLayer(const OLECHAR* name, const LayerOptions& options,
                                IHostLayer** layer);
// The same for a group layer (also answers IVistaroGroupLayer): other layers can be
// added under it.
VISTARO_API HRESULT CreateGroupLayer(const OLECHAR* name, IHostLayer** layer);

// A new viewer with a camera of its own made through the library (CLSID_Camera); E_FAIL
// when the library's camera class cannot be reached. It answers IHostViewer and
// IVistaroViewer (redraw counts).
VISTARO_API HRESULT CreateViewer(const OLECHAR* caption, IHostViewer** viewer);

// Creates a layer, gives it its extent (when not null; world units, each axis's bounds put
// in order, NaN z bounds taken as 0) and visibility and adds it under parent (a group
// layer of the scene; null: the top level).
VISTARO_API HRESULT AddLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                             const BoundingBox* extent, VARIANT_BOOL visible, IHostLayer** layer);
VISTARO_API HRESULT AddGroupLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                                  VARIANT_BOOL visible, IHostLayer** layer);
// The same for a layer built as options say (a group layer when options.group).
VISTARO_API HRESULT AddLayer(IHostScene* scene, IHostLayer* parent, const OLECHAR* name,
                             const BoundingBox* extent, VARIANT_BOOL visible,
                             const LayerOptions& options, IHostLayer** layer);

// Layer extensions (ILayerExtensions::AddExtension takes them): an object answering
// ILayer3DProperties with the two symbol flags (kept as given, any value), and a plain
// object that answers no extension interface.
VISTARO_API HRESULT CreateLayer3DProperties(VARIANT_BOOL flag1, VARIANT_BOOL flag2,
                                            ILayer3DProperties** properties);
VISTARO_API HRESULT CreatePlainExtension(IUnknown** extension);
// Creates the 3D properties and adds them to the layer's extensions (E_INVALIDARG for
// a layer without ILayerExtensions). properties may be null.
VISTARO_API HRESULT AddLayer3DProperties(IUnknown* layer, VARIANT_BOOL flag1, VARIANT_BOOL flag2,
                                         ILayer3DProperties** properties);

// Appends a drawing symbol with the identifier id to a host layer (IVistaroLayer);
// hostSymbol false: the entry does not answer IHostSymbol. The scene graph lists the
// symbols (GetLayerSymbols) and updates them (SetSymbolTransparency), finding an entry
// without IHostSymbol by its id among the scene's layers: give such entries ids of their
// own. symbol may be null. E_INVALIDARG for a layer that is no host layer or already has
// a symbol with this id.
VISTARO_API HRESULT AddSymbol(IUnknown* layer, LONG id, bool hostSymbol, IVistaroSymbol** symbol);
// Creates a viewer and adds it at the end of the scene's viewers (the first is the main one).
VISTARO_API HRESULT AddViewer(IHostScene* scene, const OLECHAR* caption, IHostViewer** viewer);

// How many redraws the viewer was asked for; -1 when it is not a host viewer.
VISTARO_API LONG RedrawCount(IHostViewer* viewer);

// A viewer's window (platform/gdi.h): made with the viewer, 640 x 480, destroyed with it;
// the scene's IHostViewerWindows::GetViewerWindow hands out its handle. The size is kept as
// given (a window may report any size). E_INVALIDARG for a viewer that is not the host's.
VISTARO_API HRESULT SetViewerWindowSize(IHostViewer* viewer, LONG width, LONG height);
// The viewer's window handle; null for a viewer that is not the host's.
VISTARO_API HWND ViewerWindow(IHostViewer* viewer);

// Builds a scene step by step. Each step returns the new object, empty on failure.
class SceneBuilder {
 public:
  SceneBuilder() { CreateScene(scene_.put()); }

  explicit operator bool() const { return bool(scene_); }
  IHostScene* scene() const { return scene_.get(); }

  ComPtr<IHostLayer> Layer(const OLECHAR* name, IHostLayer* parent = nullptr,
                           const BoundingBox* extent = nullptr, bool visible = true) const {
    ComPtr<IHostLayer> layer;
    AddLayer(scene_.get(), parent, name, extent, visible ? VARIANT_TRUE : VARIANT_FALSE,
             layer.put());
    return layer;
  }
  ComPtr<IHostLayer> Layer(const OLECHAR* name, const LayerOptions& options,
                           IHostLayer* parent = nullptr, const BoundingBox* extent = nullptr,
                           bool visible = true) const {
    ComPtr<IHostLayer> layer;
    AddLayer(scene_.get(), parent, name, extent, visible ? VARIANT_TRUE : VARIANT_FALSE, options,
             layer.put());
    return layer;
  }
  ComPtr<IHostLayer> Group(const OLECHAR* name, IHostLayer* parent = nullptr,
                           bool visible = true) const {
    ComPtr<IHostLayer> layer;
    AddGroupLayer(scene_.get(), parent, name, visible ? VARIANT_TRUE : VARIANT_FALSE,
                  layer.put());
    return layer;
  }
  ComPtr<IHostViewer> Viewer(const OLECHAR* caption) const {
    ComPtr<IHostViewer> viewer;
    AddViewer(scene_.get(), caption, viewer.put());
    return viewer;
  }

 private:
  ComPtr<IHostScene> scene_;
};

}  // namespace vistaro
