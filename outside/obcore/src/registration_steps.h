// The steps of registering and removing one class (obcore/registration.h), each on
// HKEY_CLASSES_ROOT through CRegKey.
#pragma once

#include "obcore/registration.h"

#include <string>

namespace obcore {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
std::u16string GuidText(REFGUID guid);

// The class key with its server path and threading model, the two ProgID keys, and the
// ProgID and type-library keys below the class key. False at the first key or value that
// cannot be written (or a module path that cannot be read); what was written stays.
bool WriteClassKeys(const ObServerInfo& server, const ObRegistrationEntry& entry);

// CLSID\C\ExtendedErrors\L with L's registered ProgID, or "Error Lookup Service".
bool WriteErrorLookup(REFCLSID clsid, REFCLSID lookup);

// Removes the registration of clsid: the class key and the two ProgID keys of the
// library part of the ProgID it is registered with now (so another prefix's keys go as
// well) and the class name taken from text (after its first '.', or all of it). Not
// registered: S_OK.
HRESULT RemoveClassRegistration(const OLECHAR* text, REFCLSID clsid);

}  // namespace obcore
