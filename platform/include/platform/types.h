// Integer widths, HRESULT values and GUIDs of the component model.
// Widths follow the Windows data model: LONG and BOOL are 32-bit even though
// C++ `long` is 64-bit here; `long` never appears at an interface or in a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

using BYTE = uint8_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using WORD = uint16_t;
using LONG = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using INT = int32_t;
using UINT = uint32_t;
using BOOL = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using FLOAT = float;
using DOUBLE = double;
using VARIANT_BOOL = int16_t;
using HRESULT = int32_t;
using LCID = uint32_t;
using OLECHAR = char16_t;
using WCHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using BSTR = OLECHAR*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
// All 16 bits are set, so ~VARIANT_TRUE is VARIANT_FALSE. TRUE is 1, so comparing a VARIANT_BOOL
// with TRUE misses VARIANT_TRUE; test for nonzero instead.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct LARGE_INTEGER {
  int64_t QuadPart;
};
struct ULARGE_INTEGER {
  uint64_t QuadPart;
};
// The two DWORDs need only 4-byte alignment, so form the 64-bit value by shifting the high half
// left 32 bits and adding the low half, not by casting the address to uint64_t*.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// ---- HRESULT -----------------------------------------------------------------
constexpr HRESULT hresult(uint32_t value) { return static_cast<HRESULT>(value); }

