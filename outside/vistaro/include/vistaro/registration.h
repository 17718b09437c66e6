// Self-registration of every component the reference host creates objects of by class
// identifier (the library, the host's own classes), so that a host finds them all in the
// registry (STRATIX_REGISTRY_DIR) alone.
#pragma once

#include "vistaro/model.h"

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
