// What loading the model library does: it offers the library's classes (libstratix.so,
// linked in), the generic animation component's (libkxanimation.so, linked in) and the
// host's own creatable classes to ObCreateInstance as in-process class providers, and
// withdraws them when it is unloaded.
#include "transparency_filter.h"

#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "platform/static_class_factory.h"

// The library's entry point (libstratix.so).
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);

namespace vistaro {

namespace {

platform::StaticClassFactory<TransparencyFilter, ITransparencyFilter> transparencyFilterFactory;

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