inline constexpr HRESULT S_OK = 0;
// Counts as success: SUCCEEDED(S_FALSE) is true, so a caller that must tell it from S_OK has to
// compare the value itself.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hresult(0x80004002);
inline constexpr HRESULT E_POINTER = hresult(0x80004003);
inline constexpr HRESULT E_ABORT = hresult(0x80004004);
inline constexpr HRESULT E_FAIL = hresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = hresult(0x80070005);
inline constexpr HRESULT E_HANDLE = hresult(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hresult(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = hresult(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = hresult(0x80040151);
inline constexpr HRESULT REGDB_E_KEYMISSING = hresult(0x80040152);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154);
inline constexpr HRESULT SELFREG_E_CLASS = hresult(0x80040201);
inline constexpr HRESULT CO_E_CLASSSTRING = hresult(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = hresult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005);
inline constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADVARTYPE = hresult(0x80020008);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = hresult(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = hresult(0x80030002);
inline constexpr HRESULT STG_E_PATHNOTFOUND = hresult(0x80030003);
// Not equal to E_ACCESSDENIED (0x80070005): the low word is 5 in both, but the facility is 3 here
// and 7 there. Code that handles both has to test for both.
inline constexpr HRESULT STG_E_ACCESSDENIED = hresult(0x80030005);
inline constexpr HRESULT STG_E_INVALIDHANDLE = hresult(0x80030006);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = hresult(0x80030008);
inline constexpr HRESULT STG_E_INVALIDPOINTER = hresult(0x80030009);
inline constexpr HRESULT STG_E_WRITEFAULT = hresult(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = hresult(0x8003001E);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = hresult(0x80030050);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = hresult(0x80030057);
inline constexpr HRESULT STG_E_MEDIUMFULL = hresult(0x80030070);
inline constexpr HRESULT STG_E_INVALIDHEADER = hresult(0x800300FB);
inline constexpr HRESULT STG_E_INVALIDNAME = hresult(0x800300FC);
inline constexpr HRESULT STG_E_INVALIDFLAG = hresult(0x800300FF);
inline constexpr HRESULT STG_E_REVERTED = hresult(0x80030102);
inline constexpr HRESULT STG_E_OLDFORMAT = hresult(0x80030104);
inline constexpr HRESULT STG_E_DOCFILECORRUPT = hresult(0x80030109);

// The top bit marks failure and HRESULT is signed, so every failure is negative: 0x80004005 is
// stored as -2147467259.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// ---- Win32 error codes (the registry functions return these) ----------------
inline constexpr LONG ERROR_SUCCESS = 0;
// These codes are positive, so SUCCEEDED(ERROR_ACCESS_DENIED) would be true. Compare them with
// ERROR_SUCCESS, or convert them with HRESULT_FROM_WIN32 before returning them as an HRESULT.
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_HANDLE_EOF = 38;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_BADDB = 1009;
inline constexpr LONG ERROR_BADKEY = 1010;
inline constexpr LONG ERROR_CANTOPEN = 1011;
inline constexpr LONG ERROR_CANTREAD = 1012;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

// Keeps the low 16 bits and adds the failure bit and facility 7: ERROR_ACCESS_DENIED (5) becomes
// 0x80070005, which is E_ACCESSDENIED, and ERROR_OUTOFMEMORY (14) becomes E_OUTOFMEMORY. Zero
// stays S_OK, and a negative value passes through unchanged, so converting a failed HRESULT again
// does no harm.
constexpr HRESULT HRESULT_FROM_WIN32(LONG code) {
  return code <= 0 ? code : hresult((static_cast<uint32_t>(code) & 0xFFFF) | 0x80070000u);
}

// ---- GUID --------------------------------------------------------------------
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using CATID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFCATID = const CATID&;

// C++20 also derives != from this operator, which is how PlatformGetClassObject can compare CLSIDs
// with !=.
constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
constexpr bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }
constexpr bool IsEqualIID(const IID& a, const IID& b) { return a == b; }
constexpr bool IsEqualCLSID(const CLSID& a, const CLSID& b) { return a == b; }

namespace guid_detail {
// During constant evaluation, reaching the throw is a compile error, so a mistyped digit in a GUID
// literal stops the build instead of producing a wrong identifier.
constexpr uint32_t hex(char c) {
  return c >= '0' && c <= '9'   ? uint32_t(c - '0')
         : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
         : c >= 'A' && c <= 'F' ? uint32_t(c - 'A' + 10)
                                : throw "invalid hex digit in GUID literal";
}
// Shifts in four bits per digit, so the text is read most significant digit first: "01C0" gives 0,
// 1, 0x1C, 0x1C0. At most 8 digits fit the result; beyond that the leading ones would be shifted
// out.
constexpr uint32_t field(const char* s, int from, int digits) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) v = (v << 4) | hex(s[from + i]);
  return v;
}
}  // namespace guid_detail

// Compile-time GUID from "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (no braces).
template <std::size_t N>
consteval GUID make_guid(const char (&s)[N]) {
  // N counts the terminating NUL of the literal: 36 characters plus 1.
  static_assert(N == 37, "GUID literal must be 36 characters");
  using guid_detail::field;
  // The offsets skip the dashes at 8, 13, 18 and 23, so the five groups start at 0, 9, 14, 19 and
  // 24.
  GUID g{field(s, 0, 8), uint16_t(field(s, 9, 4)), uint16_t(field(s, 14, 4)), {}};
  g.Data4[0] = uint8_t(field(s, 19, 2));
  g.Data4[1] = uint8_t(field(s, 21, 2));
  // The last group supplies six bytes in text order: i = 0 reads characters 24 and 25, i = 5 reads
  // 34 and 35, the end of the text.
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = uint8_t(field(s, 24 + 2 * i, 2));
  return g;
}

inline constexpr GUID GUID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// ---- Interface identifiers ------------------------------------------------------
// Every interface type T has iid_of<T>() and a constant IID_T, declared together
// with the interface by PLATFORM_INTERFACE.
template <class T>
struct iid_traits;

// The primary iid_traits is only declared, so asking for the IID of a type that was never given
// one fails to compile.
template <class T>
constexpr const IID& iid_of() {
  return iid_traits<T>::value;
}

// Name is declared first so that the specialization exists before the interface body is parsed.
// Use the macro at global scope, because iid_traits can only be specialized in a namespace that
// encloses it.
#define PLATFORM_DECLARE_IID(Name, text)            \
  struct Name;                                      \
  inline constexpr IID IID_##Name = make_guid(text); \
  template <>                                       \
  struct iid_traits<Name> {                         \
    static constexpr const IID& value = IID_##Name; \
  };

// Declares the IID of interface Name and opens its definition:
//   PLATFORM_INTERFACE(IFoo, IUnknown, "....") { virtual HRESULT Bar() = 0; };
#define PLATFORM_INTERFACE(Name, Base, text) \
  PLATFORM_DECLARE_IID(Name, text)           \
  struct Name : public Base

#define PLATFORM_DECLARE_CLSID(Name, text) inline constexpr CLSID CLSID_##Name = make_guid(text);
