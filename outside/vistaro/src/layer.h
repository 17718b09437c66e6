// A layer of the host: name, visibility, the extent of its data, its extension objects,
// its display filter and its own transparency. A group layer is a layer whose members are
// further layers (the scene keeps the tree); it answers IVistaroGroupLayer.
#pragma once

#include "box.h"
#include "com_object.h"

#include "platform/bstr.h"
#include "stratix/host/obcore.h"
#include "stratix/host/scene.h"
#include "vistaro/interfaces.h"

#include <vector>

namespace vistaro {

class Layer : public ComObject<IHostLayer, IHostLayerExtent, ILayerExtensions,
                               ILayerDisplayFilter, ILayerTransparency> {
 public:
  explicit Layer(const OLECHAR* name) : name_(name) {}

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

 private:
  String name_;
  bool visible_ = true;
  Box extent_;
  std::vector<ComPtr<IUnknown>> extensions_;
  ComPtr<IUnknown> displayFilter_;
  SHORT transparency_ = 0;
};

class GroupLayer final : public Layer, public IVistaroGroupLayer {
 public:
  using Layer::Layer;
  VISTARO_FORWARD_IUNKNOWN(Layer)

 protected:
  void* FindExtra(REFIID iid) override;
};

}  // namespace vistaro
