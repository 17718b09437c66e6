// What loading the model library does: it offers the library's classes (libstratix.so),
// the generic animation component's (libkxanimation.so), the viewer core's
// (libvantacore.so) and the host's own creatable classes (libvistaro_classes.so), all
// linked in, to ObCreateInstance as in-process class providers, and withdraws them when it
// is unloaded.
#include "kxanimation/kxanimation.h"
#include "obcore/obcore.h"
#include "vantacore/server.h"
#include "vistaro/host_classes.h"

// An entry point only the library exports, to find the library's module by.
extern "C" HRESULT zephraDllRegisterServer();

namespace vistaro {
namespace {

// The DllGetClassObject of the module that holds address, looked up in that module: both
// components export one under that name, so a plain reference could name either.
ObClassProvider EntryPointOf(const void* address) {
  return reinterpret_cast<ObClassProvider>(
      GetProcAddress(GetModuleHandleFromAddress(address), "DllGetClassObject"));
}

HRESULT Forward(ObClassProvider entry, REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return entry ? entry(clsid, iid, out) : CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT LibraryGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  static const ObClassProvider entry =
      EntryPointOf(reinterpret_cast<const void*>(&zephraDllRegisterServer));
  return Forward(entry, clsid, iid, out);
}

HRESULT HostGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  static const ObClassProvider entry =
      EntryPointOf(reinterpret_cast<const void*>(&vistaroDllRegisterServer));
  return Forward(entry, clsid, iid, out);
}

struct ProviderRegistration {
  ProviderRegistration() {
    ObRegisterClassProvider(&LibraryGetClassObject);
    ObRegisterClassProvider(&KxAnimationGetClassObject);
    ObRegisterClassProvider(&VantaCoreGetClassObject);
    ObRegisterClassProvider(&HostGetClassObject);
  }
  ~ProviderRegistration() {
    ObUnregisterClassProvider(&HostGetClassObject);
    ObUnregisterClassProvider(&VantaCoreGetClassObject);
    ObUnregisterClassProvider(&KxAnimationGetClassObject);
    ObUnregisterClassProvider(&LibraryGetClassObject);
  }
};

ProviderRegistration registration;

}  // namespace
}  // namespace vistaro
