// The host classes' server: their factories, DllGetClassObject and registration.
#include "vistaro/host_classes.h"

#include "obcore/registration.h"
#include "platform/static_class_factory.h"
#include "transparency_filter.h"

namespace vistaro {
namespace {

platform::StaticClassFactory<TransparencyFilter, ITransparencyFilter> transparencyFilterFactory;

ObRegistrationEntry HostClass(const CLSID& clsid, const OLECHAR* name) {
  ObRegistrationEntry entry;
  entry.clsid = &clsid;
  entry.name = name;
  return entry;
}

const ObRegistrationEntry kHostClasses[] = {
    HostClass(CLSID_TransparencyFilter, u"TransparencyFilter"),
};

// An address inside this library: its exported functions' addresses may resolve to
// another library's of the same name.
const int kInThisLibrary = 0;

ObServerInfo HostServer() {
  ObServerInfo server;
  server.progIdPrefix = u"zephraVistaro";
  server.module = GetModuleHandleFromAddress(&kInThisLibrary);
  return server;
}

}  // namespace
}  // namespace vistaro

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (clsid == CLSID_TransparencyFilter)
    return vistaro::transparencyFilterFactory.QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT vistaroDllRegisterServer() {
  return ObRegisterServer(vistaro::HostServer(), vistaro::kHostClasses);
}

HRESULT vistaroDllUnregisterServer() {
  return ObUnregisterServer(vistaro::HostServer(), vistaro::kHostClasses);
}
