// The reference host's own creatable classes (TransparencyFilter), served by
// libvistaro_classes.so: a small in-process server on its own, so that a host that finds
// them in the registry loads nothing of the host's scene model. They are registered as
// "zephraVistaro.<class>".
#pragma once

#include "platform/com.h"

#define VISTARO_CLASSES_API __attribute__((visibility("default")))

extern "C" {
// The class object of a host class; CLASS_E_CLASSNOTAVAILABLE for any other.
VISTARO_CLASSES_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
// S_OK, or the first failure (obcore/registration.h); one registry write.
VISTARO_CLASSES_API HRESULT vistaroDllRegisterServer();
VISTARO_CLASSES_API HRESULT vistaroDllUnregisterServer();
}
