// A layer of the host: name, visibility, the extent of its data, its extension objects,
// its display filter, its own transparency and its drawing symbols. A group layer is a
// layer whose members are further layers (the scene keeps the tree); it answers
// IVistaroGroupLayer. The layer's options (vistaro/model.h) switch its optional
// interfaces off and shape the node the scene graph makes for it.
#pragma once

#include "com_object.h"
#include "layer_content.h"
#include "symbol.h"

#include "platform/bstr.h"
#include "obcore/obcore.h"
#include "stratix/host/bounding_box.h"
#include "stratix/host/scene.h"
#include "vistaro/interfaces.h"
#include "vistaro/model.h"

#include <vector>

namespace vistaro {

class Layer : public ComObject<IHostLayer, IHostLayerExtent, ILayerExtensions,
                               ILayerDisplayFilter, ILayerTransparency, IVistaroLayer> {
 public:
  Layer(const OLECHAR* name, const LayerOptions& options) : name_(name), options_(options) {}

  // Refuses the optional interfaces the options switched off.
  HRESULT QueryInterface(REFIID iid, void** out) override;

  // IHostLayer
  HRESULT GetName(BSTR* name) override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetVisible(VARIANT_BOOL* visible) override;
  HRESULT SetVisible(VARIANT_BOOL visible) override;
  // IHostLayerExtent: an empty envelope until an extent is set.
  HRESULT GetExtent(IGeoEnvelope** extent) override;
  HRESULT SetExtent(IGeoEnvelope* extent) override;
  // ILayerExtensions
  HRESULT GetExtensionCount(LONG* count) override;
  HRESULT GetExtension(LONG index, IUnknown** extension) override;
  HRESULT AddExtension(IUnknown* extension) override;
  // ILayerDisplayFilter
  HRESULT SetDisplayFilter(IUnknown* filter) override;
  HRESULT GetDisplayFilter(IUnknown** filter) override;
  // ILayerTransparency: percent, stored as given.
  HRESULT SetTransparency(SHORT percent) override;
  HRESULT GetTransparency(SHORT* percent) override;
  // IVistaroLayer
  HRESULT AddSymbol(LONG id, VARIANT_BOOL hostSymbol, IVistaroSymbol** symbol) override;
  HRESULT GetSymbolCount(LONG* count) override;
  HRESULT GetSymbol(LONG index, IVistaroSymbol** symbol) override;

  // The host's layer behind any interface of it; empty for other objects.
  static ComPtr<Layer> From(IUnknown* any);

  const LayerOptions& Options() const { return options_; }
  const std::vector<ComPtr<Symbol>>& Symbols() const { return symbols_; }
  // What the layer draws (null: nothing).
  const std::shared_ptr<const LayerContent>& Content() const { return content_; }
  void SetContent(std::shared_ptr<const LayerContent> content) { content_ = std::move(content); }

 protected:
  void* FindExtra(REFIID iid) override;

 private:
  String name_;
  LayerOptions options_;
  bool visible_ = true;
  MaybeBox extent_;
  std::vector<ComPtr<IUnknown>> extensions_;
  ComPtr<IUnknown> displayFilter_;
  SHORT transparency_ = 0;
  std::vector<ComPtr<Symbol>> symbols_;
  std::shared_ptr<const LayerContent> content_;
};

class GroupLayer final : public Layer, public IVistaroGroupLayer {
 public:
  using Layer::Layer;
  VISTARO_FORWARD_IUNKNOWN(Layer)

 protected:
  void* FindExtra(REFIID iid) override;
};

}  // namespace vistaro
