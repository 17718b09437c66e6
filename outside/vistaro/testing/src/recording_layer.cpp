// The wrappers of layers and of their extension objects.
#include "format.h"
#include "recording_object.h"
#include "wrappers.h"

#include "vistaro/interfaces.h"

namespace vistaro::recording {

namespace {

// Logs host calls on a layer or one of its extensions, then forwards them to the real object and
// returns its result. A call arrives through an interface Forwarder answered, Record appends the
// entry, and RealAs fetches the matching real interface. Extensions going out are wrapped, and
// wrappers coming in are swapped for their real object. IVistaroGroupLayer has no override here;
// listing it only lets a query for it succeed when the real layer answers it.
class RecordingLayer final
    : public Forwarder<IHostLayer, IHostLayerExtent, ILayerExtensions, ILayerDisplayFilter,
                       ILayerTransparency, IVistaroGroupLayer, IVistaroLayer> {
 public:
  RecordingLayer(JournalPtr journal, ComPtr<IUnknown> real, std::string label)
      : Forwarder(std::move(journal), std::move(real), Role::Layer, std::move(label)) {}

  // IHostLayer
  HRESULT GetName(BSTR* name) override {
    // Recorded before the forward, so a failing call is logged too, and it stands ahead of any
    // calls the real layer makes through wrappers meanwhile.
    Record("GetName");
    // RealAs queries the real layer anew for this call, and the temporary ComPtr holds the
    // interface until the statement ends. The result is used unchecked, relying on the COM rule
    // that an object keeps answering an interface it has answered once.
    return RealAs<IHostLayer>()->GetName(name);
  }
  HRESULT SetName(BSTR name) override {
    Record("SetName", [&] { return Text(name); });
    return RealAs<IHostLayer>()->SetName(name);
  }
  HRESULT GetVisible(VARIANT_BOOL* visible) override {
    Record("GetVisible");
    return RealAs<IHostLayer>()->GetVisible(visible);
  }
  HRESULT SetVisible(VARIANT_BOOL visible) override {
    Record("SetVisible", [&] { return Bool(visible); });
    return RealAs<IHostLayer>()->SetVisible(visible);
  }
  // IHostLayerExtent
  HRESULT GetExtent(IGeoEnvelope** extent) override {
    Record("GetExtent");
    return RealAs<IHostLayerExtent>()->GetExtent(extent);
  }
  HRESULT SetExtent(IGeoEnvelope* extent) override {
    Record("SetExtent", [&] { return std::string(extent ? "envelope" : "null"); });
    return RealAs<IHostLayerExtent>()->SetExtent(extent);
  }
  // ILayerExtensions
  HRESULT GetExtensionCount(LONG* count) override {
    Record("GetExtensionCount");
    return RealAs<ILayerExtensions>()->GetExtensionCount(count);
  }
  HRESULT GetExtension(LONG index, IUnknown** extension) override {
    Record("GetExtension", [&] { return Number(index); });
    ComPtr<IUnknown> real;
    // A null out-pointer is passed on as null, so the real layer decides what that returns.
    // Otherwise real owns the reference given out and drops it on return, while the wrapper keeps
    // its own.
    const HRESULT hr =
        RealAs<ILayerExtensions>()->GetExtension(index, extension ? real.put() : nullptr);
    return HandOutWrapped(hr, real, extension,
                          [&](IUnknown* e) { return WrapExtension(journal(), e); });
  }
  HRESULT AddExtension(IUnknown* extension) override {
    Record("AddExtension", [&] { return ObjectLabel(extension, "object"); });
    // Passing the wrapper itself would put the real layer's own calls on the extension into the
    // log. An extension that is not a wrapper goes through as it is.
    return RealAs<ILayerExtensions>()->AddExtension(Unwrapped(extension).get());
  }
  // ILayerDisplayFilter
  HRESULT SetDisplayFilter(IUnknown* filter) override {
    Record("SetDisplayFilter", [&] { return Filter(filter); });
    // Filters are not wrapped, here or in GetDisplayFilter, so the pointer passes unchanged both
    // ways.
    return RealAs<ILayerDisplayFilter>()->SetDisplayFilter(filter);
  }
  HRESULT GetDisplayFilter(IUnknown** filter) override {
    Record("GetDisplayFilter");
    return RealAs<ILayerDisplayFilter>()->GetDisplayFilter(filter);
  }
  // ILayerTransparency
  HRESULT SetTransparency(SHORT percent) override {
    Record("SetTransparency", [&] { return Number(LONG(percent)); });
    return RealAs<ILayerTransparency>()->SetTransparency(percent);
  }
  HRESULT GetTransparency(SHORT* percent) override {
    Record("GetTransparency");
    return RealAs<ILayerTransparency>()->GetTransparency(percent);
  }
  // IVistaroLayer: the driver's configuration, not recorded.
  HRESULT AddSymbol(LONG id, VARIANT_BOOL hostSymbol, IVistaroSymbol** symbol) override {
    return RealAs<IVistaroLayer>()->AddSymbol(id, hostSymbol, symbol);
  }
  HRESULT GetSymbolCount(LONG* count) override {
    return RealAs<IVistaroLayer>()->GetSymbolCount(count);
  }
  HRESULT GetSymbol(LONG index, IVistaroSymbol** symbol) override {
    return RealAs<IVistaroLayer>()->GetSymbol(index, symbol);
  }
};

// An extension answers ILayer3DProperties when the real one does; otherwise it is a
// plain object (IUnknown only).
class RecordingExtension final : public Forwarder<ILayer3DProperties> {
 public:
  RecordingExtension(JournalPtr journal, ComPtr<IUnknown> real, std::string label)
      : Forwarder(std::move(journal), std::move(real), Role::Extension, std::move(label)) {}

