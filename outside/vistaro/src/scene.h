// The host's scene (also its document and animation container): the tree of layers, the
// scene graph and the viewer container.
#pragma once

#include "animation_store.h"
#include "com_object.h"
#include "scene_graph.h"
#include "viewer_container.h"

#include "stratix/host/scene.h"

#include <vector>

namespace vistaro {

class Scene final : public ComObject<IHostScene, IHostSceneViewers, IHostDocument,
                                     IAnimationContainer, IHostViewRefresh,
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
  // Last: its tracks, which may hold layers and cameras, go first.
  AnimationStore animation_;
};

}  // namespace vistaro
