/*
 * Supplies a scene whose methods all fail and a numeric variant.
 */
#include "scene_stand_ins.h"

#include "test_object.h"

namespace test_support {

namespace {

class Bare final : public TestObject<IHostScene> {
 public:
  HRESULT GetLayers(IUnknown*, VARIANT_BOOL, IHostLayerEnum** layers) override {
    // Nulled before failing, so a caller that ignores the result finds no stale pointer.
    if (layers) *layers = nullptr;
    return E_FAIL;
  }
  HRESULT GetSceneGraph(IHostSceneGraph** sceneGraph) override {
    if (sceneGraph) *sceneGraph = nullptr;
    return E_FAIL;
  }
  HRESULT AddLayer(IHostLayer*, IHostLayer*) override { return E_FAIL; }
};

}  // namespace

// adopt takes over the reference the new object starts with.
ComPtr<IHostScene> BareScene() { return ComPtr<IHostScene>::adopt(new Bare); }

Variant NotAnObject() { return Variant(LONG(7)); }

}  // namespace test_support
