// The host's registration entry points and its list of components.
#include "vistaro/registration.h"

#include "kxanimation/kxanimation.h"
#include "platform/registry.h"
#include "vantacore/server.h"
#include "vistaro/host_classes.h"

#include <iterator>

// The library's own entry points (libstratix.so).
extern "C" HRESULT zephraDllRegisterServer();
extern "C" HRESULT zephraDllUnregisterServer();

namespace vistaro {
namespace {

// Every component the host creates objects of by class identifier, in registration order.
const Component kComponents[] = {
    {"stratix", &zephraDllRegisterServer, &zephraDllUnregisterServer},
    {"kxanimation", &kxanimationDllRegisterServer, &kxanimationDllUnregisterServer},
    {"vantacore", &vantacoreDllRegisterServer, &vantacoreDllUnregisterServer},
    {"vistaro", &vistaroDllRegisterServer, &vistaroDllUnregisterServer},
};

template <class Step>
HRESULT EveryComponent(Step step) {
  platform::RegistryBatch batch;
  HRESULT hr = step();
  const LONG written = batch.Commit();
  return SUCCEEDED(hr) && written != ERROR_SUCCESS ? SELFREG_E_CLASS : hr;
}

}  // namespace

HRESULT RegisterComponents(ComponentReport report) {
  return EveryComponent([&] {
    for (const Component& component : kComponents) {
      const HRESULT hr = component.registerServer();
      if (report) report(component, hr);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  });
}

HRESULT UnregisterComponents(ComponentReport report) {
  return EveryComponent([&] {
    for (auto it = std::rbegin(kComponents); it != std::rend(kComponents); ++it) {
      const Component& component = *it;
      const HRESULT hr = component.unregisterServer();
      if (report) report(component, hr);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  });
}

}  // namespace vistaro
