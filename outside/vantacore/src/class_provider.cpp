// What loading libvantacore.so does: it offers its creatable classes (OffScreenRenderer)
// to ObCreateInstance as an in-process class provider, and withdraws them when unloaded.
#include "offscreen_renderer.h"

#include "obcore/obcore.h"
#include "platform/static_class_factory.h"

namespace vantacore {

namespace {

platform::StaticClassFactory<OffScreenRenderer, IOffScreenRenderer> rendererFactory;

struct ProviderRegistration {
  ProviderRegistration() { ObRegisterClassProvider(&VantaCoreGetClassObject); }
  ~ProviderRegistration() { ObUnregisterClassProvider(&VantaCoreGetClassObject); }
};

ProviderRegistration registration;

}  // namespace
}  // namespace vantacore

extern "C" HRESULT VantaCoreGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid == CLSID_OffScreenRenderer) return vantacore::rendererFactory.QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}
