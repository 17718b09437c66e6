// What the platform's tests share: the registry fixture of the support library, file
// bytes, and an owned registry key.
#pragma once

#include "platform/registry.h"
#include "support/files.h"
#include "support/registry_test.h"

#include <string>
#include <utility>

using test_support::ReadFileBytes;
using test_support::RegistryTest;
using test_support::WriteFileBytes;

// Owns an open key in a test.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* put() { return &key_; }
  HKEY get() const { return key_; }
  HKEY release() { return std::exchange(key_, nullptr); }

 private:
  HKEY key_ = nullptr;
};

// Sets the text value `name` of an open key.
inline LONG SetText(HKEY key, const char16_t* name, const std::u16string& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        DWORD((text.size() + 1) * sizeof(char16_t)));
}

// The text value, "missing", or the error code as text ("error 2").
inline std::u16string ReadText(HKEY root, const char16_t* path, const char16_t* name) {
  Key key;
  if (LONG e = RegOpenKeyExW(root, path, 0, KEY_READ, key.put()); e != ERROR_SUCCESS) {
    const std::string code = std::to_string(e);
    return u"error " + std::u16string(code.begin(), code.end());
  }
  std::u16string buffer(512, u'\0');
  DWORD size = DWORD(buffer.size() * sizeof(char16_t));
  if (RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                       &size) != ERROR_SUCCESS)
    return u"missing";
  buffer.resize(size / sizeof(char16_t) - 1);
  return buffer;
}

// Creates root\path and sets its text value name.
inline LONG WriteText(HKEY root, const char16_t* path, const char16_t* name,
                      const std::u16string& text) {
  Key key;
  if (LONG e = RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
      e != ERROR_SUCCESS)
    return e;
  return SetText(key.get(), name, text);
}
