// Interfaces of the module frame: class identity tear-off and per-thread singletons.
#pragma once

#include "platform/com.h"

// Answered by every object of the library through a tear-off.
PLATFORM_INTERFACE(IClassID, IUnknown, "F8935668-73D7-452C-B764-3609809A04B2") {
  // The object's class identifier (as IPersist::GetClassID gives it). E_POINTER.
  virtual HRESULT GetCLSID(CLSID* clsid) = 0;
  // A new BSTR of the ProgID registered for that class (null first); the registry's
  // failure when none is registered. E_POINTER.
  virtual HRESULT GetProgID(BSTR* progId) = 0;
};

// On a singleton class factory: releases the calling thread's instance when nothing
// but the factory holds it.
PLATFORM_INTERFACE(ISingleton, IUnknown, "F0C8FCBE-B433-463F-9C53-2FB803AD1422") {
  // Always S_OK; an instance still in use stays, and the next CreateInstance on the thread
  // returns it.
  virtual HRESULT ReleaseThreadInstance() = 0;
};
