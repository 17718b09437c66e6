#include "registration_steps.h"

#include "obcore/obcore.h"

namespace obcore {
namespace {

// Deletes parent\name with everything below it. A key that is not there is already gone.
bool DeleteKeyTree(HKEY parent, const std::u16string& name) {
  if (name.empty()) return false;  // would name everything below parent
  const LONG e = RegDeleteTreeW(parent, name.c_str());
  return e == ERROR_SUCCESS || e == ERROR_FILE_NOT_FOUND;
}

}  // namespace

HRESULT RemoveClassRegistration(const OLECHAR* text, REFCLSID clsid) {
  const std::u16string_view whole = text;
  const auto nameDot = whole.find(u'.');
  const std::u16string className(nameDot == whole.npos ? whole : whole.substr(nameDot + 1));

  LPOLESTR registered = nullptr;
  const HRESULT hr = ProgIDFromCLSID(clsid, &registered);
  if (hr == REGDB_E_CLASSNOTREG) return S_OK;
  if (FAILED(hr)) return hr;
  const std::u16string progId = registered ? registered : u"";
  CoTaskMemFree(registered);
  const auto dot = progId.find(u'.');
  if (dot == std::u16string::npos) return S_OK;
  const std::u16string library = progId.substr(0, dot);

  CRegKey classes;
  if (classes.Open(HKEY_CLASSES_ROOT, u"CLSID", KEY_ALL_ACCESS) != ERROR_SUCCESS ||
      !DeleteKeyTree(classes, GuidText(clsid)))
    return E_FAIL;
  // A library part that is a path would reach keys elsewhere in the hive.
  if (library.find(u'\\') != std::u16string::npos) return S_OK;
  const std::u16string independent = library + u"." + className;
  if (!DeleteKeyTree(HKEY_CLASSES_ROOT, independent)) return E_FAIL;
  return DeleteKeyTree(HKEY_CLASSES_ROOT, independent + u".1") ? S_OK : E_FAIL;
}

}  // namespace obcore
