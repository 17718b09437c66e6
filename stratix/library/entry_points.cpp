#include "library/entry_points.h"

#include "library/library.h"

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return stratix::ModuleObjectMap().GetClassObject(clsid, iid, out);
}

HRESULT DllCanUnloadNow() { return stratix::ModuleObjectMap().CanUnloadNow(); }

// The standard registration entry points do nothing: the installer calls the working
// ones below.
HRESULT DllRegisterServer() { return S_OK; }
HRESULT DllUnregisterServer() { return S_OK; }

// Registration of the object map's classes is not built yet.
HRESULT zephraDllRegisterServer() { return E_NOTIMPL; }
HRESULT zephraDllUnregisterServer() { return E_NOTIMPL; }
