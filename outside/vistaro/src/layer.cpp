/*
 * Implements the host's layer objects, which hold their settings, extensions and symbols and hand
 * them out through COM interfaces. The layer's options decide in QueryInterface whether three
 * optional interfaces are offered. The extent is held as a plain box and converted to and from
 * envelopes at the interface, so no envelope is shared with callers. GroupLayer adds its own
 * interface through FindExtra and leaves the rest to Layer.
 */
#include "layer.h"

#include "geometry_objects.h"
#include "text_property.h"

#include <algorithm>

namespace vistaro {

namespace {
// Answered by the host's own layers with the Layer object itself (never handed outside).
constexpr IID IID_VistaroLayerObject = make_guid("0E2D8C1B-5B7F-4E37-A0C9-2F6B8D41E5A7");

// Whether options switch the interface iid off.
bool SwitchedOff(const LayerOptions& options, REFIID iid) {
  // Only these three interfaces can be switched off; for other iids the answer is false and the
  // base class decides.
  return (iid == IID_ILayerExtensions && !options.extensions) ||
         (iid == IID_ILayerDisplayFilter && !options.displayFilter) ||
         (iid == IID_ILayerTransparency && !options.transparency);
}
}  // namespace

HRESULT Layer::QueryInterface(REFIID iid, void** out) {
  // Must come before the base class's lookup, which does not consult the options.
  if (SwitchedOff(options_, iid)) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(iid, out);
}

void* Layer::FindExtra(REFIID iid) {
  // The pointer travels as void* and OwnObject casts it back to Layer*, so it has to be exactly a
  // Layer* here; the address of another base could differ.
  return iid == IID_VistaroLayerObject ? static_cast<Layer*>(this) : nullptr;
}

ComPtr<Layer> Layer::From(IUnknown* any) { return OwnObject<Layer>(any, IID_VistaroLayerObject); }

HRESULT Layer::GetName(BSTR* name) { return GetTextProperty(name_, name); }

HRESULT Layer::SetName(BSTR name) { return SetTextProperty(name_, name); }

HRESULT Layer::GetVisible(VARIANT_BOOL* visible) {
  if (!visible) return E_POINTER;
  *visible = visible_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Layer::SetVisible(VARIANT_BOOL visible) {
  // Any nonzero value counts as visible, so 1 works as well as VARIANT_TRUE, which is -1.
  visible_ = visible != VARIANT_FALSE;
  return S_OK;
}

HRESULT Layer::GetExtent(IGeoEnvelope** extent) {
  if (!extent) return E_POINTER;
  *extent = nullptr;
  // Each call makes a new envelope, so changing it does not move the layer. A layer without an
  // extent gives an empty envelope, not an error.
  ComPtr<IGeoEnvelope> copy = NewEnvelope(extent_);
  if (!copy) return E_FAIL;
  *extent = copy.detach();
  return S_OK;
}

HRESULT Layer::SetExtent(IGeoEnvelope* extent) {
  if (!extent) return E_INVALIDARG;
  // Copies the bounds, so later changes to the caller's envelope have no effect. An empty envelope
  // clears the extent, while null is refused above.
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
  // Valid indices run from 0 to the count less one: with two extensions, 2 and -1 both give
  // E_INVALIDARG.
  if (index < 0 || std::size_t(index) >= extensions_.size()) return E_INVALIDARG;
  return extensions_[std::size_t(index)].copy_to(extension);
}

HRESULT Layer::AddExtension(IUnknown* extension) {
  if (!extension) return E_INVALIDARG;
  try {
    // The list holds a reference to the extension. Duplicates are not looked for, so an object
    // added twice is listed twice.
    extensions_.emplace_back(extension);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT Layer::SetDisplayFilter(IUnknown* filter) {
  // The previous filter is released by the assignment; null leaves the layer without one.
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

HRESULT Layer::AddSymbol(LONG id, VARIANT_BOOL hostSymbol, IVistaroSymbol** symbol) {
  if (symbol) *symbol = nullptr;
  // Ids are unique within a layer: a second symbol with the same id is refused before anything is
  // created.
  if (std::any_of(symbols_.begin(), symbols_.end(),
                  [id](const ComPtr<Symbol>& s) { return s->Id() == id; }))
    return E_INVALIDARG;
  ComPtr<Symbol> made = MakeObject<Symbol>(id, hostSymbol != VARIANT_FALSE);
  if (!made) return E_OUTOFMEMORY;
  try {
    // If the list cannot grow it stays as it was, and the new symbol is freed when made goes out
    // of scope.
    symbols_.push_back(made);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return symbol ? HandOut<IVistaroSymbol>(made, symbol) : S_OK;
}

HRESULT Layer::GetSymbolCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(symbols_.size());
  return S_OK;
}

HRESULT Layer::GetSymbol(LONG index, IVistaroSymbol** symbol) {
  if (!symbol) return E_POINTER;
  *symbol = nullptr;
  if (index < 0 || std::size_t(index) >= symbols_.size()) return E_INVALIDARG;
  return HandOut<IVistaroSymbol>(symbols_[std::size_t(index)], symbol);
}

void* GroupLayer::FindExtra(REFIID iid) {
  if (iid == IID_IVistaroGroupLayer) return static_cast<IVistaroGroupLayer*>(this);
  // Falling back to Layer keeps the private iid answered, so Layer::From finds group layers too.
  return Layer::FindExtra(iid);
}

}  // namespace vistaro
