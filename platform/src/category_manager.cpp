// The component category manager (CLSID_StdComponentCategoriesMgr). It records
// categories in HKEY_CLASSES_ROOT as the registry layout of component categories has it:
//   Component Categories\{catid}            value "<lcid in hex>" = description
//   CLSID\{clsid}\Implemented Categories\{catid}
//   CLSID\{clsid}\Required Categories\{catid}
#include "platform/ole.h"

#include "com_object.h"
#include "registry_access.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

using platform::detail::ComObject;
namespace reg = platform::registry;

std::u16string guid_text(REFGUID guid) {
  OLECHAR text[39];
  StringFromGUID2(guid, text, 39);
  return text;
}

std::u16string hex_text(LCID lcid) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", unsigned(lcid));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

HRESULT from_registry(LONG error) { return HRESULT_FROM_WIN32(error); }

template <class F>
HRESULT guarded(F&& body) {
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
  HRESULT QueryInterface(REFIID iid, void** out) override { return answer<ICatRegister>(iid, out); }

  HRESULT RegisterCategories(ULONG count, CATEGORYINFO* infos) override {
    if (count && !infos) return E_POINTER;
    return guarded([&] {
      for (ULONG i = 0; i < count; ++i) {
        const OLECHAR* text = infos[i].szDescription;
        std::u16string description(text, std::char_traits<OLECHAR>::find(text, 128, 0)
                                             ? std::char_traits<OLECHAR>::length(text)
                                             : 128);
        const LONG e = reg::write_text(HKEY_CLASSES_ROOT, category_key(infos[i].catid),
                                       hex_text(infos[i].lcid), description);
        if (e != ERROR_SUCCESS) return from_registry(e);
      }
      return S_OK;
    });
  }

  HRESULT UnRegisterCategories(ULONG count, CATID* catids) override {
    if (count && !catids) return E_POINTER;
    return guarded([&] {
      for (ULONG i = 0; i < count; ++i)
        if (LONG e = reg::delete_tree(HKEY_CLASSES_ROOT, category_key(catids[i])); e != ERROR_SUCCESS)
          return from_registry(e);
      return S_OK;
    });
  }

  HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return register_class(clsid, u"Implemented Categories", count, catids);
  }
  HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return unregister_class(clsid, u"Implemented Categories", count, catids);
  }
  HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return register_class(clsid, u"Required Categories", count, catids);
  }
  HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID* catids) override {
    return unregister_class(clsid, u"Required Categories", count, catids);
  }

 private:
  static std::u16string category_key(REFCATID catid) {
    return u"Component Categories\\" + guid_text(catid);
  }
  static std::u16string class_key(REFCLSID clsid, std::u16string_view kind) {
    return u"CLSID\\" + guid_text(clsid) + u"\\" + std::u16string(kind);
  }

  static HRESULT register_class(REFCLSID clsid, std::u16string_view kind, ULONG count, CATID* catids) {
    if (count && !catids) return E_POINTER;
    return guarded([&] {
      const std::u16string base = class_key(clsid, kind);
      for (ULONG i = 0; i < count; ++i)
        if (LONG e = reg::create_key(HKEY_CLASSES_ROOT, base + u"\\" + guid_text(catids[i]));
            e != ERROR_SUCCESS)
          return from_registry(e);
      return S_OK;
    });
  }

  // Removes the category keys, then the kind's key once nothing is left below it.
  static HRESULT unregister_class(REFCLSID clsid, std::u16string_view kind, ULONG count,
                                  CATID* catids) {
    if (count && !catids) return E_POINTER;
    return guarded([&] {
      const std::u16string base = class_key(clsid, kind);
      for (ULONG i = 0; i < count; ++i)
        if (LONG e = reg::delete_tree(HKEY_CLASSES_ROOT, base + u"\\" + guid_text(catids[i]));
            e != ERROR_SUCCESS)
          return from_registry(e);
      return from_registry(reg::delete_if_empty(HKEY_CLASSES_ROOT, base));
    });
  }
};

class CategoryManagerFactory final : public ComObject<IClassFactory> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override { return answer<IClassFactory>(iid, out); }

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto manager = ComPtr<ICatRegister>::adopt(new (std::nothrow) CategoryManager);
    if (!manager) return E_OUTOFMEMORY;
    return manager->QueryInterface(iid, out);
  }

  // The platform is never unloaded while its users run; there is nothing to lock.
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

HRESULT PlatformGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_StdComponentCategoriesMgr) return CLASS_E_CLASSNOTAVAILABLE;
  auto factory = ComPtr<IClassFactory>::adopt(new (std::nothrow) CategoryManagerFactory);
  if (!factory) return E_OUTOFMEMORY;
  return factory->QueryInterface(iid, out);
}
