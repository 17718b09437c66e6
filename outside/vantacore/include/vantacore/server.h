// The viewer core's creatable classes (OffScreenRenderer) for hosts: a host that links the
// viewer core offers them with ObRegisterClassProvider(&VantaCoreGetClassObject); a host
// that finds them through the registry loads the library and asks DllGetClassObject.
#pragma once

#include "platform/com.h"

#define VANTACORE_API __attribute__((visibility("default")))

extern "C" {
// The class objects of the viewer core's classes, in the shape of DllGetClassObject;
// CLASS_E_CLASSNOTAVAILABLE for any other.
VANTACORE_API HRESULT VantaCoreGetClassObject(REFCLSID clsid, REFIID iid, void** out);
// The same under the name the framework looks up in a registered library. The class objects of the viewer core's classes; CLASS_E_CLASSNOTAVAILABLE for any other.
VANTACORE_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
// Register and remove the classes as "zephraVantaCore.<class>" (obcore/registration.h:
// S_OK or the first failure; one registry write).
VANTACORE_API HRESULT vantacoreDllRegisterServer();
VANTACORE_API HRESULT vantacoreDllUnregisterServer();
}
