// OLE services: running objects, GUID text, ProgIDs and the platform's own classes.
#pragma once

#include "platform/com.h"

// In-process objects have nothing to run: S_OK for any non-null object, E_INVALIDARG for null.
HRESULT OleRun(IUnknown* object);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex). Returns characters written
// including the NUL, 0 when the buffer is too small (it needs 39).
INT StringFromGUID2(REFGUID guid, LPOLESTR buffer, INT size);
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);  // CoTaskMemAlloc'ed
// Accepts the braced form, either case. Anything else: CO_E_CLASSSTRING.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

// ProgID registered for the class: default value of HKEY_CLASSES_ROOT\CLSID\{...}\ProgID.
// Not registered: REGDB_E_CLASSNOTREG. Text is CoTaskMemAlloc'ed.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

// Class objects of the platform's own classes (the component category manager).
// Unknown class: CLASS_E_CLASSNOTAVAILABLE.
HRESULT PlatformGetClassObject(REFCLSID clsid, REFIID iid, void** out);
