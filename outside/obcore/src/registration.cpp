// Registering a server's classes and categories (obcore/registration.h): the order of the
// steps, where each stops, and the component category manager's calls.
#include "registration_steps.h"

#include "obcore/obcore.h"

#include <algorithm>
#include <new>

namespace obcore {
namespace {

constexpr LCID kCategoryLocale = 1033;

// A key name: not empty, no path separator.
bool IsKeyName(const OLECHAR* text) {
  return text && *text && std::u16string_view(text).find(u'\\') == std::u16string_view::npos;
}

// The later steps dereference these pointers unchecked, so the Ob functions below test their
// entries here first. The prefix and the name become parts of key names, where a backslash would
// put the key at another level.
bool IsValid(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  return IsKeyName(server.progIdPrefix) && server.module && server.categoryManager &&
         entry.clsid && IsKeyName(entry.name);
}

// One call on a category manager made for it and released after it.
template <class F>
HRESULT CategoryCall(const ObServerInfo& server, F&& call) {
  ComPtr<ICatRegister> manager;
  const HRESULT hr = ObCreateInstance(*server.categoryManager, nullptr, CLSCTX_ALL,
                                      IID_ICatRegister, manager.put_void());
  if (FAILED(hr)) return hr;
  // A success code without an object is turned into a failure, because call receives a reference
  // and could not test for null.
  if (!manager) return E_FAIL;
  return call(*manager);
}

HRESULT RegisterImplemented(const ObServerInfo& server, REFCLSID clsid, const CATID& category) {
  return CategoryCall(server, [&](ICatRegister& manager) {
    CATID ids[1] = {category};
    return manager.RegisterClassImplCategories(clsid, 1, ids);
  });
}

HRESULT UnregisterImplemented(const ObServerInfo& server, REFCLSID clsid, const CATID& category) {
  return CategoryCall(server, [&](ICatRegister& manager) {
    CATID ids[1] = {category};
    return manager.UnRegisterClassImplCategories(clsid, 1, ids);
  });
}

HRESULT RegisterCategory(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  CATEGORYINFO info{};
  // In a category entry the clsid field holds the category's own id.
  info.catid = *entry.clsid;
  info.lcid = kCategoryLocale;
  const std::u16string_view description = entry.name;
  // szDescription holds 128 characters with its NUL: a name of 130 keeps its first 127, and the
  // NUL goes to index 127.
  const std::size_t length = std::min<std::size_t>(description.size(), 127);
  std::copy_n(description.data(), length, info.szDescription);
  info.szDescription[length] = 0;
  return CategoryCall(server, [&](ICatRegister& manager) {
    return manager.RegisterCategories(1, &info);
  });
}

HRESULT UnregisterCategory(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  return CategoryCall(server, [&](ICatRegister& manager) {
    CATID ids[1] = {*entry.clsid};
    return manager.UnRegisterCategories(1, ids);
  });
}

// Gives SELFREG_E_CLASS when the class keys or the Programmable category fail, and E_FAIL for a
// later step. The steps done before a failure are not undone here.
HRESULT RegisterClass(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  const CLSID& clsid = *entry.clsid;
  // Removal has to come first: it deletes the whole tree below the class key, so run later it
  // would take the new keys with it.
  RemoveClassRegistration(entry.name, clsid);  // whatever was there before; its outcome does not matter
  if (!WriteClassKeys(server, entry) || FAILED(RegisterImplemented(server, clsid, CATID_Programmable)))
    return SELFREG_E_CLASS;
  for (const CATID* category : entry.categories)
    if (category && FAILED(RegisterImplemented(server, clsid, *category))) return E_FAIL;
  if (entry.errorLookupClass && !WriteErrorLookup(clsid, *entry.errorLookupClass)) return E_FAIL;
  return S_OK;
}

// Categories go first; if one cannot be removed, the class and ProgID keys have not been touched
// yet.
HRESULT UnregisterClass(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  for (const CATID* category : entry.categories)
    if (category && FAILED(UnregisterImplemented(server, *entry.clsid, *category))) return E_FAIL;
  return FAILED(RemoveClassRegistration(entry.name, *entry.clsid)) ? SELFREG_E_CLASS : S_OK;
}

// Building key names allocates and may throw; this turns an exception from body into a failure
// code, so that callers of the Ob functions see only an HRESULT.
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

// Every entry in one batch, up to the first failure.
template <class F>
HRESULT EveryEntry(std::span<const ObRegistrationEntry> entries, F&& handle) {
  platform::RegistryBatch batch;
  HRESULT hr = S_OK;
  for (const ObRegistrationEntry& entry : entries)
    if (FAILED(hr = handle(entry))) break;
  // Commit also runs after a failed entry, but an exception from handle skips it.
  const LONG written = batch.Commit();
  // An entry's failure takes precedence; a failed commit shows as SELFREG_E_CLASS only when the
  // entries succeeded.
  return SUCCEEDED(hr) && written != ERROR_SUCCESS ? SELFREG_E_CLASS : hr;
}

}  // namespace
}  // namespace obcore

using namespace obcore;

HRESULT ObRegisterEntry(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  if (!IsValid(server, entry)) return E_INVALIDARG;
  return Guarded([&] {
    return EveryEntry({&entry, 1}, [&](const ObRegistrationEntry& e) {
      return e.categoryEntry ? RegisterCategory(server, e) : RegisterClass(server, e);
    });
  });
}

HRESULT ObUnregisterEntry(const ObServerInfo& server, const ObRegistrationEntry& entry) {
  if (!IsValid(server, entry)) return E_INVALIDARG;
  return Guarded([&] {
    return EveryEntry({&entry, 1}, [&](const ObRegistrationEntry& e) {
      return e.categoryEntry ? UnregisterCategory(server, e) : UnregisterClass(server, e);
    });
  });
}

HRESULT ObRegisterServer(const ObServerInfo& server, std::span<const ObRegistrationEntry> entries) {
  // The whole list is checked before the first entry is handled: an invalid third entry means that
  // the first two are not registered either.
  for (const ObRegistrationEntry& entry : entries)
    if (!IsValid(server, entry)) return E_INVALIDARG;
  return Guarded([&] {
    // ObRegisterEntry opens a batch of its own inside the one for the list, so RegistryBatch has
    // to allow nesting.
    return EveryEntry(entries, [&](const ObRegistrationEntry& e) { return ObRegisterEntry(server, e); });
  });
}

HRESULT ObUnregisterServer(const ObServerInfo& server, std::span<const ObRegistrationEntry> entries) {
  for (const ObRegistrationEntry& entry : entries)
    if (!IsValid(server, entry)) return E_INVALIDARG;
  return Guarded([&] {
    // Entries are removed in the order given, not in reverse, and the first failure leaves the
    // remaining ones as they are.
    return EveryEntry(entries, [&](const ObRegistrationEntry& e) { return ObUnregisterEntry(server, e); });
  });
}
