// The wrappers of the scene and of its layer enumerators.
#include "format.h"
#include "recording_object.h"
#include "wrappers.h"

namespace vistaro::recording {

namespace {

// Logs calls on the scene and on its layer enumerators, and is where a caller starting from
// WrapScene gets its further wrappers. GetSceneGraph leads to the scene graph's wrapper, and
// GetLayers leads to an enumerator whose Next wraps each layer it yields. IHostDocument and
// IAnimationContainer have no overrides but are still answered when the real scene answers them.
class RecordingScene final : public Forwarder<IHostScene, IHostSceneViewers, IHostDocument,
                                              IAnimationContainer, IHostViewRefresh> {
 public:
  RecordingScene(JournalPtr journal, ComPtr<IUnknown> real, std::string label)
      : Forwarder(std::move(journal), std::move(real), Role::Scene, std::move(label)) {}

  HRESULT GetLayers(IUnknown* filter, VARIANT_BOOL recursive, IHostLayerEnum** layers) override {
    Record("GetLayers", [&] { return Join({filter ? "filter" : "null", Bool(recursive)}); });
    ComPtr<IHostLayerEnum> real;
    // The filter goes through as it is, and the log tells only whether one was given.
    const HRESULT hr = RealAs<IHostScene>()->GetLayers(filter, recursive, layers ? real.put() : nullptr);
    return HandOutWrapped(hr, real, layers, [&](IHostLayerEnum* e) { return WrapLayerEnum(journal(), e); });
  }
  HRESULT GetSceneGraph(IHostSceneGraph** sceneGraph) override {
    Record("GetSceneGraph");
    ComPtr<IHostSceneGraph> real;
    const HRESULT hr = RealAs<IHostScene>()->GetSceneGraph(sceneGraph ? real.put() : nullptr);
    return HandOutWrapped(hr, real, sceneGraph,
                          [&](IHostSceneGraph* sg) { return WrapSceneGraph(journal(), sg); });
  }
  HRESULT AddLayer(IHostLayer* layer, IHostLayer* parent) override {
    Record("AddLayer", [&] { return Join({LayerName(layer), LayerName(parent)}); });
    // Both layers are unwrapped so that the real scene stores real ones. A null parent stays null,
    // since Unwrapped returns a pointer that is no wrapper unchanged.
    return RealAs<IHostScene>()->AddLayer(Unwrapped(layer).get(), Unwrapped(parent).get());
  }
  HRESULT GetViewerContainer(IHostViewerContainer** container) override {
    Record("GetViewerContainer");
    // The container is handed out unwrapped, so calls on it leave no entries.
    return RealAs<IHostSceneViewers>()->GetViewerContainer(container);
  }
  HRESULT Refresh() override {
    Record("Refresh");
    return RealAs<IHostViewRefresh>()->Refresh();
  }
};

class RecordingLayerEnum final : public Forwarder<IHostLayerEnum> {
 public:
  RecordingLayerEnum(JournalPtr journal, ComPtr<IUnknown> real, std::string label)
      : Forwarder(std::move(journal), std::move(real), Role::LayerEnum, std::move(label)) {}

  HRESULT Next(IHostLayer** layer) override {
    Record("Next");
    ComPtr<IHostLayer> real;
    const HRESULT hr = RealAs<IHostLayerEnum>()->Next(layer ? real.put() : nullptr);
    // When the enumerator yields no layer, real stays empty: the caller gets null and the real
    // result code, so the end of the list looks as it does without the wrapper.
    return HandOutWrapped(hr, real, layer, [&](IHostLayer* l) { return WrapLayer(journal(), l); });
  }
  HRESULT Reset() override {
    Record("Reset");
    return RealAs<IHostLayerEnum>()->Reset();
  }
};

}  // namespace

ComPtr<IHostScene> WrapScene(const JournalPtr& journal, IHostScene* scene) {
  // The label is fixed, not counted, so two different scenes in one journal would both be logged
  // as "scene".
  return WrapAs(
      journal, scene, Role::Scene, [] { return std::string("scene"); },
      [](const JournalPtr& j, ComPtr<IUnknown> real, const std::string& label) {
        return MakeWrapper<RecordingScene>(j, std::move(real), label);
      });
}

ComPtr<IHostLayerEnum> WrapLayerEnum(const JournalPtr& journal, IHostLayerEnum* layers) {
  // The counted label tells apart the enumerators of separate GetLayers calls, whose Next entries
  // may interleave in the log.
  return WrapAs(
      journal, layers, Role::LayerEnum, [&] { return journal->NextLabel("layers"); },
      [](const JournalPtr& j, ComPtr<IUnknown> real, const std::string& label) {
        return MakeWrapper<RecordingLayerEnum>(j, std::move(real), label);
      });
}

}  // namespace vistaro::recording