  HRESULT GetSymbolFlag1(VARIANT_BOOL* flag) override {
    Record("GetSymbolFlag1");
    return RealAs<ILayer3DProperties>()->GetSymbolFlag1(flag);
  }
  HRESULT GetSymbolFlag2(VARIANT_BOOL* flag) override {
    Record("GetSymbolFlag2");
    return RealAs<ILayer3DProperties>()->GetSymbolFlag2(flag);
  }
  HRESULT SetSymbolFlag1(VARIANT_BOOL flag) override {
    Record("SetSymbolFlag1", [&] { return Bool(flag); });
    return RealAs<ILayer3DProperties>()->SetSymbolFlag1(flag);
  }
  HRESULT SetSymbolFlag2(VARIANT_BOOL flag) override {
    Record("SetSymbolFlag2", [&] { return Bool(flag); });
    return RealAs<ILayer3DProperties>()->SetSymbolFlag2(flag);
  }
};

}  // namespace

ComPtr<IHostLayer> WrapLayer(const JournalPtr& journal, IHostLayer* layer) {
  // LayerName gets the real layer here, because WrapAs has already returned any pointer that was a
  // wrapper. It is not called at all when the table still holds a live wrapper.
  return WrapAs(
      journal, layer, Role::Layer, [layer] { return LayerName(layer); },
      [](const JournalPtr& j, ComPtr<IUnknown> real, const std::string& label) {
        return MakeWrapper<RecordingLayer>(j, std::move(real), label);
      });
}

// Hands out the wrapper's identity, so the caller must query for ILayer3DProperties. Two fetches
// of one extension give the same pointer while the first is still held.
ComPtr<IUnknown> WrapExtension(const JournalPtr& journal, IUnknown* extension) {
  return WrapAs(
      journal, extension, Role::Extension, [&] { return journal->NextLabel("extension"); },
      [](const JournalPtr& j, ComPtr<IUnknown> real, const std::string& label) {
        return MakeWrapper<RecordingExtension>(j, std::move(real), label);
      });
}

}  // namespace vistaro::recording
