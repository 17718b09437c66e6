#include "library/entry_points.h"

#include "library/library.h"
#include "module/module.h"
#include "module/registration.h"
#include "stratix/interfaces/classes.h"

namespace {

// The library's classes are registered as "zephraStratix.<class>", served by this module.
ObServerInfo LibraryServer() {
  ObServerInfo server;
  server.progIdPrefix = u"zephraStratix";
  server.module = stratix::ModuleHandle();
  server.typeLibrary = &LIBID_Stratix;
  return server;
}

}  // namespace

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return stratix::ModuleObjectMap().GetClassObject(clsid, iid, out);
}

HRESULT DllCanUnloadNow() { return stratix::ModuleObjectMap().CanUnloadNow(); }

// The standard registration entry points do nothing: the installer calls the working
// ones below.
HRESULT DllRegisterServer() { return S_OK; }
HRESULT DllUnregisterServer() { return S_OK; }

// Every class of the object map, for a host that creates them by class identifier alone.
HRESULT zephraDllRegisterServer() {
  return stratix::RegisterObjectMap(stratix::ModuleObjectMap(), LibraryServer());
}
HRESULT zephraDllUnregisterServer() {
  return stratix::UnregisterObjectMap(stratix::ModuleObjectMap(), LibraryServer());
}
