// What loading the model library does: it offers the library's classes (libstratix.so,
// linked in), the generic animation component's (libkxanimation.so, linked in) and the
// host's own creatable classes to ObCreateInstance as in-process class providers, and
// withdraws them when it is unloaded.
#include "transparency_filter.h"

#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"

// The library's entry point (libstratix.so).
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);

namespace vistaro {

namespace {

// The factory of one host class; it lives as long as the model library.
template <class T, class I>
class HostClassFactory final : public IClassFactory {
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
    ComPtr<T> object = MakeObject<T>();
    if (!object) return E_OUTOFMEMORY;
    return static_cast<I*>(object.get())->QueryInterface(iid, out);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

HostClassFactory<TransparencyFilter, ITransparencyFilter> transparencyFilterFactory;

struct ProviderRegistration {
  ProviderRegistration() {
    ObRegisterClassProvider(&DllGetClassObject);
    ObRegisterClassProvider(&KxAnimationGetClassObject);
    ObRegisterClassProvider(&HostGetClassObject);
  }
  ~ProviderRegistration() {
    ObUnregisterClassProvider(&HostGetClassObject);
    ObUnregisterClassProvider(&KxAnimationGetClassObject);
    ObUnregisterClassProvider(&DllGetClassObject);
  }
};

ProviderRegistration registration;

}  // namespace

HRESULT HostGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (clsid == CLSID_TransparencyFilter) return transparencyFilterFactory.QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace vistaro
