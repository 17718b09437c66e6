// What loading the model library does: it offers the library's classes (libstratix.so,
// linked in) and the host's own creatable classes to ObCreateInstance as in-process class
// providers, and withdraws them when it is unloaded. The host's classes are also served
// through this library's DllGetClassObject, for hosts that find them in the registry.
#include "transparency_filter.h"

#include "obcore/obcore.h"
#include "vistaro/registration.h"

// An entry point only the library exports, to find the library's module by.
extern "C" HRESULT zephraDllRegisterServer();

namespace vistaro {

namespace {

// The library's DllGetClassObject, looked up in the library's own module: a plain
// reference would name this library's DllGetClassObject, the host's.
HRESULT LibraryGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  static const auto entry = reinterpret_cast<ObClassProvider>(GetProcAddress(
      GetModuleHandleFromAddress(reinterpret_cast<const void*>(&zephraDllRegisterServer)),
      "DllGetClassObject"));
  if (!out) return E_POINTER;
  if (!entry) return CLASS_E_CLASSNOTAVAILABLE;
  return entry(clsid, iid, out);
}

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
    ObRegisterClassProvider(&LibraryGetClassObject);
    ObRegisterClassProvider(&HostGetClassObject);
  }
  ~ProviderRegistration() {
    ObUnregisterClassProvider(&HostGetClassObject);
    ObUnregisterClassProvider(&LibraryGetClassObject);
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

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return vistaro::HostGetClassObject(clsid, iid, out);
}
