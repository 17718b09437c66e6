// The component category manager (CLSID_StdComponentCategoriesMgr). It records
// categories in HKEY_CLASSES_ROOT as the registry layout of component categories has it:
//   Component Categories\{catid}            value "<lcid in hex>" = description
//   CLSID\{clsid}\Implemented Categories\{catid}
//   CLSID\{clsid}\Required Categories\{catid}
#include "platform/ole.h"

#include "platform/com_object.h"
#include "registry_access.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

using platform::ComObject;
namespace reg = platform::registry;

// The buffer holds 38 characters and the NUL. StringFromGUID2 writes nothing into a smaller one,
// which would leave the text uninitialized.
std::u16string GuidText(REFGUID guid) {
  OLECHAR text[39];
  StringFromGUID2(guid, text, 39);
  return text;
}

// Writes lowercase hex without prefix or padding, so 0x0409 becomes "409". A 32-bit value needs at
// most 8 digits, and as these are ASCII, widening each char gives the right UTF-16.
std::u16string HexText(LCID lcid) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", unsigned(lcid));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

HRESULT FromRegistry(LONG error) { return HRESULT_FROM_WIN32(error); }

// Building key names can throw, and an exception must not cross a COM interface, so the methods
// below run their work in here and report an HRESULT. All returns in one body must have the same
// type, since the lambda's return type is deduced.
template <class F>
HRESULT Guarded(F&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

class CategoryManager final : public ComObject<ICatRegister> {
 public:
  HRESULT RegisterCategories(ULONG count, CATEGORYINFO* infos) override {
    // A null array is accepted when count is 0; the loop then does nothing and the call succeeds.
    if (count && !infos) return E_POINTER;
    return Guarded([&] {
      for (ULONG i = 0; i < count; ++i) {
        const OLECHAR* text = infos[i].szDescription;
        // A description may fill all 128 characters without a NUL. The search is bounded, and
        // length() runs only once a NUL is known to be there; otherwise exactly 128 characters are
        // taken.
        std::u16string description(text, std::char_traits<OLECHAR>::find(text, 128, 0)
                                             ? std::char_traits<OLECHAR>::length(text)
                                             : 128);
        // The first failure ends the loop. Categories written before it stay registered, as
        // nothing is rolled back.
        const LONG e = reg::WriteText(HKEY_CLASSES_ROOT, CategoryKey(infos[i].catid),
                                       HexText(infos[i].lcid), description);
        if (e != ERROR_SUCCESS) return FromRegistry(e);
      }
      return S_OK;
    });
  }

  HRESULT UnRegisterCategories(ULONG count, CATID* catids) override {
    if (count && !catids) return E_POINTER;
    return Guarded([&] {
      for (ULONG i = 0; i < count; ++i)
        if (LONG e = reg::DeleteTree(HKEY_CLASSES_ROOT, CategoryKey(catids[i])); e != ERROR_SUCCESS)
          return FromRegistry(e);
      return S_OK;
    });
  }

  HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return RegisterClass(clsid, u"Implemented Categories", count, catids);
  }
  HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return UnregisterClass(clsid, u"Implemented Categories", count, catids);
  }
  HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return RegisterClass(clsid, u"Required Categories", count, catids);
  }
  HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return UnregisterClass(clsid, u"Required Categories", count, catids);
  }

 private:
  static std::u16string CategoryKey(REFCATID catid) {
    return u"Component Categories\\" + GuidText(catid);
  }
  static std::u16string ClassKey(REFCLSID clsid, std::u16string_view kind) {
    return u"CLSID\\" + GuidText(clsid) + u"\\" + std::u16string(kind);
  }

  // Creates one key per category and writes no value: the presence of the key is the record. A
  // failure partway leaves the earlier keys in place.
  static HRESULT RegisterClass(REFCLSID clsid, std::u16string_view kind, ULONG count, CATID* catids) {
    if (count && !catids) return E_POINTER;
    return Guarded([&] {
      const std::u16string base = ClassKey(clsid, kind);
      for (ULONG i = 0; i < count; ++i)
        if (LONG e = reg::CreateKey(HKEY_CLASSES_ROOT, base + u"\\" + GuidText(catids[i]));
            e != ERROR_SUCCESS)
          return FromRegistry(e);
      return S_OK;
    });
  }

  // Removes the category keys, then the kind's key once nothing is left below it.
  static HRESULT UnregisterClass(REFCLSID clsid, std::u16string_view kind, ULONG count,
                                  CATID* catids) {
    if (count && !catids) return E_POINTER;
    return Guarded([&] {
      const std::u16string base = ClassKey(clsid, kind);
      for (ULONG i = 0; i < count; ++i)
        if (LONG e = reg::DeleteTree(HKEY_CLASSES_ROOT, base + u"\\" + GuidText(catids[i]));
            e != ERROR_SUCCESS)
          return FromRegistry(e);
      // Reached only after every deletion succeeded, and also when count is 0. Its result becomes
      // the result of the whole call.
      return FromRegistry(reg::DeleteIfEmpty(HKEY_CLASSES_ROOT, base));
    });
  }
};

class CategoryManagerFactory final : public ComObject<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The out pointer is already null here, so a refused caller is not left with a stale one.
    if (outer) return CLASS_E_NOAGGREGATION;
    return platform::CreateObject<CategoryManager>(iid, out);
  }

  // The platform is never unloaded while its users run; there is nothing to lock.
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

// Serves a single class. The caller receives its factory, not the manager, and obtains the manager
// through CreateInstance.
HRESULT PlatformGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_StdComponentCategoriesMgr) return CLASS_E_CLASSNOTAVAILABLE;
  return platform::CreateObject<CategoryManagerFactory>(iid, out);
}
