// Self-registration of the reference host's components, so that a host finds every class
// it creates by class identifier in the registry (STRATIX_REGISTRY_DIR) alone.
//
// The host's own creatable classes (TransparencyFilter) are registered as
// "zephraVistaro.<class>", served by libvistaro_model.so through its DllGetClassObject.
#pragma once

#include "vistaro/model.h"

extern "C" {
// S_OK, or the first failure (obcore/registration.h); one registry write.
VISTARO_API HRESULT vistaroDllRegisterServer();
VISTARO_API HRESULT vistaroDllUnregisterServer();
// The host's classes, for ObCreateInstance's registry step.
VISTARO_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
}

namespace vistaro {

// One component of the host: the library, the host's own classes, ...
struct Component {
  const char* name;
  HRESULT (*registerServer)();
  HRESULT (*unregisterServer)();
};

// Called after each component with its result.
using ComponentReport = void (*)(const Component& component, HRESULT result);

// Registers every component in order (removes them in reverse order), as one registry
// batch: one durable write. Stops at the first failure and answers it; SELFREG_E_CLASS
// when the batch's write fails. The host's register and unregister commands.
VISTARO_API HRESULT RegisterComponents(ComponentReport report = nullptr);
VISTARO_API HRESULT UnregisterComponents(ComponentReport report = nullptr);

}  // namespace vistaro
