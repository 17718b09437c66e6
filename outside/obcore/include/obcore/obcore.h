// The framework library (libobcore): object creation, typed stream access, object
// records, strings, variants, the WKSPointZ record, registry and locale helpers.
#pragma once

#include "platform/bstr.h"
#include "platform/com.h"
#include "platform/kernel.h"
#include "platform/ole.h"
#include "platform/registry.h"
#include "platform/variant.h"
#include "stratix/host/geometry.h"
#include "stratix/host/wkspointz.h"

#include <cmath>
#include <string>
#include <string_view>

// ---- Object creation -----------------------------------------------------------
// Resolves a class in this order: the framework's own classes (geometry, lists, colour,
// uid, object stream) and the platform's classes; class providers registered in-process;
// the registry (HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 names a shared library by
// its absolute path, loaded once and kept, asked through its DllGetClassObject). Unknown:
// REGDB_E_CLASSNOTREG; a relative path or a library that cannot be loaded:
// CO_E_DLLNOTFOUND; one without a working DllGetClassObject: CO_E_ERRORINDLL; otherwise
// what its DllGetClassObject and its factory answer.
HRESULT ObCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

// A component linked into the host process offers its classes through a function of
// the shape of DllGetClassObject. Providers are asked in the order they were added.
using ObClassProvider = HRESULT (*)(REFCLSID clsid, REFIID iid, void** out);
HRESULT ObRegisterClassProvider(ObClassProvider provider);
HRESULT ObUnregisterClassProvider(ObClassProvider provider);
// The class objects of the framework's own classes, in the shape of DllGetClassObject.
// Unknown class: CLASS_E_CLASSNOTAVAILABLE.
HRESULT ObGetClassObject(REFCLSID clsid, REFIID iid, void** out);

// The library's way of making an outside object: ObCreateInstance(clsid, no outer,
// context 23, IID_IUnknown), OleRun, then a query for I. Returns the first failure of
// that chain (E_NOINTERFACE when the object does not answer I, E_FAIL when a step fails
// without saying why); `out` is released first and stays empty on failure.
template <class I>
HRESULT ObCreate(REFCLSID clsid, ComPtr<I>& out) {
  out.reset();
  ComPtr<IUnknown> unknown;
  HRESULT hr = ObCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.put_void());
  if (FAILED(hr)) return hr;
  if (!unknown) return E_FAIL;
  hr = OleRun(unknown.get());
  if (FAILED(hr)) return hr;
  hr = unknown.query_to(out.put());
  if (FAILED(hr)) return hr;
  return out ? S_OK : E_FAIL;
}
// The same where the cause does not matter: any failure gives an empty result.
template <class I>
ComPtr<I> ObCreate(REFCLSID clsid) {
  ComPtr<I> out;
  ObCreate(clsid, out);
  return out;
}

// ---- Typed stream access -------------------------------------------------------
// Moves exactly `bytes` bytes of the value(s), little-endian. A short read or write
// fails with HRESULT_FROM_WIN32(ERROR_HANDLE_EOF); the stream's own failure is returned
// unchanged. `bytes` must be a multiple of the element size.
HRESULT ObStreamWrite(IStream* stream, const SHORT* value, ULONG bytes, ULONG* moved);
HRESULT ObStreamWrite(IStream* stream, const LONG* value, ULONG bytes, ULONG* moved);
HRESULT ObStreamWrite(IStream* stream, const float* value, ULONG bytes, ULONG* moved);
HRESULT ObStreamWrite(IStream* stream, const double* value, ULONG bytes, ULONG* moved);
HRESULT ObStreamRead(IStream* stream, SHORT* value, ULONG bytes, ULONG* moved);
HRESULT ObStreamRead(IStream* stream, LONG* value, ULONG bytes, ULONG* moved);
HRESULT ObStreamRead(IStream* stream, float* value, ULONG bytes, ULONG* moved);
HRESULT ObStreamRead(IStream* stream, double* value, ULONG bytes, ULONG* moved);

// Bytes left between the stream's position and its end; -1 when it cannot be told.
int64_t ObStreamRemaining(IStream* stream);

// Document versions, oldest first.
enum zephraLumeoVersion : LONG {
  zephraLumeoVersion1 = 1,
  zephraLumeoVersion2 = 2,
  zephraLumeoVersion3 = 3,
  zephraLumeoVersion4 = 4,
  zephraLumeoVersionCurrent = zephraLumeoVersion4,
};

// The document version the stream is written for (IObjectStreamVersion), or the
// current version when the stream does not say.
LONG ObStreamGetDocumentVersion(IStream* stream);
// table[documentVersion - 1], or -1 when the version lies outside 1..count.
SHORT ObStreamGetSaveVersion(LONG documentVersion, LONG count, const SHORT* table);

// ---- Object records ------------------------------------------------------------
// Record: class identifier (16 bytes), byte length (32-bit), then the object's own
// IPersistStream data. No object: GUID_NULL and length 0.
HRESULT SaveObject(IUnknown* object, IStream* stream, BOOL clearDirty);
// Creates the record's class through ObCreateInstance, loads it from a view that ends
// at the record's end (it can never read past it), leaves the stream at the record's
// end and returns it queried for iid. The object must answer iid before anything is loaded
// into it (E_NOINTERFACE otherwise). A no-object record gives S_OK and null. Records nested
// more than 64 levels deep give STG_E_DOCFILECORRUPT.
// A length beyond the stream's end: STG_E_READFAULT before anything is allocated.
HRESULT LoadObject(void** out, REFIID iid, IStream* stream, IUnknown* outer);

