// CRegKey: an owned registry key over the platform's registry functions.
#include "registry_util.h"

#include "obcore/obcore.h"

#include <utility>

CRegKey::~CRegKey() { Close(); }

// Opens into a local handle and takes it over only on success, so a failed call leaves the key
// held before still open and usable.
LONG CRegKey::Create(HKEY parent, LPCWSTR name, LPWSTR keyClass, DWORD options, REGSAM access,
                     void* security, DWORD* disposition) {
  if (!parent) return ERROR_INVALID_HANDLE;
  HKEY key = nullptr;
  LONG error =
      RegCreateKeyExW(parent, name, 0, keyClass, options, access, security, &key, disposition);
  if (error != ERROR_SUCCESS) return error;
  // The old key is closed only after the platform call, so parent may be the very key this object
  // holds.
  Close();
  key_ = key;
  return ERROR_SUCCESS;
}

// Unlike Create, this does not make a missing key; the platform's error comes back and key_ keeps
// its old handle.
LONG CRegKey::Open(HKEY parent, LPCWSTR name, REGSAM access) {
  if (!parent) return ERROR_INVALID_HANDLE;
  HKEY key = nullptr;
  LONG error = RegOpenKeyExW(parent, name, 0, access, &key);
  if (error != ERROR_SUCCESS) return error;
  Close();
  key_ = key;
  return ERROR_SUCCESS;
}

LONG CRegKey::QueryValue(DWORD& value, LPCWSTR name) {
  if (!key_) return ERROR_INVALID_HANDLE;
  DWORD type = REG_NONE, data = 0, size = sizeof data;
  LONG error = RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  if (error == ERROR_MORE_DATA) return ERROR_INVALID_PARAMETER;  // not a DWORD
  if (error != ERROR_SUCCESS) return error;
  // A short value of another type can fit in data without an error, so type and size are both
  // checked; value stays untouched unless both match.
  if (type != REG_DWORD || size != sizeof data) return ERROR_INVALID_PARAMETER;
  value = data;
  return ERROR_SUCCESS;
}

LONG CRegKey::SetValue(DWORD value, LPCWSTR name) {
  if (!key_) return ERROR_INVALID_HANDLE;
  return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value);
}

// `chars` in: the buffer's size; out: the characters the value needs, NUL included.
// A null buffer only asks for the size; a buffer that is too small gets ERROR_MORE_DATA.
LONG CRegKey::QueryStringValue(LPCWSTR name, LPWSTR value, ULONG* chars) {
  if (!chars) return ERROR_INVALID_PARAMETER;
  if (!key_) return ERROR_INVALID_HANDLE;
  std::u16string text;
  LONG error;
  try {
    error = obcore::QueryString(key_, name, text);
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  }
  if (error != ERROR_SUCCESS) return error;
  // Three characters of text need 4: with room for 3 the caller gets ERROR_MORE_DATA and *chars
  // set to 4, and nothing is copied.
  ULONG needed = ULONG(text.size() + 1);
  ULONG room = *chars;
  *chars = needed;
  if (!value) return ERROR_SUCCESS;
  if (room < needed) return ERROR_MORE_DATA;
  std::copy(text.begin(), text.end(), value);
  value[text.size()] = u'\0';
  return ERROR_SUCCESS;
}

LONG CRegKey::SetStringValue(LPCWSTR name, LPCWSTR value) {
  if (!key_) return ERROR_INVALID_HANDLE;
  std::u16string_view text = value ? std::u16string_view(value) : std::u16string_view();
  // The byte count includes the NUL: "ab" is stored as 6 bytes, and a null value as an empty
  // string of 2.
  DWORD bytes = DWORD((text.size() + 1) * sizeof(OLECHAR));
  return RegSetValueExW(key_, name, 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value ? value : u""), bytes);
}

LONG CRegKey::Close() {
  if (!key_) return ERROR_SUCCESS;
  // key_ is cleared whatever RegCloseKey answers, so a second Close, or the destructor after it,
  // does nothing.
  return RegCloseKey(std::exchange(key_, nullptr));
}
