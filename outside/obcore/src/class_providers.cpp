// In-process class providers: components linked into the host that offer their
// classes through a DllGetClassObject-shaped function.
#include "resolve.h"

#include "obcore/obcore.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex& ProvidersLock() {
  static std::mutex lock;
  return lock;
}
std::vector<ObClassProvider>& Providers() {
  static std::vector<ObClassProvider> providers;
  return providers;
}

// Snapshots of up to this many providers are taken on the stack, so that creating an
// object of a provided class allocates nothing of its own; more are copied to the heap.
constexpr std::size_t kStackProviders = 16;

}  // namespace

HRESULT ObRegisterClassProvider(ObClassProvider provider) {
  if (!provider) return E_INVALIDARG;
  try {
    std::lock_guard<std::mutex> guard(ProvidersLock());
    auto& list = Providers();
    if (std::find(list.begin(), list.end(), provider) != list.end()) return S_FALSE;
    list.push_back(provider);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ObUnregisterClassProvider(ObClassProvider provider) {
  if (!provider) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(ProvidersLock());
  auto& list = Providers();
  auto found = std::find(list.begin(), list.end(), provider);
  if (found == list.end()) return S_FALSE;
  list.erase(found);
  return S_OK;
}

namespace obcore {

HRESULT ProviderClassObject(REFCLSID clsid, ComPtr<IClassFactory>& factory) {
  // A copy, so that providers are called without the lock held (a provider may itself
  // create objects or register further providers).
  ObClassProvider onStack[kStackProviders];
  std::vector<ObClassProvider> onHeap;
  const ObClassProvider* providers = onStack;
  std::size_t count = 0;
  {
    std::lock_guard<std::mutex> guard(ProvidersLock());
    const auto& list = Providers();
    count = list.size();
    if (count <= kStackProviders) {
      std::copy(list.begin(), list.end(), onStack);
    } else {
      try {
        onHeap = list;
      } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
      }
      providers = onHeap.data();
    }
  }
  // A provider that fails for any reason does not know the class; the next is asked.
  for (std::size_t i = 0; i < count; ++i)
    if (SUCCEEDED(providers[i](clsid, IID_IClassFactory, factory.put_void())) && factory)
      return S_OK;
  factory = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace obcore
