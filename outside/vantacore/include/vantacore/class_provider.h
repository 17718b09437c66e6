// The viewer core's class provider: loading libvantacore.so announces it to
// ObCreateInstance (ObRegisterClassProvider), unloading withdraws it. A host that wants to
// stand between the library and the viewer core's classes withdraws it and calls it itself.
#pragma once

#include "platform/com.h"

// The class objects of the viewer core's creatable classes (OffScreenRenderer), in the
// shape of DllGetClassObject. Unknown class: CLASS_E_CLASSNOTAVAILABLE; null out: E_POINTER.
extern "C" HRESULT VantaCoreGetClassObject(REFCLSID clsid, REFIID iid, void** out);
