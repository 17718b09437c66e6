#include "layer.h"

#include "geometry_objects.h"

namespace vistaro {

HRESULT Layer::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = name_.MakeBSTR();
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT Layer::SetName(BSTR name) {
  try {
    name_ = String(std::u16string_view(name ? name : u"", SysStringLen(name)));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT Layer::GetVisible(VARIANT_BOOL* visible) {
  if (!visible) return E_POINTER;
  *visible = visible_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Layer::SetVisible(VARIANT_BOOL visible) {
  visible_ = visible != VARIANT_FALSE;
  return S_OK;
}

HRESULT Layer::GetExtent(IGeoEnvelope** extent) {
  if (!extent) return E_POINTER;
  *extent = nullptr;
  ComPtr<IGeoEnvelope> copy = NewEnvelope(extent_);
  if (!copy) return E_FAIL;
  *extent = copy.detach();
  return S_OK;
}

HRESULT Layer::SetExtent(IGeoEnvelope* extent) {
  if (!extent) return E_INVALIDARG;
  extent_ = ReadEnvelope(extent);
  return S_OK;
}

HRESULT Layer::GetExtensionCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(extensions_.size());
  return S_OK;
}

HRESULT Layer::GetExtension(LONG index, IUnknown** extension) {
  if (!extension) return E_POINTER;
  *extension = nullptr;
  if (index < 0 || std::size_t(index) >= extensions_.size()) return E_INVALIDARG;
  return extensions_[std::size_t(index)].copy_to(extension);
}

HRESULT Layer::AddExtension(IUnknown* extension) {
  if (!extension) return E_INVALIDARG;
  try {
    extensions_.emplace_back(extension);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT Layer::SetDisplayFilter(IUnknown* filter) {
  displayFilter_ = ComPtr<IUnknown>(filter);
  return S_OK;
}

HRESULT Layer::GetDisplayFilter(IUnknown** filter) { return displayFilter_.copy_to(filter); }

HRESULT Layer::SetTransparency(SHORT percent) {
  transparency_ = percent;
  return S_OK;
}

HRESULT Layer::GetTransparency(SHORT* percent) {
  if (!percent) return E_POINTER;
  *percent = transparency_;
  return S_OK;
}

void* GroupLayer::FindExtra(REFIID iid) {
  if (iid == IID_IVistaroGroupLayer) return static_cast<IVistaroGroupLayer*>(this);
  return Layer::FindExtra(iid);
}

}  // namespace vistaro
