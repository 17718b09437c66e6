// ProgID <-> CLSID through HKEY_CLASSES_ROOT.
#include "platform/kernel.h"
#include "platform/ole.h"
#include "platform/registry.h"
#include "registry_access.h"

#include <cstring>
#include <new>

namespace {

// The copy includes the terminating NUL. The caller owns it and releases it with CoTaskMemFree; on
// failure *out is left untouched.
HRESULT CopyToTaskMemory(const std::u16string& text, LPOLESTR* out) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!copy) return E_OUTOFMEMORY;
  std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
  *out = copy;
  return S_OK;
}

// Only an absent key or value yields the caller's own "missing" code; every other registry error
// becomes REGDB_E_READREGDB.
HRESULT LookupFailure(LONG error, HRESULT missing) {
  return error == ERROR_FILE_NOT_FOUND ? missing : REGDB_E_READREGDB;
}

}  // namespace

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  try {
    // The braced GUID text takes 38 characters, plus the NUL.
    OLECHAR text[39];
    StringFromGUID2(clsid, text, 39);
    std::u16string value;
    const LONG e = platform::registry::ReadText(HKEY_CLASSES_ROOT, u"CLSID\\" + std::u16string(text) + u"\\ProgID", u"", value);
    if (e != ERROR_SUCCESS) return LookupFailure(e, REGDB_E_CLASSNOTREG);
    return CopyToTaskMemory(value, progId);
  } catch (const std::bad_alloc&) {
    // String building can throw, and no allocation failure may cross this API as an exception.
    return E_OUTOFMEMORY;
  }
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId) return E_INVALIDARG;
  if (!clsid) return E_POINTER;
  try {
    const std::u16string name(progId);
    // A ProgID is one key name; a path would reach elsewhere in the hive.
    if (name.empty() || name.find(u'\\') != std::u16string::npos) return CO_E_CLASSSTRING;
    std::u16string value;
    const LONG e = platform::registry::ReadText(HKEY_CLASSES_ROOT, name + u"\\CLSID", u"", value);
    if (e != ERROR_SUCCESS) return LookupFailure(e, CO_E_CLASSSTRING);
    // A registered value that does not parse as a CLSID is reported like an unknown ProgID.
    return CLSIDFromString(value.c_str(), clsid) == S_OK ? S_OK : CO_E_CLASSSTRING;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
