// The library's objects for the fuzz targets that link it (stratix_static): made through
// its class factories as a host makes them, and whether the module is idle again.
#pragma once

#include "platform/com.h"

namespace fuzz {

// A new object of the class through DllGetClassObject and CreateInstance, queried for I;
// the run stops when it cannot be made.
ComPtr<IUnknown> NewLibraryObject(REFCLSID clsid);
template <class I>
ComPtr<I> NewLibraryObject(REFCLSID clsid) {
  return com_query<I>(NewLibraryObject(clsid).get());
}

// DllCanUnloadNow: releases the thread's unused singletons; true once no object of the
// library is left (every object an input made has gone).
bool LibraryIdle();

// Offers the library's classes and the generic animation component's to ObCreateInstance
// (object records and track streams name them by class identifier).
void OfferComponentClasses();

}  // namespace fuzz