// ---- Strings --------------------------------------------------------------------
// Wide text (UTF-16). Stream form: 32-bit character count, then the UTF-16LE characters.
class String {
 public:
  String() = default;
  String(const OLECHAR* text);  // null: empty
  String(std::u16string_view text);
  String(const String&) = default;
  String(String&&) noexcept = default;
  String& operator=(const String&) = default;
  String& operator=(String&&) noexcept = default;
  String& operator=(const OLECHAR* text);
  String& operator+=(const String& other);
  String& operator+=(const OLECHAR* text);
  friend String operator+(String a, const String& b) { return a += b; }
  bool operator==(const String& other) const { return text_ == other.text_; }

  // Loads string `id` from the string table of `resources` (a module handle).
  // FALSE (and an empty string) when the id is not in the table.
  BOOL LoadStringW(UINT id, HMODULE resources);
  // printf-style: %d %i %u %x %X with l / widths / zero padding, %s and %ls (wide text),
  // %hs (narrow UTF-8), %f %g %e, %c, %%.
  void Format(const OLECHAR* format, ...);
  // <0, 0, >0 as for a case-insensitive comparison.
  int CompareNoCase(const OLECHAR* other) const;
  BSTR MakeBSTR() const;  // new BSTR copy
  HRESULT Write(IStream* stream) const;
  HRESULT Read(IStream* stream);  // count checked against the stream before allocating

  const OLECHAR* c_str() const { return text_.c_str(); }
  std::size_t length() const { return text_.size(); }
  bool IsEmpty() const { return text_.empty(); }
  const std::u16string& str() const { return text_; }
  std::string utf8() const;

 private:
  std::u16string text_;
};

// An owned BSTR.
class BString {
 public:
  BString() = default;
  explicit BString(const OLECHAR* text);
  // Loads the string from the library's resource module's string table.
  BString(UINT resourceId, HMODULE resources);
  BString(const BString& other);
  BString(BString&& other) noexcept;
  ~BString();
  BString& operator=(const BString& other);
  BString& operator=(BString&& other) noexcept;
  BString& operator=(const String& text);
  BString& operator=(const OLECHAR* text);

  bool IsEmpty() const { return SysStringLen(b_) == 0; }
  UINT Length() const { return SysStringLen(b_); }
  // For out-arguments: frees what is held and returns the slot.
  BSTR* operator&();
  operator BSTR() const { return b_; }
  BSTR get() const { return b_; }
  [[nodiscard]] BSTR Detach();
  std::string utf8() const;

 private:
  BSTR b_ = nullptr;
};

// An owned VARIANT.
class Variant {
 public:
  Variant();
  explicit Variant(LONG value);
  explicit Variant(double value);
  explicit Variant(const OLECHAR* text);
  explicit Variant(IUnknown* object);  // VT_UNKNOWN, takes a reference
  Variant(const Variant& other);
  ~Variant();
  Variant& operator=(const Variant& other);

  HRESULT ChangeType(VARTYPE vt, LCID lcid = LOCALE_USER_DEFAULT);
  // The value as wide text (VT_BSTR conversion); empty when it cannot be converted.
  String ToString() const;
  VARIANT* operator&();  // clears what is held
  const VARIANT& get() const { return v_; }
  VARIANT& raw() { return v_; }

 private:
  VARIANT v_;
};

// ---- Locks -------------------------------------------------------------------------
class ObCriticalSection {
 public:
  explicit ObCriticalSection(DWORD spinCount = 0);
  ~ObCriticalSection();
  ObCriticalSection(const ObCriticalSection&) = delete;
  ObCriticalSection& operator=(const ObCriticalSection&) = delete;
  void Lock();
  void Unlock();

 private:
  CRITICAL_SECTION section_;
};

class ObAutoLock {
 public:
  explicit ObAutoLock(ObCriticalSection& section) : section_(section) { section_.Lock(); }
  ~ObAutoLock() { section_.Unlock(); }
  ObAutoLock(const ObAutoLock&) = delete;
  ObAutoLock& operator=(const ObAutoLock&) = delete;

 private:
  ObCriticalSection& section_;
};

// ---- Registry key ------------------------------------------------------------------
class CRegKey {
 public:
  CRegKey() = default;
  ~CRegKey();
  CRegKey(const CRegKey&) = delete;
  CRegKey& operator=(const CRegKey&) = delete;

  LONG Create(HKEY parent, LPCWSTR name, LPWSTR keyClass = nullptr,
              DWORD options = REG_OPTION_NON_VOLATILE, REGSAM access = KEY_READ | KEY_WRITE,
              void* security = nullptr, DWORD* disposition = nullptr);
  LONG Open(HKEY parent, LPCWSTR name, REGSAM access = KEY_READ | KEY_WRITE);
  LONG QueryValue(DWORD& value, LPCWSTR name);  // REG_DWORD only
  LONG SetValue(DWORD value, LPCWSTR name);
  // REG_SZ; chars in/out counts characters including the NUL.
  LONG QueryStringValue(LPCWSTR name, LPWSTR value, ULONG* chars);
  LONG SetStringValue(LPCWSTR name, LPCWSTR value);
  LONG Close();
  operator HKEY() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// ---- String tables and locale --------------------------------------------------------
struct ObStringTableEntry {
  UINT id;
  const OLECHAR* text;
};
// A module announces its string table at load (the table must outlive the registration);
// String::LoadStringW finds it by module handle.
void ObRegisterStringTable(HMODULE module, const ObStringTableEntry* entries, std::size_t count);
void ObUnregisterStringTable(HMODULE module);

class ZEPHRALocale {
 public:
  // A localized resource module for `module`: the shared library "<stem>.<language>.so"
  // beside the module's file, for the language of the user's LC_MESSAGES locale, loaded
  // with LoadLibrary. Null when there is none. The caller frees it with FreeLibrary.
  static HMODULE LoadLocalizedRes(HMODULE module);
};
