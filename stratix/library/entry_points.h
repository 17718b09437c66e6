// The module's exported entry points: the only symbols the shared library exports.
#pragma once

#include "platform/com.h"

#define STRATIX_EXPORT extern "C" __attribute__((visibility("default")))

STRATIX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
STRATIX_EXPORT HRESULT DllCanUnloadNow();
STRATIX_EXPORT HRESULT DllRegisterServer();
STRATIX_EXPORT HRESULT DllUnregisterServer();
STRATIX_EXPORT HRESULT zephraDllRegisterServer();
STRATIX_EXPORT HRESULT zephraDllUnregisterServer();
