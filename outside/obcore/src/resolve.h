// The stages of class resolution behind ObCreateInstance. Each gives the class's
// factory, or a failure telling why it has none.
#pragma once

#include "platform/com.h"

namespace obcore {

// Asks the in-process class providers in the order they were added.
// No provider knows the class: CLASS_E_CLASSNOTAVAILABLE.
HRESULT ProviderClassObject(REFCLSID clsid, ComPtr<IClassFactory>& factory);

// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32: not registered REGDB_E_CLASSNOTREG,
// a relative path or a library that cannot be loaded CO_E_DLLNOTFOUND, no
// DllGetClassObject (or one that throws or gives no factory) CO_E_ERRORINDLL, otherwise
// what the library's DllGetClassObject answers.
HRESULT RegistryClassObject(REFCLSID clsid, ComPtr<IClassFactory>& factory);

}  // namespace obcore
