// The host's scene (also its document, animation container and application window set):
// the tree of layers, the scene graph, the viewer container, the active viewer and the
// spatial reference of its map units.
#pragma once

#include "animation_store.h"
#include "com_object.h"
#include "scene_graph.h"
#include "viewer_container.h"

#include "stratix/host/scene.h"

#include <string>
#include <vector>

namespace vistaro {

class Scene final : public ComObject<IHostScene, IHostSceneViewers, IHostDocument,
                                     IAnimationContainer, IHostViewRefresh, IHostViewerWindows,
                                     IHostAnimationTracks, IHostAnimationSupport> {
 public:
  // Throws std::bad_alloc.
  Scene();

  // IHostScene. GetLayers lists in depth-first pre-order (each group before its
  // members) when recursive, otherwise the top level only; filter: null, or an
  // IUidObject naming an interface the listed layers answer. The list is taken when the
  // enumerator is made.
  HRESULT GetLayers(IUnknown* filter, VARIANT_BOOL recursive, IHostLayerEnum** layers) override;
  HRESULT GetSceneGraph(IHostSceneGraph** sceneGraph) override;
  // E_INVALIDARG for null, a layer already in the scene, or a parent that is not a
  // group layer of the scene.
  HRESULT AddLayer(IHostLayer* layer, IHostLayer* parent) override;

  // IHostSceneViewers
  HRESULT GetViewerContainer(IHostViewerContainer** container) override;

  // IHostViewRefresh: asks every viewer to redraw at once.
  HRESULT Refresh() override;

  // IHostAnimationTracks, IHostAnimationSupport: the animation store (scene_animation.cpp,
  // animation_store.h). AddTrack takes the generic animation component's tracks only.
  HRESULT GetTracksOfType(IKxAnimationType* type, IObjectArray** tracks) override;
  HRESULT AddTrack(IKxAnimationTrack* track) override;
  HRESULT RemoveTrack(IKxAnimationTrack* track) override;
  HRESULT GetTracks(IObjectArray** tracks) override;
  HRESULT RemoveAllTracks() override;
  HRESULT GetAnimationExtension(IAnimationExtension** extension) override;

  AnimationStore& Animation() { return animation_; }

  // IHostViewerWindows (scene_windows.cpp). The active viewer is the one the viewer
  // core's off-screen renderer draws; SetActiveViewer takes a viewer of this scene (null:
  // none; others E_INVALIDARG). GetViewerWindow gives the 32-bit form of the viewer's
  // window handle (HwndToLong; GetClientRect answers its size): E_INVALIDARG for a viewer
  // not of this scene, E_FAIL for one without a window; *window is 0 on failure.
  HRESULT GetActiveViewer(IHostViewer** viewer) override;
  HRESULT GetViewerWindow(IHostViewer* viewer, LONG* window) override;
  HRESULT SetActiveViewer(IHostViewer* viewer) override;

  // The host's scene behind any interface of it; empty for other objects.
  static ComPtr<Scene> From(IUnknown* any);
  // WKT of the scene's spatial reference; empty: none (data is taken as it comes).
  const std::string& SpatialReference() const { return spatialReference_; }
  void SetSpatialReference(std::string wkt) { spatialReference_ = std::move(wkt); }

 protected:
  ~Scene() override;
  void* FindExtra(REFIID iid) override;

 private:
  struct LayerEntry {
    ComPtr<IHostLayer> layer;
    bool group = false;
    std::vector<LayerEntry> members;
  };

  LayerEntry* Find(IUnknown* layer);
  static LayerEntry* Find(std::vector<LayerEntry>& entries, IUnknown* identity);
  static void Collect(const std::vector<LayerEntry>& entries, bool recursive, const IID* filter,
                      std::vector<ComPtr<IHostLayer>>& out);

  ComPtr<ViewerContainer> viewers_;
  ComPtr<SceneGraph> sceneGraph_;
  std::vector<LayerEntry> layers_;
  ComPtr<IHostViewer> activeViewer_;
  std::string spatialReference_;
  // Last: its tracks, which may hold layers and cameras, go first.
  AnimationStore animation_;
};

}  // namespace vistaro
