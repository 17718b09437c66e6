// Self-registration: how every component (the library, the host, the viewer core, the
// generic animation component) enters its classes in HKEY_CLASSES_ROOT so that a host can
// create them by class identifier alone. For a class named N with class identifier C (as
// text, "{XXXXXXXX-...}") of a server whose ProgID prefix is P, registration writes these
// keys, each with a REG_SZ default value:
//
//   CLSID\C                            P.N
//   CLSID\C\InprocServer32             the server module's file path; "ThreadingModel" =
//                                      "Apartment", "Free" or "Both"
//   CLSID\C\VersionIndependentProgID   P.N
//   CLSID\C\ProgID                     P.N.1
//   CLSID\C\TypeLib                    the server's type-library identifier (when it has one)
//   P.N                                P.N; below it CLSID = C and CurVer = P.N.1
//   P.N.1                              P.N; below it CLSID = C
//
// and, through the component category manager (created anew for every single call),
// CATID_Programmable and each of the class's categories as implemented. With an error
// lookup class L, CLSID\C\ExtendedErrors\L holds L's registered ProgID (or "Error Lookup
// Service"). Each registration first removes the class's earlier registration, whatever
// ProgID prefix that one used.
//
// A server's registration (or removal) is one batch of registry changes: one durable
// write of the hive (platform/registry.h).
#pragma once

#include "platform/com.h"
#include "platform/kernel.h"

#include <span>

inline constexpr DWORD kObMaxModulePath = 260;  // characters of InprocServer32's path

enum ObThreadingModel : DWORD {
  ObThreadingApartment = 0,
  ObThreadingFree = 1,
  ObThreadingBoth = 2,
};

// What the classes of one server share.
struct ObServerInfo {
  const OLECHAR* progIdPrefix = nullptr;  // P
  HMODULE module = nullptr;               // the shared library InprocServer32 names
  const GUID* typeLibrary = nullptr;      // written below TypeLib; null: no TypeLib key
  // The component category manager's class; another only to put a stand-in in its place.
  const CLSID* categoryManager = &CLSID_StdComponentCategoriesMgr;
};

// One class of a server, or one component category the server registers.
struct ObRegistrationEntry {
  const CLSID* clsid = nullptr;  // a category entry: the category
  const OLECHAR* name = nullptr;  // N; a category entry: the category's description
  std::span<const CATID* const> categories;  // implemented; null pointers are skipped
  const CLSID* errorLookupClass = nullptr;   // null: no ExtendedErrors key
  DWORD threadingModel = ObThreadingApartment;
  bool categoryEntry = false;
};

// Registers one entry. A class: S_OK; SELFREG_E_CLASS when a key or value cannot be
// written, the module's path cannot be read or is longer than kObMaxModulePath
// characters, or CATID_Programmable cannot be recorded (the keys written so far stay);
// E_FAIL when one of the class's own categories or its error lookup key cannot be
// recorded. A category entry: the category manager's RegisterCategories result (locale
// 1033, the description cut to 127 characters). E_INVALIDARG for an entry or server
// without class identifier, name, prefix or module.
HRESULT ObRegisterEntry(const ObServerInfo& server, const ObRegistrationEntry& entry);
// Removes one entry: the class's categories (E_FAIL when one cannot be removed, which
// stops there), then its keys (SELFREG_E_CLASS on failure). A class that is not
// registered is removed successfully. A category entry: UnRegisterCategories's result.
HRESULT ObUnregisterEntry(const ObServerInfo& server, const ObRegistrationEntry& entry);

// Every entry in order, in one registry batch; stops at the first failure and answers it
// (the entries handled before stay registered or removed). SELFREG_E_CLASS when the
// batch's write fails.
HRESULT ObRegisterServer(const ObServerInfo& server,
                         std::span<const ObRegistrationEntry> entries);
HRESULT ObUnregisterServer(const ObServerInfo& server,
                           std::span<const ObRegistrationEntry> entries);
