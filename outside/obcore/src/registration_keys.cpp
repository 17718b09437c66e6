/*
 * Writes the registry keys through which a class is found by its id and by its name.
 * WriteClassKeys checks the module path and threading model before it writes, derives the key
 * names, then works through four groups of keys and stops at the first failure. WriteErrorLookup
 * adds a key below the same class key. Keys are held in local CRegKey objects, whose destructor
 * closes them on early returns too.
 */
#include "registration_steps.h"

#include "obcore/obcore.h"

#include <memory>

namespace obcore {
namespace {

// Indexed by the entry's threadingModel, so the order must follow the ObThreading constants, and
// the bound tested in WriteClassKeys must name the last element.
constexpr const OLECHAR* kThreadingModels[] = {u"Apartment", u"Free", u"Both"};

// Creates parent\name (REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, no class) and sets
// its default value; key stays open.
bool CreateWithDefault(CRegKey& key, HKEY parent, const std::u16string& name,
                       const std::u16string& text) {
  return key.Create(parent, name.c_str()) == ERROR_SUCCESS &&
         key.SetStringValue(nullptr, text.c_str()) == ERROR_SUCCESS;
}

// The same, closed again.
bool AddKey(HKEY parent, const std::u16string& name, const std::u16string& text) {
  CRegKey key;
  return CreateWithDefault(key, parent, name, text);
}

// The module's file path, at most kObMaxModulePath characters: a longer one is not cut
// (it would name another file), it is an error.
bool ModulePath(HMODULE module, std::u16string& path) {
  OLECHAR buffer[kObMaxModulePath + 1];
  // GetModuleFileNameW returns the buffer size when it had to cut the path. A path of exactly
  // kObMaxModulePath characters therefore passes, while a longer one gives kObMaxModulePath + 1
  // and is refused.
  const DWORD length = GetModuleFileNameW(module, buffer, kObMaxModulePath + 1);
  if (length == 0 || length > kObMaxModulePath) return false;
  path.assign(buffer, length);
  return true;
}

}  // namespace

std::u16string GuidText(REFGUID guid) {
  // Room for 32 hex digits, 4 hyphens, 2 braces and the NUL.
  OLECHAR text[39];
  StringFromGUID2(guid, text, 39);
  return text;
}

bool WriteClassKeys(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  std::u16string path;
  if (!ModulePath(server.module, path) || entry.threadingModel > ObThreadingBoth) return false;
  const std::u16string clsidText = GuidText(*entry.clsid);
  const std::u16string classKey = u"CLSID\\" + clsidText;
  // Prefix "Lib" and name "Thing" give "Lib.Thing" here and "Lib.Thing.1" below.
  const std::u16string independent = std::u16string(server.progIdPrefix) + u"." + entry.name;
  const std::u16string versioned = independent + u".1";

  {
    CRegKey key;
    CRegKey server32;
    if (!CreateWithDefault(key, HKEY_CLASSES_ROOT, classKey, independent) ||
        !CreateWithDefault(server32, key, u"InprocServer32", path) ||
        server32.SetStringValue(u"ThreadingModel", kThreadingModels[entry.threadingModel]) !=
            ERROR_SUCCESS)
      return false;
  }
  {
    CRegKey key;
    if (!CreateWithDefault(key, HKEY_CLASSES_ROOT, independent, independent) ||
        !AddKey(key, u"CLSID", clsidText) || !AddKey(key, u"CurVer", versioned))
      return false;
  }
  {
    CRegKey key;
    if (!CreateWithDefault(key, HKEY_CLASSES_ROOT, versioned, independent) ||
        !AddKey(key, u"CLSID", clsidText))
      return false;
  }
  // The class key exists by now, so Create opens it again, and the default value written above
  // stays.
  CRegKey key;
  return key.Create(HKEY_CLASSES_ROOT, classKey.c_str()) == ERROR_SUCCESS &&
         AddKey(key, u"VersionIndependentProgID", independent) &&
         AddKey(key, u"ProgID", versioned) &&
         (!server.typeLibrary || AddKey(key, u"TypeLib", GuidText(*server.typeLibrary)));
}

bool WriteErrorLookup(REFCLSID clsid, REFCLSID lookup) {
  LPOLESTR registered = nullptr;
  std::u16string text = u"Error Lookup Service";
  if (SUCCEEDED(ProgIDFromCLSID(lookup, &registered)) && registered) text = registered;
  // registered may still be null here, which CoTaskMemFree accepts.
  CoTaskMemFree(registered);
  CRegKey errors;
  return errors.Create(HKEY_CLASSES_ROOT, (u"CLSID\\" + GuidText(clsid) + u"\\ExtendedErrors").c_str()) ==
             ERROR_SUCCESS &&
         AddKey(errors, GuidText(lookup), text);
}

}  // namespace obcore
