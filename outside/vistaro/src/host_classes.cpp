// The host classes' server: their factories, DllGetClassObject and registration.
#include "vistaro/host_classes.h"

#include "obcore/registration.h"
#include "transparency_filter.h"

namespace vistaro {
namespace {

// The factory of one host class; it lives as long as the library.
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
