// What loading libvantacore.so does: it offers its creatable classes (OffScreenRenderer)
// to ObCreateInstance as an in-process class provider, and withdraws them when unloaded.
#include "offscreen_renderer.h"

#include "obcore/obcore.h"

#include <new>

namespace vantacore {

namespace {

class RendererFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }  // static object: never deleted
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* made = new (std::nothrow) OffScreenRenderer;
    if (!made) return E_OUTOFMEMORY;
    ComPtr<IOffScreenRenderer> renderer = ComPtr<IOffScreenRenderer>::adopt(made);
    return renderer->QueryInterface(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

RendererFactory rendererFactory;

struct ProviderRegistration {
  ProviderRegistration() { ObRegisterClassProvider(&VantaCoreGetClassObject); }
  ~ProviderRegistration() { ObUnregisterClassProvider(&VantaCoreGetClassObject); }
};

ProviderRegistration registration;

}  // namespace

extern "C" HRESULT VantaCoreGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid == CLSID_OffScreenRenderer) return rendererFactory.QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace vantacore
