// The viewer core's creatable classes (OffScreenRenderer): VantaCoreGetClassObject for a
// host that links the viewer core and offers it to ObCreateInstance as a class provider,
// and the server entry points for hosts that find the classes through the registry.
// Loading the library offers nothing by itself, so a removed registration is really gone.
#include "offscreen_renderer.h"

#include "obcore/obcore.h"
#include "obcore/registration.h"
#include "platform/static_class_factory.h"
#include "vantacore/server.h"

namespace vantacore {

namespace {

platform::StaticClassFactory<OffScreenRenderer, IOffScreenRenderer> rendererFactory;

ObServerInfo Server() {
  static const int inThisLibrary = 0;
  ObServerInfo server;
  server.progIdPrefix = u"zephraVantaCore";
  server.module = GetModuleHandleFromAddress(&inThisLibrary);
  return server;
}

ObRegistrationEntry RendererEntry() {
  ObRegistrationEntry entry;
  entry.clsid = &CLSID_OffScreenRenderer;
  entry.name = u"OffScreenRenderer";
  return entry;
}

}  // namespace
}  // namespace vantacore

HRESULT VantaCoreGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid == CLSID_OffScreenRenderer) return vantacore::rendererFactory.QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return VantaCoreGetClassObject(clsid, iid, out);
}

HRESULT vantacoreDllRegisterServer() {
  const ObRegistrationEntry entries[] = {vantacore::RendererEntry()};
  return ObRegisterServer(vantacore::Server(), entries);
}

HRESULT vantacoreDllUnregisterServer() {
  const ObRegistrationEntry entries[] = {vantacore::RendererEntry()};
  return ObUnregisterServer(vantacore::Server(), entries);
}
