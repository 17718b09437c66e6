// The transparency procedure of the layer keyframe: one percent written through every
// channel the host draws a layer's transparency with, in a fixed order: the layer's
// drawing marked dirty, its symbols (twice), its scene-graph node, its display filter and
// the layer's own transparency. Optional host interfaces that are missing skip their step.
#include "animation/types/layer_keyframe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stratix::layer_keyframe {

namespace {

// The symbol flags of the layer's first extension that answers ILayer3DProperties:
// flag1 TRUE when its first flag is set, flag2 its second flag as given (TRUE without one).
struct SymbolFlags {
  VARIANT_BOOL flag1 = VARIANT_FALSE;
  VARIANT_BOOL flag2 = VARIANT_TRUE;
};

SymbolFlags ReadSymbolFlags(ILayerExtensions* extensions) {
  SymbolFlags flags;
  LONG count = 0;
  if (FAILED(extensions->GetExtensionCount(&count))) return flags;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> extension;
    if (FAILED(extensions->GetExtension(i, extension.put()))) continue;
    ComPtr<ILayer3DProperties> properties = com_query<ILayer3DProperties>(extension.get());
    if (!properties) continue;
    VARIANT_BOOL value = VARIANT_FALSE;
    if (SUCCEEDED(properties->GetSymbolFlag1(&value)) && value) flags.flag1 = VARIANT_TRUE;
    if (SUCCEEDED(properties->GetSymbolFlag2(&value))) flags.flag2 = value;
    break;
  }
  return flags;
}

// Every symbol of the layer gets the percent. Only entries that both lists hold are
// visited, so a short identifier list is never read past its end.
void UpdateSymbols(const LayerObject& target, const SymbolFlags& flags, LONG percent) {
  ComPtr<IObjectArray> symbols;
  ComPtr<ILongArray> ids;
  if (FAILED(target.sceneGraph->GetLayerSymbols(target.object, symbols.put(), ids.put())) ||
      !symbols || !ids)
    return;
  LONG symbolCount = 0, idCount = 0;
  if (FAILED(symbols->GetCount(&symbolCount)) || FAILED(ids->GetCount(&idCount))) return;
  const LONG count = std::min(symbolCount, idCount);
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IUnknown> item;
    symbols->GetItem(i, item.put());
    ComPtr<IHostSymbol> symbol = com_query<IHostSymbol>(item.get());
    LONG id = 0;
    ids->GetElement(i, &id);
    target.sceneGraph->SetSymbolTransparency(symbol.get(), id, flags.flag1, flags.flag2, percent, 0);
  }
}

void SetNodeTransparency(const LayerObject& target, LONG percent) {
  ComPtr<ISceneGraphNodes> nodes = target.sceneGraph.query<ISceneGraphNodes>();
  if (!nodes) return;
  ComPtr<ISceneGraphNode> node;
  if (FAILED(nodes->GetLayerNode(target.object, node.put()))) return;
  if (ComPtr<INodeTransparency> transparency = node.query<INodeTransparency>())
    transparency->SetTransparency(percent);
}

// A filter with the percent's alpha, or none when the layer is (nearly) opaque. A filter
// that cannot be made leaves the display filter as it is.
void SetDisplayFilter(ILayerDisplayFilter* display, LONG percent) {
  const SHORT alpha = FilterAlpha(percent);
  if (alpha >= kOpaqueAlphaFloor) {
    display->SetDisplayFilter(nullptr);
    return;
  }
  ComPtr<ITransparencyFilter> filter = ObCreate<ITransparencyFilter>(CLSID_TransparencyFilter);
  if (!filter) return;
  filter->SetAlpha(alpha);
  display->SetDisplayFilter(filter.get());
}

}  // namespace

SHORT FilterAlpha(LONG percent) {
  // Within +-2^31 * 2.55 the truncated value fits 64 bits; the 16-bit value is its low part.
  const double alpha = std::trunc(255.0 - percent * 255.0 / 100.0);
  return static_cast<SHORT>(static_cast<int64_t>(alpha));
}

HRESULT ApplyTransparency(const LayerObject& target, LONG percent) {
  LONG current = 0;
  if (SUCCEEDED(target.sceneGraph->GetLayerTransparency(target.object, &current)) &&
      current == percent)
    return S_OK;
  ComPtr<ILayerExtensions> extensions = target.layer.query<ILayerExtensions>();
  if (!extensions) return E_FAIL;
  const SymbolFlags flags = ReadSymbolFlags(extensions.get());

  target.sceneGraph->SetLayerDirty(target.object, VARIANT_TRUE);
  // The host takes the symbol update twice in succession.
  UpdateSymbols(target, flags, percent);
  UpdateSymbols(target, flags, percent);
  SetNodeTransparency(target, percent);
  if (ComPtr<ILayerDisplayFilter> display = target.layer.query<ILayerDisplayFilter>())
    SetDisplayFilter(display.get(), percent);
  if (ComPtr<ILayerTransparency> own = target.layer.query<ILayerTransparency>())
    own->SetTransparency(static_cast<SHORT>(percent));
  return S_OK;
}

}  // namespace stratix::layer_keyframe
