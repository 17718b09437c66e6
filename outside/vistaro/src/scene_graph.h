// The scene graph of a scene: the scene-wide display settings (vertical exaggeration,
// sun, contrast, background), the drawing state of each layer (kept in the layer's node)
// and the node tree: a root group holding the top-level layers' nodes; a group layer's
// node holds its members' nodes in its group.
#pragma once

#include "com_object.h"
#include "layer_node.h"
#include "scene_link.h"
#include "symbol.h"
#include "viewer_container.h"

#include "stratix/host/scene.h"
#include "vantacore/draw_scene.h"

#include <memory>
#include <vector>

namespace vistaro {

class SceneGraph final : public ComObject<IHostSceneGraph, IHostSceneDisplay, ISceneGraphNodes> {
 public:
  // viewers: the scene's viewer container, whose cameras follow the vertical exaggeration.
  // Throws std::bad_alloc.
  explicit SceneGraph(ComPtr<ViewerContainer> viewers);

  // IHostSceneGraph. Layer arguments: layers of the scene (E_INVALIDARG for others).
  HRESULT SetLayerVisible(IUnknown* layer, VARIANT_BOOL visible) override;
  HRESULT SetLayerDirty(IUnknown* layer, VARIANT_BOOL dirty) override;
  HRESULT GetLayerTransparency(IUnknown* layer, LONG* percent) override;
  HRESULT SetBackgroundColor(float red, float green, float blue) override;
  HRESULT GetBackgroundColor(float* red, float* green, float* blue) override;
  HRESULT GetVerticalExaggeration(double* factor) override;
  // A factor that is not a positive finite number: E_INVALIDARG.
  HRESULT SetVerticalExaggeration(double factor) override;
  HRESULT GetSunVector(IGeoVector3D** sun) override;
  HRESULT SetSunVector(IGeoVector3D* sun) override;
  HRESULT GetSunContrast(LONG* contrast) override;
  HRESULT SetSunContrast(LONG contrast) override;
  // Two new lists: the layer's symbols (host layers; others have none) and their ids.
  HRESULT GetLayerSymbols(IUnknown* layer, IObjectArray** symbols, ILongArray** ids) override;
  // Stores percent and the flags on the symbol: the given one (a symbol of a layer of
  // this scene whose id is id), or, for null, every symbol of the scene's layers that
  // has the id and does not answer IHostSymbol. E_INVALIDARG when there is none.
  HRESULT SetSymbolTransparency(IHostSymbol* symbol, LONG id, VARIANT_BOOL flag1,
                                VARIANT_BOOL flag2, LONG percent, LONG reserved) override;
  HRESULT GetLayerVisible(IUnknown* layer, VARIANT_BOOL* visible) override;
  HRESULT GetLayerDirty(IUnknown* layer, VARIANT_BOOL* dirty) override;

  // IHostSceneDisplay: TRUE draws the extent box (vantacore::DrawScene::extentBox).
  HRESULT SetDisplayFlag(VARIANT_BOOL flag) override;
  HRESULT GetDisplayFlag(VARIANT_BOOL* flag) override;

  // ISceneGraphNodes. CreateNode makes group, geometry, transform and plain (kind 0)
  // nodes; layer nodes belong to layers (E_INVALIDARG, as for unknown kinds).
  HRESULT CreateNode(LONG kind, ISceneGraphNode** node) override;
  // Counts the refresh on the node (IVistaroNode). E_INVALIDARG for other objects.
  HRESULT RefreshNode(ISceneNode* node) override;
  HRESULT CreateGroupNode(ISceneGroupNode** group) override;
  HRESULT GetLayerNode(IUnknown* layer, ISceneGraphNode** node) override;
  HRESULT GetRootNode(ISceneGraphNode** root) override;

  // Gives a new layer of the scene its node: under parent's node (a group layer of the
  // scene), or under the root when parent is null. group: the layer holds members.
  HRESULT AddLayerNode(IHostLayer* layer, IHostLayer* parent, bool group);

  // What a frame draws now: the settings, and every visible layer with data, its matrix
  // (the transform nodes above it) and its opacity (scene_graph_draw.cpp).
  HRESULT FillDrawScene(vantacore::DrawScene* frame) const;

 private:
  ~SceneGraph() override;

  LayerNode* FindLayerNode(IUnknown* layer) const;
  // The symbols of the scene's layers that SetSymbolTransparency(symbol, id) addresses.
  std::vector<Symbol*> AddressedSymbols(IHostSymbol* symbol, LONG id) const;

  ComPtr<ViewerContainer> viewers_;
  ComPtr<GroupNode> root_;
  std::vector<ComPtr<LayerNode>> layerNodes_;
  double verticalExaggeration_ = 1.0;
  ComPtr<IGeoVector3D> sun_;
  LONG sunContrast_ = 50;
  float background_[3] = {0.0f, 0.0f, 0.0f};
  bool displayFlag_ = false;
  std::shared_ptr<SceneLink> link_;
};

}  // namespace vistaro
