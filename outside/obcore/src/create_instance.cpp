// ObCreateInstance: finds the class's factory (the framework's own classes and the
// platform's, then in-process providers, then the registry) and asks it for the object.
#include "resolve.h"

#include "obcore/obcore.h"

namespace {

bool IsNotAvailable(HRESULT hr) { return hr == CLASS_E_CLASSNOTAVAILABLE || hr == REGDB_E_CLASSNOTREG; }

HRESULT FindClassObject(REFCLSID clsid, ComPtr<IClassFactory>& factory) {
  HRESULT hr = ObGetClassObject(clsid, IID_IClassFactory, factory.put_void());
  if (!IsNotAvailable(hr)) return hr;
  hr = PlatformGetClassObject(clsid, IID_IClassFactory, factory.put_void());
  if (!IsNotAvailable(hr)) return hr;
  hr = obcore::ProviderClassObject(clsid, factory);
  if (!IsNotAvailable(hr)) return hr;
  return obcore::RegistryClassObject(clsid, factory);
}

}  // namespace

HRESULT ObCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Every class is in-process; a request that admits no in-process server is malformed.
  if ((context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) == 0) return E_INVALIDARG;
  ComPtr<IClassFactory> factory;
  HRESULT hr = FindClassObject(clsid, factory);
  if (FAILED(hr)) return hr;
  if (!factory) return REGDB_E_CLASSNOTREG;
  hr = factory->CreateInstance(outer, iid, out);
  if (FAILED(hr)) *out = nullptr;
  return hr;
}
