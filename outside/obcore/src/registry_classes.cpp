// Classes registered in the registry: HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32
// names a shared library that exports DllGetClassObject. Each library is loaded once
// and kept loaded for the life of the process (its objects may outlive any caller).
// Only absolute paths are loaded: a relative one would be looked for in the working
// directory or along the library search path, wherever the registry's writer meant.
#include "registry_util.h"
#include "resolve.h"

#include "obcore/obcore.h"

#include <map>
#include <mutex>
#include <string>

namespace obcore {
namespace {

using GetClassObjectFn = HRESULT (*)(const GUID&, const GUID&, void**);

std::mutex& LibrariesLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::u16string, HMODULE>& Libraries() {
  static std::map<std::u16string, HMODULE> libraries;
  return libraries;
}

// The path the class is registered with; empty when it is not registered.
std::u16string RegisteredServer(REFCLSID clsid) {
  OLECHAR text[40];
  if (StringFromGUID2(clsid, text, 40) == 0) return {};
  std::u16string keyName = u"CLSID\\" + std::u16string(text) + u"\\InprocServer32";
  CRegKey key;
  if (key.Open(HKEY_CLASSES_ROOT, keyName.c_str(), KEY_READ) != ERROR_SUCCESS) return {};
  std::u16string path;
  if (QueryString(key, nullptr, path) != ERROR_SUCCESS) return {};
  return path;
}

// The library loaded from `path`, loading it on first use. Null when it cannot be loaded.
HMODULE LoadServer(const std::u16string& path) {
  {
    std::lock_guard<std::mutex> guard(LibrariesLock());
    auto found = Libraries().find(path);
    if (found != Libraries().end()) return found->second;
  }
  // Loaded without the lock: the library's initialisers may create objects themselves.
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return nullptr;
  std::lock_guard<std::mutex> guard(LibrariesLock());
  auto [entry, added] = Libraries().emplace(path, module);
  if (!added) FreeLibrary(module);  // another thread loaded it meanwhile
  return entry->second;
}

}  // namespace

HRESULT RegistryClassObject(REFCLSID clsid, ComPtr<IClassFactory>& factory) {
  factory = nullptr;
  try {
    std::u16string path = RegisteredServer(clsid);
    if (path.empty()) return REGDB_E_CLASSNOTREG;
    if (path.front() != u'/') return CO_E_DLLNOTFOUND;
    HMODULE module = LoadServer(path);
    if (!module) return CO_E_DLLNOTFOUND;
    auto getClassObject =
        reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "DllGetClassObject"));
    if (!getClassObject) return CO_E_ERRORINDLL;
    HRESULT hr;
    try {
      hr = getClassObject(clsid, IID_IClassFactory, factory.put_void());
    } catch (...) {  // a server that lets an exception out is broken
      factory = nullptr;
      return CO_E_ERRORINDLL;
    }
    if (SUCCEEDED(hr) && !factory) hr = CO_E_ERRORINDLL;
    if (FAILED(hr)) factory = nullptr;
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace obcore
